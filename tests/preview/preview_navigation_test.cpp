// The preview window moving between pages and zooming: its buttons, the
// page scroll bar, the thumbnails, the keys and the mouse wheel, and where
// and how large the window opens.
#include "preview_window_fixture.h"

#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QWheelEvent>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

using PreviewNavigation = PreviewWindowTest;

bool enabled(QAction* a) { return a->isEnabled(); }

TEST_F(PreviewNavigation, OnePageShowsNoThumbnailsAndNoWayToMove) {
    EXPECT_TRUE(preview(pages(1), [](TForm2& w) {
        EXPECT_TRUE(w.ThumbnailList1->isHidden());
        // Handle 1 sits between the splitter's first two widgets. Qt keeps handle 0 hidden in any
        // case, so checking that one would prove nothing.
        EXPECT_TRUE(w.AdvSplitter1->handle(1)->isHidden());
        for (QAction* a : {w.bFirst, w.btnPrevPage, w.btnNextPage, w.bLast}) EXPECT_FALSE(enabled(a)) << a->objectName().toStdString();
        EXPECT_EQ(w.ScrollBar1->maximum(), 1);
        EXPECT_EQ(pageLabel(w), "1 / 1");
    }));
}

TEST_F(PreviewNavigation, ButtonsScrollBarAndThumbnailsMoveThroughTheReport) {
    EXPECT_TRUE(preview(pages(12), [](TForm2& w) {
        EXPECT_FALSE(w.ThumbnailList1->isHidden());
        EXPECT_EQ(w.ThumbnailList1->model().rowCount(), 12);
        EXPECT_EQ(w.ThumbnailList1->model().data(w.ThumbnailList1->model().index(2), Qt::DisplayRole).toString(), "3");
        EXPECT_EQ(w.ScrollBar1->minimum(), 1);
        EXPECT_EQ(w.ScrollBar1->maximum(), 12);
        EXPECT_EQ(w.ScrollBar1->pageStep(), 1);  // 12 div 10
        EXPECT_FALSE(enabled(w.bFirst));
        EXPECT_FALSE(enabled(w.btnPrevPage));

        struct Step {
            // A pointer to member lets the table name a button before looking it up in the window
            // the test receives.
            QAction* TForm2::*button;
            unsigned page;
        };
        // The steps build on each other: from page 1 they lead to 2, 12, 12, 11, 1 and 1. The
        // repeated numbers are moves tried at an end of the report, where the page has to stay.
        const Step steps[] = {{&TForm2::btnNextPage, 2}, {&TForm2::bLast, 12}, {&TForm2::btnNextPage, 12},
                              {&TForm2::btnPrevPage, 11}, {&TForm2::bFirst, 1}, {&TForm2::btnPrevPage, 1}};
        for (const Step& step : steps) {
            QAction* button = w.*step.button;
            SCOPED_TRACE(button->objectName().toStdString());
            // At an end of the report the button is disabled and the click is left out; the checks
            // below still run and confirm that nothing moved.
            if (button->isEnabled()) click(w, button);
            settle(w);
            EXPECT_EQ(w.Preview->GetPageNumber(), step.page);
            EXPECT_EQ(pageLabel(w), std::to_string(step.page) + " / 12");
            // The toolbar label and the status panel hold the same numbers, but the panel's text
            // has a space at both ends.
            EXPECT_EQ(w.Panels[1]->text().toStdString(), " " + std::to_string(step.page) + " / 12 ");
            EXPECT_EQ(w.ScrollBar1->value(), int(step.page));
            EXPECT_EQ(w.ThumbnailList1->currentIndex().row(), int(step.page) - 1);
            // The buttons must switch both ways: off on arrival at an end and on again when
            // leaving it, as in the step from 12 to 11.
            EXPECT_EQ(enabled(w.bLast), step.page != 12);
            EXPECT_EQ(enabled(w.btnNextPage), step.page != 12);
            EXPECT_EQ(enabled(w.bFirst), step.page != 1);
        }

        // The scroll bar moved to page 4 shows page 4; the refresh moving
        // the bar back does not move the page again.
        w.ScrollBar1->setValue(4);
        settle(w);
        EXPECT_EQ(w.Preview->GetPageNumber(), 4u);
        EXPECT_EQ(pageLabel(w), "4 / 12");

        // A click on the third thumbnail.
        const QModelIndex third = w.ThumbnailList1->model().index(2);
        // The click needs viewport coordinates of a visible entry, so the third one is scrolled
        // into view before its rectangle is asked for.
        w.ThumbnailList1->scrollTo(third);
        const QRect place = w.ThumbnailList1->visualRect(third);
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(w.ThumbnailList1->viewport(), Qt::LeftButton, {}, place.center());
        settle(w);
        EXPECT_EQ(w.Preview->GetPageNumber(), 3u);
    }));
}

