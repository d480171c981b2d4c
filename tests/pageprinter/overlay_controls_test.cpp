// The controls laid over a page's sensitive areas, as a user meets them:
// the widget shown offscreen at a zoom, its fields typed into with QTest,
// its buttons and links clicked, pages changed under them.
#include "page_printer_fixture.h"

#include "pageprinter/overlay_controls.h"
#include "platform/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

namespace lumeck::test {
namespace {

// Drives the page-printer widget as a user would and checks both what its controls show and what
// its areas store. A test calls makeWidget(), then record(), then show(), because controls can be
// looked up only once the pages exist and a paint has placed them. Typing, clicks and page changes
// then go to the real Qt controls, and the results are read from the areas, from the handlers'
// lists or from a message recorder. Page changes and zooms need settle() before geometry or
// control pointers are read again.
class Overlays : public PagePrinterTest {
protected:
    // Owned by the derived fixture and so destroyed before the base's ctx and temporary folder,
    // both of which the widget still needs when it goes.
    std::unique_ptr<TPagePrinter> pp;
    // Known only after a paint, and out of date after a zoom until the next one.
    Rect content;  // the content rectangle of the last paint
    // The pointers are compared by identity with the page's own areas, so a handler given a copy
    // would fail the test.
    std::vector<std::pair<TSensitive*, std::string>> events;  // LumeckEvent: the area and its action
    std::vector<std::string> opened;                          // what the desktop would have opened

