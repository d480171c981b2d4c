// The actions of the links and buttons of a page, raised as the page
// printer raises them when one is clicked (LumeckEvent with the area).
#include "preview_window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdlib>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// The helper programs here stand in for what a link starts. They write their argument count and
// arguments into files in folder, so a test learns from those files what was launched and with
// what.
class PreviewLinks : public PreviewWindowTest {
protected:
    // The base fixture comes first because script() and the new PATH build on its folder. Putting
    // folder at the front of PATH makes a bare "prog" resolve and lets the test's xdg-open win
    // over one installed on the machine.
    void SetUp() override {
        PreviewWindowTest::SetUp();
        // Copied into a string, since the pointer from getenv may stop being valid once setenv
        // changes the variable.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // A program that writes how many arguments it got and each of them.
        script("prog", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
        // The desktop's opener, as a program of the test.
        script("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/opened.txt\"\n");
        ::setenv("PATH", (folder + ":" + savedPath).c_str(), 1);
    }
    // PATH belongs to the whole process, so without this step later tests would still look for
    // programs in this test's folder.
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        PreviewWindowTest::TearDown();
    }

    // A file needs its execute bit before it can be started as a program, so writing the text
    // alone would not be enough.
    void script(const std::string& name, const std::string& text) {
        write(name, text);
        std::filesystem::permissions(folder + "/" + name, std::filesystem::perms::owner_all);
    }

    // Raises the link event of an area with the action on the shown page.
    static void link(TForm2& w, const std::string& action) {
        TSensitive area;
        area.Kind = TSensitive::Link;
        area.Action = action;
        w.Preview->LumeckEvent(*w.Preview, area);
        settle(w);
    }

    // Moves without a link, so backPage is not involved, and runs the timer's handler directly
    // instead of waiting for the timer to fire.
    static void show(TForm2& w, unsigned page) {
        w.Preview->SetPageNumber(page);
        w.ZoomTimerTimer();
    }

    // A started program runs beside the test, so its file is polled for: up to 100 waits of 20 ms,
    // about two seconds, before giving up.
    bool appears(const std::string& name) {
        for (int i = 0; i < 100 && !std::filesystem::exists(folder + "/" + name); ++i) QTest::qWait(20);
        return std::filesystem::exists(folder + "/" + name);
    }

    std::string savedPath;
};

TEST_F(PreviewLinks, MovesRememberThePageTheyLeft) {
    struct Case {
        const char* action;
        unsigned page;
    };
    // Names match in any case, and a number outside the report is pulled to its nearest end: of
    // five pages, 9 gives 5, while 0 and -4 give 1. In "page#9#x" the text after the second # is
    // ignored.
    const Case cases[] = {{"NEXT", 4}, {"prev", 2}, {"First", 1}, {"LAST", 5}, {"PAGE#2", 2}, {"page#9#x", 5},
                          {"PAGE#0", 1}, {"PAGE#-4", 1}};
    EXPECT_TRUE(preview(pages(5), [&](TForm2& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.action);
            show(w, 3);
            // Cleared for each case, so the 3 expected below must come from this link and not from
            // the one before.
            interp.previewOptions.backPage = 0;
            link(w, c.action);
            EXPECT_EQ(w.Preview->GetPageNumber(), c.page);
            EXPECT_EQ(pageLabel(w), std::to_string(c.page) + " / 5");
            EXPECT_EQ(w.ThumbnailList1->currentIndex().row(), int(c.page) - 1);
            EXPECT_EQ(interp.previewOptions.backPage, 3);
        }
    }));
}

TEST_F(PreviewLinks, PageBackReturnsOnceToThePageOfTheLastLink) {
    EXPECT_TRUE(preview(pages(5), [&](TForm2& w) {
        show(w, 3);
        link(w, "PAGE#3");  // the page shown: nothing moves
        EXPECT_EQ(w.Preview->GetPageNumber(), 3u);
        // The link is remembered even though it moved nowhere. The toolbar click that follows goes
        // to page 5 and leaves this 3 in place, which is why the way back ends on page 3.
        EXPECT_EQ(interp.previewOptions.backPage, 3);
        click(w, w.bLast);
        settle(w);
        link(w, "Page=Back");
        EXPECT_EQ(w.Preview->GetPageNumber(), 3u);
        EXPECT_EQ(interp.previewOptions.backPage, 0);
        show(w, 1);
        // The first return set backPage to 0, which means there is no page to go back to, so this
        // second one stays on page 1.
        link(w, "PAGE=BACK");
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);
    }));
}