TEST_F(PreviewNavigation, ThumbnailsAreDrawnOnlyForTheEntriesInView) {
    EXPECT_TRUE(preview(pages(400), [](TForm2& w) {
        const ThumbnailModel& entries = w.ThumbnailList1->model();
        EXPECT_EQ(entries.rowCount(), 400);
        EXPECT_GT(entries.picturesDrawn(), 0);
        // With 400 pages, a count below 20 shows that opening the window draws what is in view and
        // not the whole list.
        EXPECT_LT(entries.picturesDrawn(), 20);
        click(w, w.bLast);
        settle(w);
        // Jumping to the last page may add the entries around it, but not the hundreds passed over
        // on the way. The number of pictures kept has its own limit of 48.
        EXPECT_LT(entries.picturesDrawn(), 40);
        EXPECT_LE(entries.picturesKept(), 48);
        // A picture shows its page: something on white.
        const QImage picture = w.ThumbnailList1GetImage(0, 120);
        ASSERT_EQ(picture.width(), 120);
        // The height follows from the proportions of an A4 sheet: 120 * 297 / 210 is 169 in whole
        // numbers, with 2 pixels allowed for rounding.
        EXPECT_NEAR(picture.height(), 120 * 297 / 210, 2);
        bool ink = false;
        for (int y = 0; y < picture.height() && !ink; ++y)
            for (int x = 0; x < picture.width() && !ink; ++x) ink = qGray(picture.pixel(x, y)) < 240;
        EXPECT_TRUE(ink);
    }));
}

TEST_F(PreviewNavigation, ThumbnailsShowThePageOnTheReportsBackground) {
    // Page 2 holds nothing of its own: what its thumbnail shows is the background.
    EXPECT_TRUE(preview("<BACK><P36>BACKGROUND BACKGROUND</BACK>\f \r\n", [](TForm2& w) {
        ASSERT_EQ(w.Preview->GetPageCount(), 2);
        const QImage picture = w.ThumbnailList1GetImage(1, 200);
        int ink = 0;
        // The search covers the top quarter, where the background's single line of text lies.
        for (int y = 0; y < picture.height() / 4; ++y)
            for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 160;
        EXPECT_GT(ink, 20);
    }));
}

TEST_F(PreviewNavigation, ZoomButtonsStepWithinTheirBoundsAndTheClickHasNone) {
    struct Case {
        unsigned from;
        QAction* TForm2::*button;  // nullptr: a click on the page
        unsigned to;
    };
    // Zooming in multiplies by 5/4 and zooming out by 3/4, cut to a whole number: 99 gives 123.75
    // and so 123. The buttons stay between 20 and 500, so 21, which would give 15, stops at 20.
    // The click takes the same step without the upper bound: 480 becomes 600.
    const Case cases[] = {
        {400, &TForm2::zPlus, 500}, {500, &TForm2::zPlus, 500}, {99, &TForm2::zPlus, 123},
        {21, &TForm2::zMinus, 20},  {20, &TForm2::zMinus, 20},  {100, &TForm2::zMinus, 75},
        {480, nullptr, 600},
    };
    EXPECT_TRUE(preview(pages(2), [&](TForm2& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.from) + (c.button ? " " + (w.*c.button)->objectName().toStdString() : " click"));
            w.Preview->ZoomType = zZoomValue;
            w.Preview->SetZoomPercent(c.from);
            if (c.button) {
                click(w, w.*c.button);
                EXPECT_EQ(w.Preview->ZoomType, zZoomValue);
            } else {
                // Set after the percentage, to a type other than zZoomValue, so that a click which
                // changed the type would show.
                w.Preview->ZoomType = zZoomToWidth;
                QTest::mouseClick(w.Preview->Surface(), Qt::LeftButton, {}, QPoint(20, 20));
                EXPECT_EQ(w.Preview->ZoomType, zZoomToWidth);  // the click keeps the zoom type
            }
            settle(w);
            EXPECT_EQ(w.Preview->GetZoomPercent(), c.to);
        }
        click(w, w.FullWidth);
        EXPECT_EQ(w.Preview->ZoomType, zZoomToWidth);
        click(w, w.Fullpage);
        EXPECT_EQ(w.Preview->ZoomType, zZoomToFit);
    }));
}