    // A widget configured as the preview form configures it, on the 300
    // dots-per-inch printer, with the pages recorded for that resolution.
    void makeWidget(unsigned zoom = 100, int width = 700, int height = 500) {
        select("Draft");
        // With 300 dots to the inch, 300 recorded units are 96 pixels at 100 % on a 96 dpi screen.
        ctx.pagePrnt.RecordResolution = {300, 300};
        // A widget with fill-in areas writes its data file on destruction. This name keeps that
        // file inside the test's temporary folder.
        ctx.pagePrnt.ReportFileName = folder() + "/report.txt";
        pp = std::make_unique<TPagePrinter>(ctx);
        pp->SetGradientBackground(false);
        pp->SetShadowOffset(0);
        pp->SetShowMargins(false);
        pp->Loaded();
        // The explicit zoom makes control sizes follow from the percentage given here rather than
        // from the window size.
        pp->ZoomType = zZoomValue;
        pp->SetZoomPercent(zoom);
        pp->OnBeforePaint = [this](TPagePrinter&, Canvas&, const Rect& r) { content = r; };
        pp->LumeckEvent = [this](TPagePrinter&, TSensitive& area) { events.emplace_back(&area, area.Action); };
        // Stands in for the desktop: the address is noted and reported as opened, so a test run
        // launches no browser or mail program.
        pp->OpenAddress = [this](const std::string& address, std::string*) {
            opened.push_back(address);
            return true;
        };
        pp->resize(width, height);
    }
    // Records `pages` pages; add(page) adds that page's areas while it is
    // being recorded.
    void record(int pages, const std::function<void(int page)>& add) {
        pp->BeginDoc();
        for (int p = 1; p <= pages; ++p) {
            if (p > 1) pp->NewPage();
            add(p);
        }
        pp->EndDoc();
    }
    // The line count decides the control for a fill-in area: 1 gives a QLineEdit, the larger
    // counts used here a QPlainTextEdit.
    void area(const char* kind, const std::string& name, const Rect& r, const std::string& value = "",
              int lines = 1, const std::string& action = "MOUSEOVER", const std::string& hint = "") {
        Font f;
        f.name = "Arial";
        // The size at 100 %; the control's font grows with the zoom, to 20 points at 200 %.
        f.size = 10;
        pp->AddSensitive(kind, name, action, "256", lines, value, hint, r, f, false);
    }
    void show() { showExposed(*pp); }
    static void settle() { settleEvents(); }
    // Controls of the page left behind are deleted and those of the new page made while events are
    // settled, so pointers taken earlier must not be used after this call.
    void showPage(unsigned n) {
        pp->SetPageNumber(n);
        settle();
    }
    // The control over area `index` of the shown page.
    QWidget* control(int index) { return pp->Overlay(*pp->GetPageSensitive(int(pp->PageNumber), index)).Control; }
    // A link's clickable text is held apart from Control, so tests click links through here. Null
    // where the area has no link.
    QWidget* label(int index) { return pp->Overlay(*pp->GetPageSensitive(int(pp->PageNumber), index)).LinkLabel; }
    template <typename T>
    T* as(QWidget* w) {
        // The cast gives null for another control type. EXPECT only records that, since ASSERT
        // cannot return from a function with a result, so callers check the pointer before using
        // it.
        T* t = qobject_cast<T*>(w);
        EXPECT_NE(t, nullptr);
        return t;
    }
};

TEST_F(Overlays, AreasAreKeptWithThePageBeingRecordedAndFoundByPageAndIndex) {
    makeWidget();
    // Before any page is recorded there is no page to add to.
    area("FILLIN", "LOST", {0, 0, 10, 10});
    // Kind words are matched without regard to case, "fill-in" and "url" are second spellings, and
    // an unknown word such as CHECKBOX falls back to a fill-in area.
    const struct {
        const char* word;
        std::uint8_t kind;
    } kinds[] = {{"FILLIN", TSensitive::FillIn}, {"fill-in", TSensitive::FillIn}, {"Button", TSensitive::Button},
                 {"RADIO", TSensitive::Radio},   {"LINK", TSensitive::Link},      {"url", TSensitive::Link},
                 {"CHECKBOX", TSensitive::FillIn}};
    record(2, [&](int page) {
        // Page 1 stays empty, so a count of 0 for a page without areas can be told from -1 for a
        // page that does not exist.
        if (page != 2) return;
        for (const auto& k : kinds) area(k.word, k.word, {0, 0, 10, 10});
        area("FILLIN", "TWO", {1, 2, 3, 4}, "A\x01" "B\x01");
    });
    EXPECT_EQ(pp->SensitiveCount(1), 0);
    // Seven kinds and TWO make eight. LOST, added before recording began, turns up on neither
    // page.
    ASSERT_EQ(pp->SensitiveCount(2), int(std::size(kinds)) + 1);
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(pp->GetPageSensitive(2, int(i + 1))->Kind, kinds[i].kind) << kinds[i].word;
    const TSensitive& two = *pp->GetPageSensitive(2, pp->SensitiveCount(2));
    EXPECT_EQ(two.Name, "TWO");
    // Byte 01 marks a line break in the report. It is stored as CR LF, also at the end of the
    // value.
    EXPECT_EQ(two.Value, "A\r\nB\r\n");
    EXPECT_EQ(two.Rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(two.Font.name, "Arial");
    // Outside the pages and their areas: -1 and nothing.
    EXPECT_EQ(pp->SensitiveCount(0), -1);
    EXPECT_EQ(pp->SensitiveCount(3), -1);
    EXPECT_EQ(pp->GetPageSensitive(2, 0), nullptr);
    EXPECT_EQ(pp->GetPageSensitive(2, pp->SensitiveCount(2) + 1), nullptr);
    EXPECT_EQ(pp->GetPageSensitive(3, 1), nullptr);
}

TEST_F(Overlays, ControlsLieOverTheirAreasAtTheZoomAndScrollWithThePage) {
    makeWidget(200);
    record(1, [&](int) {
        area("FILLIN", "EDIT", {300, 600, 900, 750}, "Bonn");
        area("FILLIN", "LEFT", {0, 900, 300, 1050});
        area("FILLIN", "MEMO", {300, 1200, 1500, 1500}, "", 3);
        area("BUTTON", "GO", {300, 1800, 900, 1950}, "Go", 1, "NEXT");
        area("LINK", "WEB", {300, 2100, 900, 2250}, "Home", 1, "HTTP://example.com");
        area("RADIO", "R", {300, 2400, 400, 2500});
    });
    show();
    // 300 dots at 300 dpi at 200 % on the 96 dpi screen are 192 pixels.
    ASSERT_EQ(pp->Surface()->logicalDpiX(), 96);
    QLineEdit* edit = as<QLineEdit>(control(1));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isVisible());
    // Left 300 gives 192 and top 600 gives 384; the width of 600 gives 384 and the height of 150
    // gives 96, counted from the content rectangle of the last paint.
    EXPECT_EQ(edit->geometry(), QRect(content.left + 192, content.top + 384, 384, 96));
    EXPECT_EQ(edit->text(), "Bonn");
    EXPECT_EQ(edit->font().pointSize(), 20);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 206));
    EXPECT_EQ(edit->maxLength(), 256);
    // An area at the content's left edge is pushed 10 pixels in.
    EXPECT_EQ(control(2)->x(), content.left + 10);
    EXPECT_TRUE(as<QPlainTextEdit>(control(3)));
    EXPECT_EQ(as<QPushButton>(control(4))->text(), "Go");
    ASSERT_TRUE(label(5));
    EXPECT_TRUE(label(5)->font().underline());
    // Only the position is compared: 2100 / 300 * 96 * 2 = 1344 pixels down.
    EXPECT_EQ(label(5)->pos(), QPoint(content.left + 192, content.top + 1344));
    EXPECT_EQ(control(6), nullptr);  // a radio area has no control
    EXPECT_EQ(label(6), nullptr);

