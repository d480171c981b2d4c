// The fill-in data file: its name beside the report, its bytes when the
// widget goes, and a report that is never written over.
#include "page_printer_fixture.h"

#include "pageprinter/fill_in_file.h"
#include "platform/messages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace lumeck::test {
namespace {

// Records small documents into a page-printer widget, destroys the widget, and compares the data
// file beside the report with the expected bytes. The report name is set in ctx before widget()
// runs, because the data file's path is derived from it. Destroying the widget is the act under
// test: its fill-in areas are then written out, or a message or notice says why not. The tests
// that look for messages create their recorder before the widget goes, so nothing said during
// destruction is missed.
class FillInFile : public PagePrinterTest {
protected:
    // A widget whose document has `pages` pages; add(page) adds that page's
    // areas while it is recorded.
    std::unique_ptr<TPagePrinter> widget(int pages, const std::function<void(TPagePrinter&, int)>& add) {
        auto pp = std::make_unique<TPagePrinter>(ctx);
        pp->Loaded();
        pp->BeginDoc();
        for (int p = 1; p <= pages; ++p) {
            // BeginDoc has already opened page 1. Calling NewPage for it too would move each
            // page's areas one page on, and CITY would be saved under page 2.
            if (p > 1) pp->NewPage();
            add(*pp, p);
        }
        pp->EndDoc();
        return pp;
    }
    static void area(TPagePrinter& pp, const char* kind, const std::string& name, const std::string& value = "",
                     int lines = 1) {
        // The areas share one rectangle and so overlap on a page. That does no harm here, since
        // the tests find them by page and index or read only the saved file.
        pp.AddSensitive(kind, name, "MOUSEOVER", "256", lines, value, "", {300, 300, 1500, 600}, Font{}, false);
    }
    std::string path(const std::string& name) const { return folder() + "/" + name; }
    static bool exists(const std::string& p) { return fs::exists(p); }
};

TEST_F(FillInFile, IsNamedAfterTheReportWithItsExtensionReplaced) {
    EXPECT_EQ(fillInFileName("/data/in/report.txt"), "/data/in/report.lkf");
    EXPECT_EQ(fillInFileName("/data/in/report.v2.txt"), "/data/in/report.v2.lkf");
    EXPECT_EQ(fillInFileName("/data/in.d/report"), "/data/in.d/report.lkf");  // a folder's dot is no extension
    EXPECT_EQ(fillInFileName("/data/in/report."), "/data/in/report.lkf");
    // A relative report name is completed from the working directory, so the expected path is
    // built at run time.
    EXPECT_EQ(fillInFileName("rel/report.txt"), (fs::current_path() / "rel/report.lkf").string());
    EXPECT_EQ(fillInFileName(""), "");
}

TEST_F(FillInFile, TheWidgetWritesTheFillInValuesOfEveryPageWhenItGoes) {
    ctx.pagePrnt.ReportFileName = path("orders.txt");
    auto pp = widget(5, [](TPagePrinter& pp, int page) {
        if (page == 1) area(pp, "FILLIN", "CITY");
        if (page == 2) area(pp, "BUTTON", "GO", "Go");
        if (page == 3) area(pp, "LINK", "WEB", "Home");
        if (page == 3) area(pp, "RADIO", "R", "x");
        // The literal is split because a hex escape takes in every hex digit after it: "\x01B"
        // would be the single byte 1B.
        if (page == 4) area(pp, "FILLIN", "NOTES", "A\x01" "B", 3);
        if (page == 4) area(pp, "FILL-IN", "EMPTY");
    });
    pp->resize(600, 500);
    pp->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pp.get()));
    QCoreApplication::processEvents();
    // Typed on page 1, page 2 shown when the widget goes.
    QTest::keyClicks(qobject_cast<QLineEdit*>(pp->Overlay(*pp->GetPageSensitive(1, 1)).Control.data()), "Bonn");
    // Leaving page 1 takes its controls away, so "Bonn" can reach the file only through the value
    // kept in the area.
    pp->SetPageNumber(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(exists(path("orders.lkf")));
    pp.reset();
    // Pages 2 and 3 hold no fill-in area and leave no line. Page 4 was not shown, so its values
    // come straight from the recording. The line break inside NOTES is written as byte 01, which
    // keeps one field to one line, and an empty field still gets its line, ending after the tab.
    EXPECT_EQ(readText(path("orders.lkf")), "1\tCITY\tBonn\r\n4\tNOTES\tA\x01" "B\r\n4\tEMPTY\t\r\n");
}

