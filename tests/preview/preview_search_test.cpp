// Text search in the preview window: the find dialog reads the run's
// search index, moves to the hit's page and lays the marker over the hit.
#include "preview_window_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QPushButton>

#include <unistd.h>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

class PreviewSearch : public PreviewWindowTest {
protected:
    // Page 1: "alpha beta alpha" three inches from the paper's left edge;
    // page 3: "Gamma ray".
    static std::string report() { return "<LEFT=3I>alpha beta alpha\r\n\fnothing here\r\n\fGamma ray\r\n"; }

    static void find(TForm2& w, const std::string& text, bool matchCase = false) {
        if (!w.FindDialog1 || !w.FindDialog1->isVisible()) click(w, w.searchButton);
        ASSERT_NE(w.FindDialog1, nullptr);
        w.FindDialog1->findText->setText(QString::fromStdString(text));
        w.FindDialog1->matchCaseBox->setChecked(matchCase);
        QTest::mouseClick(w.FindDialog1->findNextButton, Qt::LeftButton);
        settle(w);
    }
    static bool markerShown(TForm2& w) { return !w.shape1->isHidden(); }
};

TEST_F(PreviewSearch, FindNextGoesThroughTheRunThenThePagesAndWraps) {
    EXPECT_TRUE(preview(report(), [](TForm2& w) {
        ASSERT_TRUE(w.searchButton->isVisible());
        find(w, "alpha");
        ASSERT_TRUE(markerShown(w));
        EXPECT_EQ(w.shape1->text(), "alpha");
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);
        const int first = w.shape1->x();

        find(w, "ALPHA");  // the same text in another case: the next hit, in the same run
        ASSERT_TRUE(markerShown(w));
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);
        EXPECT_GT(w.shape1->x(), first + 20);

        find(w, "gamma");  // a new text goes on from here, to page 3
        ASSERT_TRUE(markerShown(w));
        EXPECT_EQ(w.shape1->text(), "Gamma");  // as it stands in the run
        EXPECT_EQ(w.Preview->GetPageNumber(), 3u);
        EXPECT_EQ(pageLabel(w), "3 / 3");
        EXPECT_EQ(w.ThumbnailList1->currentIndex().row(), 2);

        find(w, "beta");  // only before the reading position: found after the wrap
        ASSERT_TRUE(markerShown(w));
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);

        // A page move hides the marker.
        click(w, w.btnNextPage);
        settle(w);
        EXPECT_FALSE(markerShown(w));
    }));
}

TEST_F(PreviewSearch, MatchCaseFindsOnlyTheExactCaseAndNoHitEndsTheSearch) {
    EXPECT_TRUE(preview(report(), [](TForm2& w) {
        find(w, "gamma", true);
        EXPECT_FALSE(markerShown(w));
        EXPECT_FALSE(w.FindDialog1->isVisible());  // closed after a whole pass
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);
        find(w, "Gamma", true);
        EXPECT_TRUE(markerShown(w));
        EXPECT_EQ(w.Preview->GetPageNumber(), 3u);
        w.FindDialog1->close();
        EXPECT_FALSE(markerShown(w));
    }));
}

TEST_F(PreviewSearch, TheMarkerLiesOverTheHitAndFollowsTheZoom) {
    EXPECT_TRUE(preview(report(), [](TForm2& w) {
        w.Preview->ZoomType = zZoomValue;
        w.Preview->SetZoomPercent(100);
        w.ZoomTimerTimer();
        find(w, "alpha");
        ASSERT_TRUE(markerShown(w));
        EXPECT_EQ(w.shape1->parentWidget(), w.Preview->Surface());
        for (unsigned zoom : {100u, 200u, 37u}) {
            SCOPED_TRACE(zoom);
            w.Preview->SetZoomPercent(zoom);
            w.ZoomTimerTimer();  // the refresh places the marker shown
            // Three inches from the paper's edge are three of the screen's
            // inches at the zoom from the page's corner (at zoom less one
            // percent the marker would stand three pixels short).
            const double inches = 3 * w.Preview->Surface()->logicalDpiX() * zoom / 100.0;
            EXPECT_NEAR(w.shape1->x() - w.Preview->GetPageOrigin().x, inches, 0.5);
        }
        w.FindDialog1->close();
        // Zooming while the marker shows sizes it anew at the refresh.
        w.Preview->SetZoomPercent(100);
        w.ZoomTimerTimer();
        find(w, "beta");
        const int width = w.shape1->width();
        const int left = w.shape1->x() - w.Preview->GetPageOrigin().x;
        click(w, w.zPlus);
        settle(w);
        ASSERT_TRUE(markerShown(w));
        EXPECT_NEAR(w.shape1->width(), width * 1.25, 2);
        EXPECT_NEAR(w.shape1->x() - w.Preview->GetPageOrigin().x, left * 1.25, 2);
    }));
}

TEST_F(PreviewSearch, AReportWithoutTextSearchesNothingAndSearchNoHidesTheButton) {
    EXPECT_TRUE(preview("<PROGRESS>", [](TForm2& w) {
        EXPECT_TRUE(w.searchButton->isVisible());
        find(w, "anything");
        EXPECT_FALSE(markerShown(w));
        EXPECT_FALSE(w.FindDialog1->isVisible());
    }));
    EXPECT_TRUE(preview("<SEARCH=NO>alpha\r\n", [](TForm2& w) { EXPECT_FALSE(w.searchButton->isVisible()); }));
}

TEST(IndexSearchReading, DamagedLinesArePassedOver) {
    const std::string path = QDir::tempPath().toStdString() + "/lumeck-index-" + std::to_string(::getpid());
    writeText(path,
              "F\tArial\t10\tB\r\n"
              "1\tx\t0\t10\t10\tneedle one\r\n"   // no integer: passed over
              "\t\r\n"                            // too few fields
              "2\t5\t6\t7\t8\r\n"                 // no text
              "3\t100\t200\t50\t40\tthe needle\r\n");
    int widthCalls = 0;
    IndexSearch search(path, [&](const Font& font, std::string_view text) {
        ++widthCalls;
        EXPECT_EQ(font.name, "Arial");
        EXPECT_TRUE(font.bold);
        return int(text.size()) * 10;
    });
    std::string last;
    const std::optional<SearchHit> hit = search.findNext("needle", false, last);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->run.Page, 3);
    EXPECT_EQ(hit->run.Left, 140);  // 100 + "the " at 10 a character
    EXPECT_EQ(hit->run.Width, 60);
    EXPECT_EQ(hit->run.Top, 200);
    EXPECT_EQ(hit->shown, "needle");
    EXPECT_EQ(last, "NEEDLE");
    EXPECT_GT(widthCalls, 0);
    std::remove(path.c_str());
}

}  // namespace