    // The view scrolled: the controls move with the page they lie on.
    const int before = edit->mapTo(pp->viewport(), QPoint(0, 0)).x();
    pp->horizontalScrollBar()->setValue(100);
    settle();
    EXPECT_EQ(edit->mapTo(pp->viewport(), QPoint(0, 0)).x(), before - 100);

    // At 100 % they are half as far in and half as large.
    pp->SetZoomPercent(100);
    // The new zoom reaches the controls with the next paint. The same edit is moved and resized
    // rather than replaced, so the pointer taken above stays good.
    pp->Invalidate();
    settle();
    EXPECT_EQ(edit->geometry(), QRect(content.left + 96, content.top + 192, 192, 48));
    EXPECT_EQ(edit->font().pointSize(), 10);
}

TEST_F(Overlays, TypedValuesStayWithTheirAreasAcrossPageChanges) {
    makeWidget();
    record(3, [&](int page) {
        if (page == 3) area("FILLIN", "CITY", {300, 300, 1500, 450});
        if (page == 3) area("FILLIN", "NOTES", {300, 600, 1500, 1200}, "A\x01" "B", 2);
    });
    show();
    showPage(3);
    QLineEdit* edit = as<QLineEdit>(control(1));
    QPlainTextEdit* memo = as<QPlainTextEdit>(control(2));
    ASSERT_TRUE(edit && memo);
    // A value with byte 01 shows as two lines.
    EXPECT_EQ(memo->toPlainText(), "A\nB");
    // Counts paragraphs in the document, so byte 01 must have become a real line break and not
    // merely a character that looks like one.
    EXPECT_EQ(memo->document()->blockCount(), 2);
    // Typed as a keyboard does, one key event a character.
    for (const QChar c : QString::fromUtf8("K\u00f6ln")) {
        // The key code is left unknown because the field inserts the event's text, and that is how
        // the "ö" gets in.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    // Without this the cursor would still be at the start, and Return and "C" would land before
    // "A".
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "C");
    // The areas hold the report's 8-bit text (Windows-1252).
    EXPECT_EQ(pp->GetPageSensitive(3, 1)->Value, "K\xf6ln");
    // The edit separates lines with LF alone; the area gets CR LF, the same form a recorded value
    // has.
    EXPECT_EQ(pp->GetPageSensitive(3, 2)->Value, "A\r\nB\r\nC");

    // A QPointer turns null when its object is destroyed, which lets the test see that the control
    // is gone and not just hidden.
    const QPointer<QWidget> gone = edit;
    showPage(1);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(pp->GetPageSensitive(3, 1)->Value, "K\xf6ln");
    showPage(3);
    // Looked up afresh, since edit and memo died with the page change. The new controls are filled
    // from the areas.
    EXPECT_EQ(as<QLineEdit>(control(1))->text(), QString::fromUtf8("K\u00f6ln"));
    EXPECT_EQ(as<QPlainTextEdit>(control(2))->toPlainText(), "A\nB\nC");
}