TEST_F(PreviewNavigation, TheClickZoomStopsWhereThePageOutgrowsTheWindowSystem) {
    EXPECT_TRUE(preview(pages(1), [](TForm2& w) {
        w.Preview->ZoomType = zZoomValue;
        w.Preview->SetZoomPercent(100);
        // Forty steps of 5/4 would enlarge the page more than 7000 times, far beyond the limit, so
        // the loop is sure to reach the point where clicks stop having an effect.
        for (int i = 0; i < 40; ++i) {
            QTest::mouseClick(w.Preview->Surface(), Qt::LeftButton, {}, QPoint(5, 5));
            settle(w);
        }
        const unsigned zoom = w.Preview->GetZoomPercent();
        EXPECT_GT(zoom, 1000u);
        EXPECT_LE(std::max(w.Preview->GetPageWidthPx(), w.Preview->GetPageHeightPx()), TForm2::clickZoomMaxPagePixels);
        // Together with the check above this pins the stopping point: the page fits the limit now,
        // and one more step of 5/4 would exceed it. Stopping too early would fail here.
        EXPECT_GT(std::max(w.Preview->GetPageWidthPx(), w.Preview->GetPageHeightPx()) * 5 / 4,
                  TForm2::clickZoomMaxPagePixels);
    }));
}

TEST_F(PreviewNavigation, PanelsAndHintsTakeTheMessageFileAndTheZoomShowsTensRoundedToEven) {
    // Messages 2 and 9 replace hints, 30 and 31 begin the zoom and page panels.
    std::vector<std::string> lines(31);
    lines[2 - 1] = "Ganze Seite";
    lines[9 - 1] = "Letzte Seite";
    lines[30 - 1] = "Zoom";
    lines[31 - 1] = "Seite";
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    write("Lumeck.lng", file);
    EXPECT_TRUE(preview(pages(2), [](TForm2& w) {
        // The panel rounds to tens, and a half goes to the even ten: 12.5 tens become 12 and show
        // 120%, while 13.5 tens become 14 and show 140%.
        for (const auto& [percent, shown] : {std::pair{125u, "Zoom 120%"}, {135u, "Zoom 140%"}, {500u, "Zoom 500%"}}) {
            w.Preview->ZoomType = zZoomValue;
            w.Preview->SetZoomPercent(percent);
            click(w, w.zMinus);  // any zoom action refreshes the panels
            click(w, w.zPlus);
            // The two clicks do not lead back to the start, since 125 goes to 93 and then to 116,
            // so the percentage is set again before the panel is read.
            w.Preview->SetZoomPercent(percent);
            w.ZoomTimerTimer();
            EXPECT_EQ(w.Panels[0]->text().toStdString(), shown) << percent;
        }
        // The message takes its place before the space that otherwise begins this panel's text.
        EXPECT_EQ(w.Panels[1]->text().toStdString(), "Seite 1 / 2 ");
        w.repaint();
        EXPECT_EQ(w.Fullpage->toolTip().toStdString(), "Ganze Seite");
        EXPECT_EQ(w.bLast->toolTip().toStdString(), "Letzte Seite");
        EXPECT_EQ(w.zPlus->toolTip().toStdString(), "Zoom +");  // message 5 is empty
        EXPECT_EQ(w.Panels[2]->text().toStdString(), "210x297mm");
    }));
}