TEST_F(PreviewLinks, APageLinkWithoutAWholePageNumberSaysSoAndMovesNowhere) {
    EXPECT_TRUE(preview(pages(5), [&](TForm2& w) {
        for (const char* action : {"PAGE#", "PAGE##", "PAGE#2.5", "PAGE#two"}) {
            SCOPED_TRACE(action);
            MessageRecorder recorder;
            show(w, 4);
            // Differs from the shown page 4, so a rejected link that still stored the page it was
            // on would be noticed.
            interp.previewOptions.backPage = 2;
            link(w, action);
            EXPECT_EQ(w.Preview->GetPageNumber(), 4u);
            EXPECT_EQ(interp.previewOptions.backPage, 2);
            EXPECT_TRUE(recorder.sawNotice("names no page number"));
        }
    }));
    EXPECT_FALSE(std::filesystem::exists(folder + "/opened.txt"));  // nothing was handed to the opener
}

TEST_F(PreviewLinks, ClipboardGetsTheShownPageWithinTheBound) {
    EXPECT_TRUE(preview(pages(2, "<P30>"), [&](TForm2& w) {
        show(w, 2);
        // Emptied first so that a picture left from earlier cannot pass for the one the link puts
        // there.
        QGuiApplication::clipboard()->clear();
        link(w, "CLIPBOARD");
        const QImage picture = QGuiApplication::clipboard()->image();
        ASSERT_FALSE(picture.isNull());
        const TPrintPage* page = w.Preview->GetPage(2);
        // The page must be larger than the bound, otherwise the next check would say nothing about
        // scaling down.
        ASSERT_GT(std::max(page->Width(), page->Height()), TForm2::clipboardPictureMaxSide);
        EXPECT_EQ(std::max(picture.width(), picture.height()), TForm2::clipboardPictureMaxSide);
        EXPECT_NEAR(double(picture.width()) / picture.height(), double(page->Width()) / page->Height(), 0.01);
        // The text "Page 2" at the top left is ink; the rest of the top is white.
        int dark = 0;
        for (int y = 0; y < picture.height() / 20; ++y)
            for (int x = 0; x < picture.width() / 4; ++x) dark += qGray(picture.pixel(x, y)) < 100;
        // Counts dark pixels in the top twentieth and left quarter of the picture; asking for more
        // than 100 rules out a blank page or a few stray dots.
        EXPECT_GT(dark, 100);
        EXPECT_EQ(qGray(picture.pixel(picture.width() - 5, picture.height() - 5)), 255);
    }));
}

TEST_F(PreviewLinks, RunAndLinkStartTheProgramWithTheReportAsItsOneArgument) {
    const std::string report = folder + "/report.txt";
    EXPECT_TRUE(preview(pages(1), [&](TForm2& w) {
        // A full path and a bare name found through PATH both work, and in "link=prog=not this"
        // the text after the second = is dropped and not passed to the program.
        for (const std::string& action : std::vector<std::string>{"RUN=" + folder + "/prog", "link=prog=not this", "Run=prog"}) {
            SCOPED_TRACE(action);
            // Without this, appears() would be satisfied at once by the file of the previous case.
            std::filesystem::remove(folder + "/args.txt");
            link(w, action);
            ASSERT_TRUE(appears("args.txt"));
            EXPECT_EQ(read("args.txt"), "1\n" + report + "\n");
        }
    }));
}

TEST_F(PreviewLinks, ShellWordsInAnActionStartNothing) {
    // Had a shell read the first action, prog would have run and left args.txt, and touch would
    // have made the other file. The second action tries the same with a command substitution.
    EXPECT_TRUE(preview(pages(1), [&](TForm2& w) {
        link(w, "RUN=prog; touch " + folder + "/pwned");
        link(w, "RUN=$(touch " + folder + "/pwned)");
        // The whole text is no program: the desktop's opener gets it as one
        // argument, and the report's path is not passed on.
        ASSERT_TRUE(appears("opened.txt"));
        // Absence cannot be polled for, so a wrongly started command gets this time to leave its
        // file before the checks.
        QTest::qWait(200);
        EXPECT_FALSE(std::filesystem::exists(folder + "/args.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder + "/pwned"));
    }));
}

TEST_F(PreviewLinks, OtherActionsGoToTheDesktopsOpener) {
    EXPECT_TRUE(preview(pages(1), [&](TForm2& w) {
        link(w, "manual.pdf");
        ASSERT_TRUE(appears("opened.txt"));
        // The count of 1 shows that the report's path is not added, unlike with RUN and LINK.
        EXPECT_EQ(read("opened.txt"), "1\nmanual.pdf\n");
        EXPECT_EQ(w.Preview->GetPageNumber(), 1u);
    }));
}

}  // namespace