TEST_F(Overlays, AValueLongerThanTheFieldTakesFromTheKeyboardIsKeptWhole) {
    makeWidget();
    const std::string longValue(400, 'x');
    record(1, [&](int) { area("FILLIN", "LONG", {300, 300, 1500, 450}, longValue); });
    show();
    // A QLineEdit cuts text to its maxLength, and the field normally takes 256 characters. The
    // limit must therefore give way to a longer recorded value before the text is set.
    EXPECT_EQ(as<QLineEdit>(control(1))->text().size(), 400);
    // Another paint goes over the existing control again; it must not store a shortened text back
    // into the area.
    pp->Invalidate();
    settle();
    EXPECT_EQ(pp->GetPageSensitive(1, 1)->Value, longValue);
}

TEST_F(Overlays, ReadOnlyFieldsShowTheirValuesButTakeNoTyping) {
    // Set before the widget and its controls exist, so the fields are made read-only from the
    // start.
    ctx.pagePrnt.ReadOnlyFields = true;
    makeWidget();
    record(1, [&](int) {
        area("FILLIN", "CITY", {300, 300, 1500, 450}, "Bonn");
        area("FILLIN", "NOTES", {300, 600, 1500, 1200}, "kept", 3);
    });
    show();
    QLineEdit* edit = as<QLineEdit>(control(1));
    QPlainTextEdit* memo = as<QPlainTextEdit>(control(2));
    ASSERT_TRUE(edit && memo);
    EXPECT_EQ(edit->text(), "Bonn");
    QTest::keyClicks(edit, "xyz");
    QTest::keyClicks(memo, "xyz");
    EXPECT_EQ(edit->text(), "Bonn");
    EXPECT_EQ(memo->toPlainText(), "kept");
    // The area is checked as well as the control, because it is the area's value that gets saved.
    EXPECT_EQ(pp->GetPageSensitive(1, 1)->Value, "Bonn");
    EXPECT_EQ(pp->GetPageSensitive(1, 2)->Value, "kept");
}

TEST_F(Overlays, TheFocusedFieldIsFramedAndLeavingItDropsTheFrame) {
    makeWidget();
    record(1, [&](int) {
        area("FILLIN", "ONE", {300, 300, 1500, 450});
        area("FILLIN", "TWO", {300, 900, 1500, 1050});
    });
    show();
    pp->activateWindow();
    // Qt gives a widget keyboard focus only in the active window, so the clicks below would prove
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pp.get()));
    QWidget* one = control(1);
    QWidget* two = control(2);
    QTest::mouseClick(one, Qt::LeftButton);
    ASSERT_TRUE(one->hasFocus());
    ASSERT_NE(pp->FocusFrame(), nullptr);
    EXPECT_TRUE(pp->FocusFrame()->isVisible());
    // The frame stands two pixels outside the field on each side: around a field of 384 by 48
    // pixels it measures 388 by 52.
    EXPECT_EQ(pp->FocusFrame()->geometry(), one->geometry().adjusted(-2, -2, 2, 2));
    // The frame goes with its field when the zoom changes.
    pp->SetZoomPercent(150);
    pp->Invalidate();
    settle();
    ASSERT_NE(pp->FocusFrame(), nullptr);
    EXPECT_EQ(pp->FocusFrame()->geometry(), one->geometry().adjusted(-2, -2, 2, 2));
    // Another field takes the focus: the frame surrounds it.
    QTest::mouseClick(two, Qt::LeftButton);
    ASSERT_TRUE(two->hasFocus());
    ASSERT_NE(pp->FocusFrame(), nullptr);
    EXPECT_EQ(pp->FocusFrame()->geometry(), two->geometry().adjusted(-2, -2, 2, 2));
    QTest::keyClicks(two, "typed");
    two->clearFocus();
    // Checked without settling events: the frame is gone as soon as the focus is, not at the next
    // paint.
    EXPECT_EQ(pp->FocusFrame(), nullptr);
    EXPECT_EQ(pp->GetPageSensitive(1, 2)->Value, "typed");
}