TEST_F(PreviewNavigation, KeysMoveZoomScrollAndClose) {
    EXPECT_TRUE(preview(pages(5), [&](TForm2& w) {
        // The keys go to the page scroll bar, which would handle many of them itself; the checks
        // make sure that the window's own meaning wins.
        QWidget* focus = w.ScrollBar1;
        struct Case {
            int key;
            Qt::KeyboardModifiers modifiers;
            unsigned page;
        };
        // The cases follow on from one another, beginning at page 1: 2, 5, 4, then 4 twice for
        // Shift, and 1. Ctrl goes to the end of the report in the key's direction.
        const Case cases[] = {
            {Qt::Key_PageDown, {}, 2},
            {Qt::Key_PageDown, Qt::ControlModifier, 5},
            {Qt::Key_PageUp, {}, 4},
            {Qt::Key_PageUp, Qt::ShiftModifier, 4},  // Shift alone does nothing
            {Qt::Key_PageDown, Qt::ShiftModifier, 4},
            {Qt::Key_PageUp, Qt::ControlModifier, 1},
        };
        for (const Case& c : cases) {
            QTest::keyClick(focus, Qt::Key(c.key), c.modifiers);
            settle(w);
            EXPECT_EQ(w.Preview->GetPageNumber(), c.page) << c.key << " " << c.modifiers;
        }

        // "+" and "-" typed in the page scroll bar zoom.
        w.Preview->ZoomType = zZoomValue;
        w.Preview->SetZoomPercent(100);
        QTest::keyClicks(w.ScrollBar1, "+");
        // "+" takes 100 to 125; "-" then takes three quarters of that, 93.75, cut to 93, so the
        // pair does not return to 100.
        EXPECT_EQ(w.Preview->GetZoomPercent(), 125u);
        QTest::keyClicks(w.ScrollBar1, "-");
        EXPECT_EQ(w.Preview->GetZoomPercent(), 93u);

        // The arrows scroll the page by 10 while its scroll bars show.
        w.Preview->SetZoomPercent(300);
        settle(w);
        QScrollBar* h = w.Preview->horizontalScrollBar();
        QScrollBar* v = w.Preview->verticalScrollBar();
        // The arrow keys scroll just while both bars show, so without this check a page that fits
        // the window would make the values below meaningless.
        ASSERT_TRUE(h->isVisible() && v->isVisible());
        // Starting at 50 leaves room in both directions, so that no step is cut short at the end
        // of a bar.
        h->setValue(50);
        v->setValue(50);
        QTest::keyClick(focus, Qt::Key_Right);
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Down);
        EXPECT_EQ(h->value(), 60);
        EXPECT_EQ(v->value(), 70);
        QTest::keyClick(focus, Qt::Key_Left);
        QTest::keyClick(focus, Qt::Key_Up);
        EXPECT_EQ(h->value(), 50);
        EXPECT_EQ(v->value(), 60);

        // Ctrl+F opens the find dialog.
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        ASSERT_NE(w.FindDialog1, nullptr);
        EXPECT_TRUE(w.FindDialog1->isVisible());
        // Closed before Esc is sent, so that what the key closes is the preview window and not the
        // dialog.
        w.FindDialog1->close();

        // Esc closes the window, which writes its settings file.
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }));
    // Finding the text at position 0 means that the file begins with it. The file is read after
    // the preview has ended, because closing the window is what writes it.
    EXPECT_EQ(read("mrv.ini").rfind("Morvane\r\n", 0), 0u);
}

TEST_F(PreviewNavigation, TheWheelScrollsThePageAndZoomsWithCtrl) {
    EXPECT_TRUE(preview(pages(2), [](TForm2& w) {
        w.Preview->ZoomType = zZoomValue;
        w.Preview->SetZoomPercent(300);
        settle(w);
        QScrollBar* v = w.Preview->verticalScrollBar();
        ASSERT_TRUE(v->isVisible());
        v->setValue(100);
        QWidget* target = w.Preview->viewport();
        // Sends the event straight to the viewport, so its effect can be read on the next line. A
        // delta of 120 is one notch of a usual wheel, and negative values turn it towards the
        // user.
        auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(20, 20);
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        wheel(-120, {});
        // One notch moves the page by 10, the same step as an arrow key. The two notches back then
        // lead from 110 to 90.
        EXPECT_EQ(v->value(), 110);
        wheel(120, {});
        wheel(120, {});
        EXPECT_EQ(v->value(), 90);
        wheel(-120, Qt::ControlModifier);
        // With Ctrl the wheel uses the steps of the zoom buttons: 300 * 3/4 is 225, and 225 * 5/4
        // is 281.25, cut to 281.
        EXPECT_EQ(w.Preview->GetZoomPercent(), 225u);
        wheel(120, Qt::ControlModifier);
        EXPECT_EQ(w.Preview->GetZoomPercent(), 281u);
    }));
}

