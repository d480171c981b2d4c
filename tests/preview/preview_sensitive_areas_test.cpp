// A report's SENSITIVE areas in the preview window, as a user meets them:
// the buttons and links drive the window's page moves, a web link goes to
// the desktop's opener, what is typed into the fill-in fields stays with
// them across page changes and reaches the data file beside the report.
#include "preview_window_fixture.h"

#include "pageprinter/overlay_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// Page 1: a fill-in field, a button to the next page, a web link and a link
// to the last page; page 2: a two-line field and a link back; page 3: text.
const char* const formReport =
    "<STATUS=Order 17 \\<b\\>&\\</b\\>>"
    "<AT=1,1><#CITY><AT=1.3,3><SENSITIVE#CITY,NAME=city,VALUE=Bonn,HINT=Where>"
    "<AT=2,1><#GO><AT=2.3,2.5><SENSITIVE#GO,TYPE=BUTTON,VALUE=Next page,ACTION=NEXT>"
    "<AT=3,1><#WEB><AT=3.3,2.5><SENSITIVE#WEB,TYPE=LINK,VALUE=Web,ACTION=HTTP://example.com/a?q=1>"
    "<AT=4,1><#END><AT=4.3,2.5><SENSITIVE#END,TYPE=LINK,VALUE=Last,ACTION=LAST>"
    "<AT=5,1>Page 1\r\n"
    "\f<AT=1,1><#NOTE><AT=2,4><SENSITIVE#NOTE,TYPE=EDITOR,NAME=note,VALUE=a\\,b>"
    "<AT=3,1><#BACK><AT=3.3,2.5><SENSITIVE#BACK,TYPE=LINK,VALUE=Back,ACTION=PAGE=BACK>"
    "<AT=5,1>Page 2\r\n"
    "\fPage 3\r\n";

class PreviewSensitiveAreas : public PreviewWindowTest {
protected:
    void SetUp() override {
        PreviewWindowTest::SetUp();
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The desktop's opener, as a program of the test that writes what it got.
        write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/opened.txt\"\n");
        std::filesystem::permissions(folder + "/xdg-open", std::filesystem::perms::owner_all);
        ::setenv("PATH", (folder + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        PreviewWindowTest::TearDown();
    }

    // The overlay control (or link label) of area `index` of the shown page,
    // once a paint has laid it over the page.
    static QWidget* overlay(TForm2& w, int index) {
        TPagePrinter& pp = *w.Preview;
        TSensitive* area = pp.GetPageSensitive(int(pp.GetPageNumber()), index);
        if (!area) return nullptr;
        QWidget* found = nullptr;
        for (int i = 0; i < 100 && !found; ++i) {
            const TOverlay& o = pp.Overlay(*area);
            found = o.Control ? o.Control.data() : o.LinkLabel.data();
            if (!found) {
                pp.viewport()->update();
                QTest::qWait(10);
            }
        }
        EXPECT_NE(found, nullptr) << "no control over area " << index;
        return found;
    }
    static void clickOn(TForm2& w, QWidget* control) {
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
        settle(w);
    }
    bool appears(const std::string& name) {
        for (int i = 0; i < 100 && !std::filesystem::exists(folder + "/" + name); ++i) QTest::qWait(20);
        return std::filesystem::exists(folder + "/" + name);
    }
    // The run's document goes, as it does when the viewer ends.
    void endProgram() {
        interp.pageWidget = nullptr;
        interp.ownedPageWidget.reset();
        interp.pageDocument = nullptr;
        interp.ownedPageDocument.reset();
    }

    std::string savedPath;
};

TEST_F(PreviewSensitiveAreas, ButtonsAndLinksOfTheReportMoveThePagesAndOpenTheWebLink) {
    EXPECT_TRUE(preview(formReport, [&](TForm2& w) {
        ASSERT_EQ(w.Preview->SensitiveCount(1), 4);
        auto* button = qobject_cast<QPushButton*>(overlay(w, 2));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Next page");
        clickOn(w, button);
        EXPECT_EQ(w.Preview->GetPageNumber(), 2u);
        EXPECT_EQ(pageLabel(w), "2 / 3");

        clickOn(w, overlay(w, 2));  // PAGE=BACK
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);

        clickOn(w, overlay(w, 4));  // LAST
        EXPECT_EQ(w.Preview->GetPageNumber(), 3u);
        EXPECT_EQ(w.ThumbnailList1->currentIndex().row(), 2);

        // The web link opens its address through the desktop's opener, as
        // its one argument, and moves no page.
        w.Preview->SetPageNumber(1);
        settle(w);
        clickOn(w, overlay(w, 3));
        ASSERT_TRUE(appears("opened.txt"));
        EXPECT_EQ(read("opened.txt"), "1\nhttp://example.com/a?q=1\n");
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);

        // The STATUS= text stands in the last panel as written.
        EXPECT_EQ(w.Panels[4]->text().toStdString(), "Order 17 <b>&</b>");
        EXPECT_EQ(w.Panels[4]->textFormat(), Qt::PlainText);
    }));
}