TEST_F(Overlays, ButtonsAndLinksHandTheirAreaToTheEventUnlessTheLinkOpensItsAddress) {
    // Each click has one of three outcomes: the event gets the area, an address is opened, or
    // neither happens because a link's address is refused. No case expects both.
    const struct Case {
        const char* kind;
        const char* action;
        bool event;          // LumeckEvent with the area
        const char* opened;  // what the desktop opens; nullptr: nothing
    } cases[] = {
        {"BUTTON", "NEXT", true, nullptr},
        {"BUTTON", "HTTP://example.com", true, nullptr},  // a button never opens an address
        {"LINK", "PAGE#3", true, nullptr},
        {"LINK", "http://example.com/a", true, nullptr},  // not "HTTP": the window's link action
        {"LINK", "HTTP://example.com/a b", false, nullptr},
        {"LINK", "HTTP://example.com/a?q=1", false, "http://example.com/a?q=1"},
        {"LINK", "HTTPS://example.com", false, "https://example.com"},
        {"LINK", "MAILTO:info@example.com", false, "mailto:info@example.com"},
        // Begins with "HTTP" but is no web address: nothing is opened.
        {"LINK", "HTTPjunk", false, nullptr},
        {"LINK", "HTTP://", false, nullptr},
        {"LINK", "HTTPS:/etc/passwd", false, nullptr},
        {"LINK", "MAILTO:", false, nullptr},
    };
    makeWidget();
    record(1, [&](int) {
        // Areas 100 high at steps of 150 do not overlap, so a click meets only its own area. The
        // twelfth starts at 300 + 11 * 150 = 1950, still on the A4 page.
        int y = 300;
        for (const Case& c : cases) {
            area(c.kind, c.action, {300, y, 900, y + 100}, "Click", 1, c.action);
            y += 150;
        }
    });
    MessageRecorder recorder;
    show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Both lists are emptied for each case, so a leftover from the one before cannot pass for
        // this click's result.
        events.clear();
        opened.clear();
        QWidget* clicked = std::string(c.kind) == "LINK" ? label(int(i + 1)) : control(int(i + 1));
        ASSERT_NE(clicked, nullptr) << c.action;
        // A link label may be no larger than its text, so the click goes near its corner, which
        // lies inside a small label too.
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_EQ(events.size(), c.event ? 1u : 0u) << c.action;
        if (c.event) {
            EXPECT_EQ(events[0].first, pp->GetPageSensitive(1, int(i + 1))) << c.action;
        }
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{}) << c.action;
    }
    EXPECT_TRUE(recorder.sawNotice("\"HTTPjunk\" is no well-formed web or mail address"));
}

TEST_F(Overlays, ALinkShowsItsStateInItsColour) {
    makeWidget();
    record(1, [&](int) { area("LINK", "WEB", {300, 300, 900, 400}, "Home", 1, "HTTP://example.com"); });
    show();
    auto* link = as<TLinkLabel>(label(1));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->shownColor(), TLinkLabel::NotVisited);
    // Press and release are sent apart because the active colour shows only while the button is
    // held.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(link->shownColor(), TLinkLabel::Active);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(link->visited());
    EXPECT_NE(link->shownColor(), TLinkLabel::NotVisited);  // visited, or green under the mouse
    // The click leaves the link believing the mouse is over it. A leave event sent by hand ends
    // that, so the visited colour can be checked on its own.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->shownColor(), TLinkLabel::Visited);
}