TEST_F(PreviewNavigation, TheStartPageComesFromViewPage) {
    struct Case {
        const char* tag;
        unsigned page;
        bool notice;
    };
    // A number outside the report is brought to its nearest end without a word: of seven pages, 12
    // opens page 7 and 0 opens page 1. Text that is no number also opens page 1, but with a
    // notice.
    const Case cases[] = {
        {"<VIEWPAGE=LAST>", 7, false}, {"<VIEWPAGE=12>", 7, false}, {"<VIEWPAGE=3>", 3, false},
        {"<VIEWPAGE=0>", 1, false},    {"<VIEWPAGE=abc>", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Made before the preview so that it hears what is reported while the window opens, and
        // made anew for each case so that an earlier notice does not count.
        MessageRecorder recorder;
        EXPECT_TRUE(preview(pages(7, c.tag), [&](TForm2& w) {
            EXPECT_EQ(w.Preview->GetPageNumber(), c.page);
            EXPECT_EQ(pageLabel(w), std::to_string(c.page) + " / 7");
        }));
        // Compared for equality, so a notice for an acceptable value fails the test just as a
        // missing one does.
        EXPECT_EQ(recorder.sawNotice("is no page number"), c.notice);
    }
}

TEST_F(PreviewNavigation, PreviewNormalPlacesTheWindowAndCentresWhatIsNotGiven) {
    EXPECT_TRUE(preview(pages(1, "<PREVIEW=NORMAL,W=2000,H=300>"), [](TForm2& w) {
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.width(), 2000);
        EXPECT_EQ(w.height(), 300);
        const QRect work = w.screen()->availableGeometry();
        EXPECT_EQ(w.x(), 0);  // wider than the screen: never a large left edge
        // The left-out Y centres the window: in a work area 800 high, a window of 300 starts at
        // 250. A window taller than the area would start at 0.
        EXPECT_EQ(w.y(), std::max(0, (work.height() - 300) / 2));
    }));
    EXPECT_TRUE(preview(pages(1, "<PREVIEW=NORMAL,X=30,Y=40,W=500,H=400>"), [](TForm2& w) {
        // With all four values given, nothing is centred and the window takes them as they stand.
        EXPECT_EQ(w.geometry().size(), QSize(500, 400));
        EXPECT_EQ(w.pos(), QPoint(30, 40));
    }));
    // Without the PREVIEW tag the window opens maximized.
    EXPECT_TRUE(preview(pages(1), [](TForm2& w) { EXPECT_TRUE(w.isMaximized()); }));
}

TEST_F(PreviewNavigation, TheRunShowsTheWindowModallyAndGoesOnWhenItCloses) {
    interp.reportFileName = write("report.txt", pages(3, "<PREVIEW=150><TITLE=Three pages>"));
    interp.showPreview = showPreviewWindow;
    bool driven = false;
    {
        // Takes the place of the user while the window is modal: it drives the window and closes
        // it, so that FillFile can return. It is in force until the end of this block.
        ScopedModalWindowHandler handler([&](QWidget& window) {
            // The cast to a reference throws if some other window is shown, so the handler cannot
            // go on with the wrong one.
            auto& w = dynamic_cast<TForm2&>(window);
            driven = true;
            w.show();
            // Activation arrives through the event loop, so the flag is waited for. The title and
            // zoom are read after the first activation has been dealt with.
            QTRY_VERIFY(!interp.previewOptions.firstActivation);
            EXPECT_EQ(w.windowTitle(), "Three pages");
            EXPECT_EQ(w.Preview->GetZoomPercent(), 150u);
            EXPECT_EQ(w.Preview->ZoomType, zZoomValue);
            QTest::keyClick(w.ScrollBar1, Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible());
        });
        interp.FillFile();
    }
    // The checks inside the handler count for nothing if it was never called, and this line makes
    // that case fail.
    EXPECT_TRUE(driven);
    EXPECT_FALSE(interp.running());
    EXPECT_EQ(jobCount(), 0);  // a preview run prints nothing
    // The widget went back to the run, which has ended.
    ASSERT_NE(interp.pageWidget, nullptr);
    // A Qt parent deletes its children, so the widget has to be without a parent to outlive the
    // window that showed it.
    EXPECT_EQ(interp.pageWidget->parent(), nullptr);
}

TEST_F(PreviewNavigation, WithoutADisplayTheRunSaysSoAndGoesOn) {
    MessageRecorder recorder;
    interp.reportFileName = write("report.txt", pages(2));
    interp.showPreview = showPreviewWindow;
    // No modal handler is installed here, unlike in the test above. The call has to return by
    // itself instead of waiting for a window that nobody could close.
    interp.FillFile();  // headless: the window is not shown
    EXPECT_TRUE(recorder.sawNotice("the preview window needs a display"));
    EXPECT_FALSE(interp.running());
    EXPECT_EQ(jobCount(), 0);
}

}  // namespace