TEST_F(FillInFile, WithoutFillInAreasAnEarlierFileIsLeftAsItIs) {
    ctx.pagePrnt.ReportFileName = path("orders.txt");
    writeText(path("orders.lkf"), "1\tOLD\tkept\r\n");
    widget(2, [](TPagePrinter& pp, int) {
        area(pp, "BUTTON", "GO", "Go");
        area(pp, "RADIO", "R");
    }).reset();
    EXPECT_EQ(readText(path("orders.lkf")), "1\tOLD\tkept\r\n");
    // One with fill-in areas replaces it.
    widget(1, [](TPagePrinter& pp, int) { area(pp, "FILLIN", "NEW", "v"); }).reset();
    EXPECT_EQ(readText(path("orders.lkf")), "1\tNEW\tv\r\n");
}

TEST_F(FillInFile, AReportThatWouldBeItsOwnDataFileIsNeverWrittenOver) {
    writeText(path("form.lkf"), "the report\r\n");
    writeText(path("linked.txt"), "another report\r\n");
    fs::create_symlink(path("linked.txt"), path("linked.lkf"));
    // The two reports clash in different ways: form.lkf derives its own name, while linked.txt
    // derives linked.lkf, a link leading back to it. Comparing names alone would miss the second.
    for (const char* report : {"form.lkf", "linked.txt"}) {
        SCOPED_TRACE(report);
        ctx.pagePrnt.ReportFileName = path(report);
        MessageRecorder recorder;
        widget(1, [](TPagePrinter& pp, int) { area(pp, "FILLIN", "F", "typed"); }).reset();
        ASSERT_EQ(recorder.messages().size(), 1u);
        EXPECT_EQ(recorder.messages()[0].caption, "TPagePrinter");
        EXPECT_TRUE(recorder.saw("is the report itself"));
    }
    EXPECT_EQ(readText(path("form.lkf")), "the report\r\n");
    EXPECT_EQ(readText(path("linked.txt")), "another report\r\n");
    // Replacing the link with a new file would leave linked.txt intact and still be wrong, so the
    // link itself is checked too.
    EXPECT_TRUE(fs::is_symlink(path("linked.lkf")));
}

TEST_F(FillInFile, AFileThatCannotBeWrittenIsSaidAndTheWidgetStillGoes) {
    // The data file's name is taken by a folder.
    fs::create_directory(path("orders.lkf"));
    ctx.pagePrnt.ReportFileName = path("orders.txt");
    MessageRecorder recorder;
    EXPECT_NO_THROW(widget(1, [](TPagePrinter& pp, int) { area(pp, "FILLIN", "F", "typed"); }).reset());
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.saw("The fill-in values cannot be saved in"));
    EXPECT_TRUE(fs::is_directory(path("orders.lkf")));

    // Without a report there is no file to name: nothing is written.
    ctx.pagePrnt.ReportFileName.clear();
    // Drops the message from the folder case, which would otherwise make the next check fail.
    recorder.clear();
    widget(1, [](TPagePrinter& pp, int) { area(pp, "FILLIN", "F", "typed"); }).reset();
    // The recorder keeps notices apart from messages, so a missing report name leaves this list
    // empty and appears only as a notice.
    EXPECT_TRUE(recorder.messages().empty());
    EXPECT_TRUE(recorder.sawNotice("no report file names their data file"));
}

}  // namespace
}  // namespace lumeck::test