TEST_F(Overlays, CaptionsAndHintsFromTheReportAreShownAsPlainText) {
    makeWidget();
    record(1, [&](int) {
        area("LINK", "L", {300, 300, 900, 400}, "<b>bold</b>", 1, "NEXT", "<i>a</i> & <br>b");
        area("FILLIN", "F", {300, 600, 900, 700}, "", 1, "MOUSEOVER", "<img src=x>");
        area("FILLIN", "N", {300, 900, 900, 1000});
        area("BUTTON", "B", {300, 1200, 900, 1300}, "Tom & <b>Jerry</b>");
    });
    show();
    // A button shows its caption as written: no "&" becomes a shortcut.
    auto* button = as<QPushButton>(control(4));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->shortcut().isEmpty());
    // Qt draws "&&" as one "&" and takes a single one as a shortcut mark. Undoing the doubling
    // gives back the report's caption, with its tags as plain characters.
    EXPECT_EQ(QString(button->text()).replace("&&", "&"), "Tom & <b>Jerry</b>");
    auto* link = as<QLabel>(label(1));
    ASSERT_TRUE(link);
    // By default a QLabel guesses the format and would render the tags as bold text.
    EXPECT_EQ(link->textFormat(), Qt::PlainText);
    EXPECT_EQ(link->text(), "<b>bold</b>");
    // Qt shows a tooltip that looks like HTML as rich text, so the hint has to be escaped. Reading
    // it back through a document gives what the user sees: the report's characters if the escaping
    // is right, or text without its tags if not.
    auto shownHint = [](const QWidget* w) {
        QTextDocument doc;
        doc.setHtml(w->toolTip());
        return doc.toPlainText();
    };
    EXPECT_EQ(shownHint(link), "<i>a</i> & <br>b");
    EXPECT_EQ(shownHint(control(2)), "<img src=x>");
    EXPECT_TRUE(control(3)->toolTip().isEmpty());  // no hint, no tooltip
}

TEST_F(Overlays, AHandlerThatShowsAnotherPageFromAClickLetsTheClickEndFirst) {
    makeWidget();
    record(2, [&](int page) {
        if (page == 1) area("BUTTON", "GO", {300, 300, 900, 400}, "Next", 1, "NEXT");
        if (page == 1) area("LINK", "L", {300, 600, 900, 700}, "Next", 1, "NEXT");
    });
    // Replaces the recording handler. It changes the page from inside the click, while the clicked
    // control is still handling the mouse release.
    pp->LumeckEvent = [this](TPagePrinter& sender, TSensitive&) { sender.SetPageNumber(2); };
    show();
    for (int index : {1, 2}) {
        // The pass before ended on page 2, so page 1 is shown again and its controls are new.
        showPage(1);
        const QPointer<QWidget> clicked = index == 1 ? control(1) : label(2);
        ASSERT_FALSE(clicked.isNull());
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(pp->GetPageNumber(), 2u);
        // The page has already changed, but the control is only hidden. Deleting it here would
        // pull the object away from under its own event handler.
        EXPECT_FALSE(clicked->isVisible());
        settle();
        // Settling delivers the postponed deletion, so the hidden control does not stay behind.
        EXPECT_TRUE(clicked.isNull());
    }
}

TEST_F(Overlays, AFieldWithoutATagStoresNothingAndSaysSo) {
    makeWidget();
    record(1, [&](int) { area("FILLIN", "F", {300, 300, 900, 400}, "kept"); });
    show();
    // Created after the widget is shown, so the single message counted below comes from the direct
    // call to FieldChange.
    MessageRecorder recorder;
    // Made by the test and not by the widget, so it carries no tag saying which area its text
    // belongs to.
    QLineEdit stray;
    stray.setText("stray");
    pp->FieldChange(&stray);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].caption, "TPagePrinter");
    EXPECT_EQ(recorder.messages()[0].text, "onChange error !");
    // The stray text must not land in an area of the shown page for want of a better target.
    EXPECT_EQ(pp->GetPageSensitive(1, 1)->Value, "kept");
}

}  // namespace
}  // namespace lumeck::test