TEST_F(PreviewSensitiveAreas, TypedValuesStayAcrossPageMovesAndArePrintedAndSaved) {
    EXPECT_TRUE(preview(formReport, [&](TForm2& w) {
        auto* city = qobject_cast<QLineEdit*>(overlay(w, 1));
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->text(), "Bonn");
        EXPECT_TRUE(city->toolTip().contains("Where"));
        city->selectAll();
        // Typed as the keyboard types it; "ö" has no key of QTest's own.
        QTest::keyClicks(city, "K");
        QKeyEvent umlaut(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00f6"));
        QApplication::sendEvent(city, &umlaut);
        QTest::keyClicks(city, "ln");
        clickOn(w, overlay(w, 2));  // the button to page 2
        ASSERT_EQ(w.Preview->GetPageNumber(), 2u);
        auto* note = qobject_cast<QPlainTextEdit*>(overlay(w, 1));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->toPlainText(), "a,b");
        note->moveCursor(QTextCursor::End);
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, "c");
        clickOn(w, overlay(w, 2));  // PAGE=BACK
        ASSERT_EQ(w.Preview->GetPageNumber(), 1u);
        EXPECT_EQ(qobject_cast<QLineEdit*>(overlay(w, 1))->text(), "Köln");
        // The print button prints what was typed.
        ScopedModalHandler accept([](QDialog&) { return int(QDialog::Accepted); });
        click(w, w.printButton);
    }));
    const std::string printed = pdfText();
    EXPECT_NE(printed.find("Köln"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Bonn"), std::string::npos) << printed;
    EXPECT_NE(printed.find("a,b\nc"), std::string::npos) << printed;
    // The values the export and the print draw are the areas' own.
    ASSERT_NE(interp.pageDocument, nullptr);
    EXPECT_EQ(interp.pageDocument->GetPageSensitive(1, 1)->Value, "K\xf6ln");
    EXPECT_EQ(interp.pageDocument->GetPageSensitive(2, 1)->Value, "a,b\r\nc");
    endProgram();
    EXPECT_EQ(read("report.lkf"), "1\tCITY\tK\xf6ln\r\n2\tNOTE\ta,b\x01" "c\r\n");
}

TEST_F(PreviewSensitiveAreas, TheFieldsFollowTheWindowsZoom) {
    EXPECT_TRUE(preview(formReport, [&](TForm2& w) {
        // The field of 2 by 0.3 inches on the screen of the window.
        const double dpi = w.Preview->logicalDpiX();
        for (int zooms = 0; zooms < 2; ++zooms) {
            QWidget* city = overlay(w, 1);
            ASSERT_NE(city, nullptr);
            const double zoom = w.Preview->GetZoomPercent() / 100.0;
            SCOPED_TRACE(zoom);
            EXPECT_NEAR(city->width(), 2 * dpi * zoom, 1.0);
            EXPECT_NEAR(city->height(), 0.3 * dpi * zoom, 1.0);
            click(w, w.zPlus);
            settle(w);
        }
    }));
}

TEST_F(PreviewSensitiveAreas, ReadOnlyFieldsShowTheReportsValuesAndKeepThem) {
    EXPECT_TRUE(preview(std::string("<READONLY>") + formReport, [&](TForm2& w) {
        auto* city = qobject_cast<QLineEdit*>(overlay(w, 1));
        ASSERT_NE(city, nullptr);
        EXPECT_TRUE(city->isReadOnly());
        QTest::keyClicks(city, "x");
        EXPECT_EQ(city->text(), "Bonn");
    }));
    endProgram();
    EXPECT_EQ(read("report.lkf"), "1\tCITY\tBonn\r\n2\tNOTE\ta,b\r\n");
}

}  // namespace
