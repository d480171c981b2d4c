// Whole runs: form feeds, page count and references, merge fields, how
// tags are cut and refused, option keywords, the options, ignore and
// message files, the abandon path and the clean-up on every way out.
#include "core_run_fixture.h"

#include "pageprinter/page_printer.h"
#include "pageprinter/page_printer_state.h"
#include "platform/crash_reporter.h"

#include <stdexcept>

namespace lumeck::testing {
namespace {

using Probes = std::vector<std::pair<int, int>>;  // page, y

// Drops the tag and x of the probes, so that a whole run can be compared with a short list of page
// and y pairs.
Probes pagesAndY(const std::vector<Probe>& probes) {
    Probes out;
    for (const auto& p : probes) out.emplace_back(p.page, p.y);
    return out;
}

TEST_F(ReportRunTest, FormFeedsInEachPlacement) {
    // y of each probe in lines from the top of its page.
    struct Case {
        const char* what;
        std::string report;
        int pages;
        std::vector<std::pair<int, int>> probes;  // page, line
    };
    const Case cases[] = {
        {"text after a form feed starts at the top of the next page", "<Q>A\f<Q>B", 2, {{1, 0}, {2, 0}}},
        {"a line holding only a form feed puts the next line one line down", "A\n\f\n<Q>B", 2, {{2, 1}}},
        {"a last line holding only a form feed starts no page", "<Q>A\n\f", 1, {{1, 0}}},
        {"a last form feed followed by blanks starts a blank page", "<Q>A\n\f  ", 2, {{1, 0}}},
        {"a form feed that ends the file starts no page", "A\f", 1, {}},
        {"an empty line after a form feed that ended its line still counts", "A\f\n\n<Q>B", 2, {{2, 2}}},
        {"every source line is one printed line", "<Q>1\n<Q>2\n\n<Q>4", 1, {{1, 0}, {1, 1}, {1, 3}}},
        {"a form feed before any text opens the output", "\f<Q>B", 2, {{2, 0}}},
        {"two form feeds in a row", "A\f\f<Q>C", 3, {{3, 0}}},
        {"text after a form feed on a line", "A\n<Q>B\f<Q>C\n<Q>D", 2, {{1, 1}, {2, 0}, {2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Probes pile up from run to run, so they are emptied here to compare a case with its own
        // probes only.
        probes.clear();
        pages = nullptr;
        run(c.report);
        const int lh = int(interp.geometry.lineHeight);
        // With a line height of 0 every expected y would be 0 and a probe on the wrong line would
        // still match.
        ASSERT_GT(lh, 0);
        Probes expected;
        // The table counts lines from 0 at the top of a page, so {2, 1} expects page 2 at a y of
        // one line height.
        for (auto [page, line] : c.probes) expected.emplace_back(page, line * lh);
        EXPECT_EQ(pageCount(), c.pages);
        EXPECT_EQ(pagesAndY(probes), expected);
    }
}

TEST_F(ReportRunTest, PageCountAndPageReferencesSeeTheWholeFile) {
    // The form feeds make four pages, with the anchor End on page 3. References to it ignore case
    // and work ahead of the anchor, so the first line already yields 3, and END-1 yields 2. An
    // unknown anchor gives an empty value, while [=0] is no reference and stays as written.
    run("<Q=<#PAGES>><Q=[=@END]><Q=[=@]>\f\f[@End]x\n\f<Q=[=@]><Q=[=@END-1]><Q=[=@nope]><Q=[=0]>");
    std::vector<std::string> tags;
    for (const auto& p : probes) tags.push_back(p.tag);
    // A reference on a line beginning with a form feed gives the page before it.
    EXPECT_EQ(tags, (std::vector<std::string>{"Q=4", "Q=3", "Q=1", "Q=3", "Q=2", "Q=", "Q=[=0]"}));
    EXPECT_EQ(pageCount(), 4);
    EXPECT_EQ(interp.output.totalPages, 4);
}

TEST_F(ReportRunTest, PageCountPlaceholderIsDrawnAndItsEscapeIsNot) {
    run("Page 1 of <#pages>\n\\<#PAGES>\fend");
    // textOf joins the lines of a page without a separator, so the second line follows the 2
    // directly.
    EXPECT_EQ(pages->textOf(1), "Page 1 of 2<#PAGES>");
}

TEST_F(ReportRunTest, TagsThatCannotBeCutOrAreRefusedAreDrawnAsText) {
    struct Case {
        std::string report;
        std::string drawn;
        std::vector<std::string> probed;
    };
    // In "a<b<q>" the second "<" shows that "<b" was never closed, so it becomes text and q is
    // still cut as a tag. <@anything> is the odd one out: it is neither drawn nor probed.
    const Case cases[] = {
        {"a<b<q>", "a<b", {"q"}},
        {"a<b", "a<b", {}},
        {"<>", "<>", {}},
        {"<ZZ>", "<ZZ>", {}},
        {"<G> <123> <@anything>x", "<G> <123> x", {}},
        {"\\<Q\\>", "<Q>", {}},
        {"<Q=\\{1\\}\\[>x", "x", {"Q={1}["}},  // a handler gets the escapes of its tag restored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        probes.clear();
        run(c.report);
        EXPECT_EQ(pages->textOf(1), c.drawn);
        std::vector<std::string> tags;
        for (const auto& p : probes) tags.push_back(p.tag);
        EXPECT_EQ(tags, c.probed);
    }
}

TEST_F(ReportRunTest, MergeFieldsFromTheDataFile) {
    // The first line of the data file names the fields and each further line is one record, with
    // tabs between the values.
    write("names.tsv", "NAME\tCITY\tFILE\nSmith\tParis\tsmith\nJones\tRome\tjones\n");
    // Field names match in any case, and an unknown one such as {ZIP} stays as written. A tag
    // ahead of its line's text reaches the handler unmerged, while one behind text already holds
    // the value. The first MERGE-NEXT moves from Smith to Jones; the next two find no further
    // record and stay on Jones.
    run("<MERGE-INPUT=names.tsv>Dear {name} from {CITY} {ZIP} \\{NAME\\}\n"
        "<Q={FILE}>no text: not merged\n"
        "Name: {NAME} <Q={FILE}>\n"
        "<MERGE-NEXT>{NAME}<MERGE-NEXT><MERGE-NEXT>{NAME}");
    EXPECT_EQ(pages->textOf(1),
              "Dear Smith from Paris {ZIP} {NAME}no text: not mergedName: Smith JonesJones");
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].tag, "Q={FILE}");
    EXPECT_EQ(probes[1].tag, "Q=smith");
    EXPECT_FALSE(interp.merge.on);  // the end of the run closes the data file
}

TEST_F(ReportRunTest, MergeNextWithoutADataFileIsDrawnAsText) {
    // The two tags fail differently: MERGE-NEXT is refused and drawn, whereas MERGE-INPUT with a
    // missing file is consumed and merely leaves merging off, so the last {NAME} is plain text.
    run("<MERGE-NEXT>\\{NAME\\}<MERGE-INPUT=missing.tsv>{NAME}");
    EXPECT_EQ(pages->textOf(1), "<MERGE-NEXT>{NAME}{NAME}");
}

TEST_F(ReportRunTest, EachPieceOfALineIsMergedOnce) {
    write("names.tsv", "NAME\nSmith\n");
    run("<MERGE-INPUT=names.tsv>A {NAME}\fB \\{NAME\\}");
    EXPECT_EQ(pages->textOf(1), "A Smith");
    EXPECT_EQ(pages->textOf(2), "B {NAME}");  // the escaped braces are not merged after the form feed
}

TEST_F(ReportRunTest, AValueThatBringsFormFeedsAndItsOwnFieldEndsAtTheBound) {
    // Each substitution of {A} brings a form feed and one more {A}: the
    // bound holds for the whole line, its pieces after the form feeds
    // included.
    write("r1.tsv", "A\n\f{A}{A}");
    run("<MERGE-INPUT=r1.tsv>{A}");
    // Each substitution swaps one {A} for a form feed and two {A}, a gain of one page and one
    // field. After n substitutions there are n + 1 pages, and the n + 1 fields left over all stand
    // on the last page.
    ASSERT_EQ(pageCount(), mergeSubstitutionLimit + 1);
    std::string rest;
    for (int i = 0; i <= mergeSubstitutionLimit; ++i) rest += "{A}";
    EXPECT_EQ(pages->textOf(pageCount()), rest);
}

TEST_F(ReportRunTest, OptionKeywordsLeaveTheOutputClosed) {
    write("names.tsv", "A\n1\n");
    interp.reportFileName = write("report.txt", "x");
    // doTag is called here outside a run, so the reset sets up the state that FillFile would
    // otherwise prepare; endRun at the end is its counterpart.
    interp.resetInterpreter();
    const char* keywords[] = {
        "DEBUG=1",        "OUTLOOK",          "/OUTLOOK",       "EXCEL",           "LOCKTOOLBARS",
        "/EXCEL",         "VIEWPAGE=LAST",    "XLS-TITLE=Sales", "XLS-COLUMNS=A",  "PRINT=YES",
        "PDF=DIRECT",     "CLOSEONPRINT",     "PAGES=1-3",      "LEFT=1I",         "TOP=0.5I",
        "TOOLBAR=!MAIL",  "READONLY",         "TITLE=Report",   "PRINTERCOPIES",   "/THUMBNAIL",
        "TIME-OUT=30",    "PREVIEW=150,NORMAL", "LANG=missing.lng", "PROGRESS",    "SILENT=TRUE",
        "COLLATE=FALSE",  "PRINTDIALOG=NO",   "COPIES=ALWAYS,3", "MERGE-INPUT=names.tsv", "UNITS=MM",
        "ALIGN=BASE",     "PROLABELS=1.5",    "MODAL=NO",       "SEARCH=NO",       "BW",
        "COLOR",          "EXPORT=x.png",     "/EXPORT",        "FORMAT=A4",       "PORTRAIT",
        "OLANDSCAPE",     "DUPLEX=V",         "/DUPLEX",        "FONTS=BITMAP",    "TRAY=UPPER",
    };
    for (const char* k : keywords) {
        EXPECT_TRUE(interp.doTag(k)) << k;
        EXPECT_FALSE(interp.output.outputOpen) << k;
    }
    // No output target was asked for, so no page exists yet. The checks that follow prove that the
    // keywords took effect and were not just swallowed.
    EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(interp.output.pageList, "1-3");
    EXPECT_EQ(interp.previewOptions.zoomText, "150");
    EXPECT_EQ(interp.previewOptions.windowState, "N");
    EXPECT_EQ(interp.ruler.xlsColumns, "A");
    // COPIES=ALWAYS,3 takes its count from the second item.
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 3);
    EXPECT_FALSE(interp.output.copiesFromDialog);
    EXPECT_TRUE(interp.merge.on);
    EXPECT_EQ(interp.position.textAlign, TextAlign::Baseline);
    EXPECT_TRUE(interp.doTag("B"));  // any other tag opens it
    EXPECT_TRUE(interp.output.outputOpen);
    interp.endRun();
}

TEST_F(ReportRunTest, OptionKeywordValues) {
    interp.reportFileName = write("report.txt", "x");
    interp.resetInterpreter();
    EXPECT_FALSE(interp.doTag("PAGES=1,x"));  // refused: drawn as text
    // A refused list must leave the setting untouched, not half taken over up to the bad item.
    EXPECT_EQ(interp.output.pageList, "");
    EXPECT_TRUE(interp.doTag("pages=1,3-5"));
    EXPECT_EQ(interp.output.pageList, "1,3-5");
    EXPECT_TRUE(interp.doTag("Preview=150,NORMAL,x=10,Y=-5,W=1.9"));
    EXPECT_EQ(interp.previewOptions.zoomText, "150");
    EXPECT_EQ(interp.previewOptions.windowState, "N");
    // The names of the items match in either case. Y=-5 is stored as -1, and W=1.9 as 1, so the
    // fraction is cut off and not rounded.
    EXPECT_EQ(interp.previewOptions.windowLeft, 10);
    EXPECT_EQ(interp.previewOptions.windowTop, -1);
    EXPECT_EQ(interp.previewOptions.windowWidth, 1);
    EXPECT_TRUE(interp.output.previewWanted);
    EXPECT_TRUE(interp.doTag("PREVIEW=NO"));
    EXPECT_FALSE(interp.output.previewWanted);
    // Turning the preview off turns printing on, and PREVIEW=PDF below turns it off again, so
    // these calls depend on their order.
    EXPECT_TRUE(interp.output.printWanted);
    EXPECT_TRUE(interp.doTag("PREVIEW=PDF"));
    EXPECT_TRUE(interp.pdf.pdfView);
    EXPECT_FALSE(interp.output.printWanted);
    EXPECT_TRUE(interp.doTag("PRINT=DIRECT"));
    EXPECT_TRUE(interp.output.directPrinting);
    EXPECT_TRUE(interp.doTag("SILENT=FALSE"));
    EXPECT_FALSE(interp.output.silentMode);
    // Only the word FALSE was seen to switch silent mode off; a word without meaning switches it
    // on.
    EXPECT_TRUE(interp.doTag("SILENT=anything"));
    EXPECT_TRUE(interp.output.silentMode);
    EXPECT_TRUE(interp.doTag("VIEWPAGE= 7 "));
    EXPECT_EQ(interp.previewOptions.startPage, "7");
    EXPECT_TRUE(interp.doTag("COPIES=4"));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 4);
    EXPECT_TRUE(interp.doTag("UNITS=inch"));
    EXPECT_EQ(interp.geometry.unitsMode, LengthUnit::Inches);
    EXPECT_TRUE(interp.doTag("MODAL=YES"));  // the viewer program ignores MODAL=
    EXPECT_FALSE(interp.runAbandoned);
    interp.endRun();
}

TEST_F(ReportRunTest, CopiesAboveWhatADeviceModeHoldsAreNoCopyCount) {
    // As X refuses them, COPIES= takes no count outside 0 to 32767.
    interp.reportFileName = write("report.txt", "x");
    interp.resetInterpreter();
    for (const char* value : {"2000000000", "32768", "-1", "1e12"}) {
        // The 5 is a marker: finding it again shows that the value was not taken. The tag still
        // reports true, so a bad count is consumed and not drawn on the page.
        ctx.pagePrnt.PrinterCopies = 5;
        EXPECT_TRUE(interp.doTag(std::string("COPIES=") + value)) << value;
        EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 5) << value;
    }
    // Both ends of the range, 32767 and 0, are valid counts.
    EXPECT_TRUE(interp.doTag("COPIES=32767"));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 32767);
    EXPECT_TRUE(interp.doTag("COPIES=0"));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 0);
    interp.endRun();
    // The page printer belongs to ctx and keeps its settings past endRun, so they are put back by
    // hand.
    ctx.pagePrnt.resetAll();
}

TEST_F(ReportRunTest, PreviewZoomValuesReachThePagePrinter) {
    struct Case {
        const char* tag;
        TZoom type;
        unsigned percent;  // for zZoomValue
    };
    // A zoom above 400 is held at 400; 0 or no value at all means fit to the window.
    const Case cases[] = {
        {"<PREVIEW=150>", zZoomValue, 150},        {"<PREVIEW=900>", zZoomValue, 400},
        {"<PREVIEW=ZOOMTOWIDTH>", zZoomToWidth, 0}, {"<PREVIEW>", zZoomToFit, 0},
        {"<Preview=150,NORMAL>", zZoomValue, 150}, {"<PREVIEW=0>", zZoomToFit, 0},
    };
    ensurePagePrinter(interp);  // the preview form's page printer shows the pages
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        previewsShown = 0;
        // These starting values equal what the zoom-to-fit cases expect, so it is the
        // previewsShown check below that proves the callback ran and filled them in.
        TZoom type = zZoomToFit;
        unsigned percent = 0;
        // The zoom is read inside the callback, while the preview is up and the page widget is
        // there to be asked.
        interp.showPreview = [&](Interpreter& i) {
            ++previewsShown;
            ASSERT_NE(i.pageWidget, nullptr);
            type = i.pageWidget->ZoomType;
            percent = i.pageWidget->GetZoomPercent();
        };
        run(std::string(c.tag) + "x");
        EXPECT_EQ(previewsShown, 1);
        EXPECT_EQ(type, c.type);
        // The percent matters for an explicit zoom only; the other types work without one.
        if (c.type == zZoomValue) {
            EXPECT_EQ(percent, c.percent);
        }
    }
}

TEST_F(ReportRunTest, APreviewThisProgramCannotShowIsANoticeAndTheRunEnds) {
    MessageRecorder recorder;
    // An empty callback stands for a program that has no preview window.
    interp.showPreview = nullptr;
    run("<PREVIEW>x");
    ASSERT_EQ(recorder.notices().size(), 1u);
    EXPECT_EQ(recorder.notices()[0].caption, Interpreter::interpreterCaption());
    EXPECT_EQ(recorder.notices()[0].text,
              "the preview window is not available in this program; the run goes on as if it had been closed.");
    // The text goes out as a notice, not as a message box, so nothing waits for an answer.
    EXPECT_TRUE(recorder.messages().empty());
    EXPECT_FALSE(interp.running());
}

TEST_F(ReportRunTest, LeftAndTopMoveTheTextOrigin) {
    run("<LEFT=1I><TOP=0.5I><Q>A\n<Q>B\fC<Q>");
    const int lh = int(interp.geometry.lineHeight);
    // At 600 dots to the inch, 1I is 600 and 0.5I is 300. The third probe stands behind the letter
    // C, so only its page and y are checked; it shows that the top offset holds on page 2 as well.
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0].x, 600);
    EXPECT_EQ(probes[0].y, 300);
    EXPECT_EQ(probes[1].x, 600);
    EXPECT_EQ(probes[1].y, 300 + lh);
    EXPECT_EQ(probes[2].page, 2);
    EXPECT_EQ(probes[2].y, 300);
}

TEST_F(ReportRunTest, TopOffsetsAddUpToTheLargestDotCountAtMost) {
    // Each offset is as large as a length can be; the third one would pass
    // the largest dot count.
    run("<TOP=10000000I><Q>a<TOP=10000000I><Q>b<TOP=10000000I><Q>c");
    ASSERT_EQ(probes.size(), 3u);
    // 10000000 inches would be 6000000000 dots, so a single length is held at INT_MAX / 2, which
    // is 1073741823. Two of them make 2147483646, one below INT_MAX; a third would overflow an
    // int, so the sum stops at INT_MAX.
    EXPECT_EQ(probes[0].y, INT_MAX / 2);
    EXPECT_EQ(probes[1].y, INT_MAX / 2 * 2);
    EXPECT_EQ(probes[2].y, INT_MAX);
}

TEST_F(ReportRunTest, ViewerIgnoresModalAndExport) {
    // The probe behind the text shows that the line is read on past both tags, and that neither
    // reaches the page as text.
    run("<MODAL=NO><EXPORT=out.png,BW>after<Q>");
    EXPECT_FALSE(interp.runAbandoned);
    EXPECT_EQ(probes.size(), 1u);
    EXPECT_EQ(pages->textOf(1), "after");
}

TEST_F(ReportRunTest, IgnoreMasksDropTagsButNeverOptionTagsOrText) {
    // The second line matches the mask Q* letter by letter but is text, so it has to survive.
    write("Lumeck.opt", "<Q=from options>\nQ* text of the options file\n");
    // A mask may have blanks around it or stand in angle brackets. The blank line and <> must not
    // turn into masks.
    write("Lumeck.ign", " Q* \n<BIN=*>\n\n<>\n");
    run("<Q1>text<BIN=2><q2><Font=Arial>");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].tag, "Q=from options");
    EXPECT_EQ(interp.ignoreMasks(), std::vector<std::string>{});  // freed by the end of the run
    EXPECT_EQ(pages->textOf(1), "Q* text of the options filetext");
}

TEST_F(ReportRunTest, IgnoreMasksAreReadAfterTheOptions) {
    write("Lumeck.ign", "FONT*\n");
    interp.reportFileName = write("report.txt", "x");
    interp.resetInterpreter();
    interp.readIgnoreFile("Lumeck.ign");
    EXPECT_EQ(interp.ignoreMasks(), std::vector<std::string>{"FONT*"});
    // A masked tag reports true, which keeps the caller from drawing it as refused text.
    EXPECT_TRUE(interp.doTag("Font=Arial"));  // consumed without a trace
    EXPECT_FALSE(interp.output.outputOpen);
    interp.endRun();
}

TEST_F(ReportRunTest, OptionsFileTagAndTextLines) {
    // A line that begins with "<" counts as a tag even without its closing ">", and blanks at its
    // end do not matter, so COPIES=2 is taken. Blank lines and <> do nothing, and the escaped
    // brackets make the last line text, which is drawn ahead of the report.
    write("Lumeck.opt", "<PREVIEW>\n<COPIES=2  \n\n<>\n<PAGES=1-3>\n\\<not a tag\\> text\n");
    run("report");
    EXPECT_EQ(previewsShown, 1);
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 2);
    EXPECT_EQ(interp.output.pageList, "1-3");
    EXPECT_EQ(pages->textOf(1), "<not a tag> textreport");
}

TEST_F(ReportRunTest, OptionsFileIsLookedUpInTheCurrentFolderOrByItsPath) {
    write("sub/opts.opt", "<Q=sub>\n");
    write("opts.opt", "<Q=here>\n");
    interp.reportFileName = write("report.txt", "x");
    interp.resetInterpreter();
    interp.readOptionsFile("opts.opt");
    interp.readOptionsFile("sub\\opts.opt");  // a folder part: only that path
    interp.readOptionsFile("nowhere/opts.opt");
    std::vector<std::string> tags;
    for (const auto& p : probes) tags.push_back(p.tag);
    // Two probes for three calls: the path in the missing folder is skipped without an error and
    // does not fall back to the opts.opt of the current folder, which would have added a second
    // Q=here.
    EXPECT_EQ(tags, (std::vector<std::string>{"Q=here", "Q=sub"}));
    interp.endRun();
}

TEST_F(ReportRunTest, MessageFileLookupAndReplacement) {
    // Line n of the file is message n. The numbered lines are padding that puts Seite at 31 and
    // von at 32. The blank that ends the first line is kept, while a // note and the blanks before
    // it are cut off.
    write("msgs/Lumeck.lng",
          "Datei nicht gefunden: \nFull\n\n\n5\n6\n7\n8\n9\n10\n"
          "11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n25\n26\n27\n28\n29\n30\n"
          "Seite   // page word\nvon\n");
    write("Lumeck.lng", "only in the current folder\n");
    interp.reportFileName = write("report.txt", "x");
    interp.resetInterpreter();
    // The reset has already loaded Lumeck.lng from the current folder.
    EXPECT_EQ(interp.getMessage(1), "only in the current folder");

    interp.loadMessages(folder + "/msgs/Lumeck.lng");  // the name as given first
    EXPECT_EQ(interp.getMessage(1), "Datei nicht gefunden: ");
    EXPECT_EQ(interp.getMessage(2), "Full");
    EXPECT_EQ(interp.getMessage(4), "");  // empty: the built-in text stays
    EXPECT_EQ(interp.getMessage(31), "Seite");
    // The file ends at message 32, so 33 lies past its end and 0 before its start; both give an
    // empty text.
    EXPECT_EQ(interp.getMessage(33), "");
    EXPECT_EQ(interp.getMessage(0), "");
    EXPECT_EQ(ctx.pagePrnt.PageText, "Seite");
    EXPECT_EQ(ctx.pagePrnt.OfText, "von");

    interp.loadMessages("elsewhere/Lumeck.lng");  // then its file part in the current folder
    EXPECT_EQ(interp.getMessage(1), "only in the current folder");

    // A missing language file still counts as a handled tag, and it drops the messages loaded
    // before.
    EXPECT_TRUE(interp.doTag("LANG=missing.lng"));
    EXPECT_EQ(interp.getMessage(1), "");
    EXPECT_EQ(ctx.pagePrnt.PageText, "Seite");  // page-printer texts stay replaced
    interp.endRun();
    ctx.pagePrnt.resetAll();
}

TEST_F(ReportRunTest, MissingReportFileBoxUsesMessageOne) {
    write("Lumeck.lng", "Datei fehlt: \n");
    interp.reportFileName = folder + "/gone.txt";
    interp.resetInterpreter();
    // Message 1 is only the start of the text; the file name in quotes and the full stop are added
    // to it.
    EXPECT_TRUE(messages.saw("Datei fehlt: \"" + folder + "/gone.txt\"."));
    // With the message file gone, the next reset has to fall back to the built-in text.
    std::remove((folder + "/Lumeck.lng").c_str());
    messages.clear();
    interp.resetInterpreter();
    EXPECT_TRUE(messages.saw("Unknown input file\"" + folder + "/gone.txt\"."));
    // The reset merely shows the box; FillFile is what turns the missing report into an exception,
    // and it must still release the run flag, or later runs would be refused.
    EXPECT_THROW(interp.FillFile(), ReportIoError);
    EXPECT_FALSE(ctx.runUnderWay);
}

TEST_F(ReportRunTest, AReadErrorEndsTheRunWithAnInputOutputErrorAndPrintsNothing) {
    // /proc/self/mem opens but fails on read.
    std::filesystem::create_symlink("/proc/self/mem", folder + "/unreadable.txt");
    interp.reportFileName = folder + "/unreadable.txt";
    EXPECT_THROW(interp.FillFile(), ReportIoError);
    EXPECT_EQ(pages, nullptr);  // no page was begun
    EXPECT_FALSE(ctx.runUnderWay);

    // The message file, by LANG= and at the reset.
    EXPECT_THROW(run("<LANG=unreadable.txt>never drawn"), ReportIoError);
    EXPECT_EQ(pages, nullptr);
    std::filesystem::create_symlink("/proc/self/mem", folder + "/Lumeck.lng");
    EXPECT_THROW(run("never drawn"), ReportIoError);
    EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(previewsShown, 0);
}

TEST_F(ReportRunTest, ResetRestoresTheDefaultsARunChanged) {
    // Each tag here moves a setting away from its default, so the checks below would notice one
    // that the reset leaves behind.
    run("<PREVIEW=PDF><SILENT=TRUE><TOOLBAR=!MAIL><ALIGN=BASE><UNITS=MM><COLOR><PAGES=2>"
        "<EXCEL></OUTLOOK><LOCKTOOLBARS><SEARCH=NO><PRINTDIALOG=NO><COLLATE=FALSE>x");
    interp.resetInterpreter();
    EXPECT_EQ(interp.output.pageList, "");
    EXPECT_FALSE(interp.pdf.pdfView);
    EXPECT_FALSE(interp.output.silentMode);
    EXPECT_TRUE(interp.output.printWanted);
    EXPECT_TRUE(interp.output.windowWanted);
    EXPECT_TRUE(interp.output.collateOn);
    EXPECT_TRUE(interp.output.printDialogAllowed);
    EXPECT_FALSE(interp.output.colorWanted);
    EXPECT_TRUE(interp.previewOptions.showMail);
    EXPECT_FALSE(interp.previewOptions.lockToolbars);
    EXPECT_EQ(interp.position.textAlign, TextAlign::Top);
    EXPECT_EQ(interp.geometry.unitsMode, LengthUnit::Inches);
    EXPECT_FALSE(interp.ruler.excelOn);
    // The slash form </OUTLOOK> switched this off; its default is on.
    EXPECT_TRUE(interp.mail.outlookChannel);
    EXPECT_TRUE(interp.text.searchEnabled);
    EXPECT_EQ(interp.output.pageCounter, 1);
    EXPECT_EQ(interp.printStatus, 3);
    EXPECT_FALSE(interp.runAbandoned);
    EXPECT_EQ(interp.html.title, "Morvane");
    EXPECT_EQ(interp.pdf.pdfFontMode, "TT");
    EXPECT_EQ(interp.exportBatch.exportFormat, ExportFormat::TrueColor);
    EXPECT_EQ(interp.previewOptions.windowState, "F");
    EXPECT_EQ(interp.output.totalPages, 1);
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 1);
    interp.endRun();
}

TEST_F(ReportRunTest, ResetCollatesThePagePrinterAgain) {
    // A run that printed uncollated leaves the page printer so; the next
    // run starts collated.
    run("x");
    // The page document outlives the run, which is why its collate and duplex settings could reach
    // the next report at all.
    ASSERT_NE(interp.pageDocument, nullptr);
    interp.pageDocument->SetCollate(false);
    interp.pageDocument->Duplex = duplexModeOf("LONG");
    interp.resetInterpreter();
    EXPECT_TRUE(interp.pageDocument->GetCollate());
    EXPECT_EQ(interp.pageDocument->Duplex, DuplexMode::None);
    interp.endRun();
}

TEST_F(ReportRunTest, ForcePreviewSurvivesTheResetAndSwitchesThePreviewOn) {
    interp.forcePreview = true;
    // Forcing the preview is applied by the reset, before the tags of the report are read, so
    // PRINT=DIRECT comes later and can still win.
    run("<PRINT=DIRECT>x");  // the report itself may still ask for direct printing
    EXPECT_TRUE(interp.forcePreview);
    interp.resetInterpreter();
    EXPECT_TRUE(interp.output.previewWanted);
    EXPECT_FALSE(interp.output.directPrinting);
    interp.endRun();
}

TEST_F(ReportRunTest, PaperBinsAreCarriedForwardToPagesWithoutOne) {
    // Only page 3 holds a probe, so only it gets a bin. Pages 4 and 5 take over its 7, while pages
    // 1 and 2 keep 0 because bins are never carried backwards.
    onProbe = [](Interpreter& i, const std::string&) { i.ctx.pagePrnt.PageBins.set(i.output.pageCounter, 7); };
    run("1\f2\f<Q>3\f4\f5");
    std::vector<int> bins;
    for (int p = 1; p <= 5; ++p) bins.push_back(ctx.pagePrnt.PageBins[p]);
    EXPECT_EQ(bins, (std::vector<int>{0, 0, 7, 7, 7}));
}

TEST_F(ReportRunTest, CrashReportListsTheRunsFilesAndDataLines) {
    const std::string opt = write("Lumeck.opt", "<DEBUG=1>\n");
    std::vector<std::string> files, data;
    std::string prepared;
    // The lists must be read from inside the run, since endRun frees them.
    onProbe = [&](Interpreter& i, const std::string&) {
        files = i.crashFiles();
        data = i.crashData();
        prepared = crash::reportText("test");
    };
    // Both lines are too long, but the expected data holds one warning only, for the first of them
    // with its 2500 bytes.
    run(std::string(2500, 'a') + "\n" + std::string(3000, 'b') + "\n<Q>");
    const std::string report = folder + "/report.txt";
    EXPECT_EQ(files, (std::vector<std::string>{report, opt}));
    EXPECT_EQ(data, (std::vector<std::string>{"Version=9.39g", "#Pages=1", "FileName=" + report,
                                              "OptionsFile=" + opt, "WARNING=Line too long (2500 bytes)"}));
    EXPECT_EQ(prepared, "Lumeck crash report\nReason: test\n[Files]\n" + report + "\n" + opt +
                            "\n[Data]\nVersion=9.39g\n#Pages=1\nFileName=" + report + "\nOptionsFile=" + opt +
                            "\nWARNING=Line too long (2500 bytes)\n");
    EXPECT_TRUE(interp.crashData().empty());  // freed by the end of the run
    EXPECT_EQ(crash::reportText("x"), "Lumeck crash report\nReason: x\n[Files]\n[Data]\n");
}

TEST_F(ReportRunTest, EndRunRunsWhenTheRunEndsByAnException) {
    write("names.tsv", "NAME\nSmith\n");
    write("Lumeck.ign", "IGNORED*\n");
    onProbe = [](Interpreter&, const std::string& tag) {
        if (tag == "QTHROW") throw std::runtime_error("drawing failed");
    };
    // Before it throws, the report opens the data file and sets an anchor, so there is state for
    // the clean-up to release.
    interp.reportFileName = write("report.txt", "<MERGE-INPUT=names.tsv>[@A]{NAME}<QTHROW>never");
    EXPECT_THROW(interp.FillFile(), std::runtime_error);
    EXPECT_FALSE(ctx.runUnderWay);
    EXPECT_FALSE(interp.merge.on);
    EXPECT_TRUE(interp.anchors.empty());
    EXPECT_TRUE(interp.crashData().empty());
    EXPECT_FALSE(interp.hasIgnoreMasks());
    const std::string index = interp.searchIndex.path();
    // Either no index was ever made or its file has been deleted; a file left on the disk is the
    // failure looked for here.
    EXPECT_TRUE(index.empty() || !std::filesystem::exists(index));

    // The next run of the same process starts clean.
    onProbe = nullptr;
    probes.clear();
    run("<Q>{NAME}");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(pages->textOf(1), "{NAME}");
}

TEST_F(ReportRunTest, TheCrashReportOfARunEndedByAnErrorNamesItsFilesAndDataLines) {
    std::filesystem::create_symlink("/proc/self/mem", folder + "/mem.tsv");
    const std::string report = write("report.txt", "<MERGE-INPUT=mem.tsv>x");
    interp.reportFileName = report;
    EXPECT_THROW(interp.FillFile(), ReportIoError);
    EXPECT_TRUE(interp.crashData().empty());  // the run's own lists are freed
    // The crash reporter still has the lists of the failed run after the interpreter has freed its
    // own, so a report written later can name the files involved. A run that ends normally leaves
    // them empty, as the last check shows.
    EXPECT_EQ(crash::reportText("x"), "Lumeck crash report\nReason: x\n[Files]\n" + report +
                                          "\n[Data]\nVersion=9.39g\n#Pages=1\nFileName=" + report + "\n");
    run("y");  // the next run's report is its own
    EXPECT_EQ(crash::reportText("x"), "Lumeck crash report\nReason: x\n[Files]\n[Data]\n");
}

TEST_F(ReportRunTest, ADirectPrintJobIsAbortedWhenTheRunEndsByAnException) {
    interp.targetFactory = nullptr;  // the real direct-printing target
    onProbe = [](Interpreter&, const std::string& tag) {
        if (tag == "QTHROW") throw std::runtime_error("drawing failed");
    };
    // The throw comes on page 2, when the print job is already under way, so the job has to be
    // aborted and not just left open.
    interp.reportFileName = write("report.txt", "<PRINT=DIRECT>page 1\fpage 2<QTHROW>");
    EXPECT_THROW(interp.FillFile(), std::runtime_error);
    std::ifstream ticket(folder + "/out/0001.ticket");
    std::string all((std::istreambuf_iterator<char>(ticket)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("aborted=yes"), std::string::npos) << all;
    EXPECT_FALSE(printer().printing());

    onProbe = nullptr;
    run("<PRINT=DIRECT>next run");  // the printer object is free again
    // Tickets are numbered by job: the aborted one keeps 0001 and the new run gets 0002.
    std::ifstream next(folder + "/out/0002.ticket");
    std::string second((std::istreambuf_iterator<char>(next)), std::istreambuf_iterator<char>());
    EXPECT_NE(second.find("pages=1"), std::string::npos) << second;
}

TEST_F(ReportRunTest, ASecondRunWhileOneIsUnderWayIsRefused) {
    // Both interpreters share ctx and with it runUnderWay, so a run of one blocks the other.
    Interpreter other(ctx);  // a second form of the same program
    other.targetFactory = interp.targetFactory;
    int refused = 0;
    onProbe = [&](Interpreter& i, const std::string&) {
        // The second interpreter gets a report that exists, so that a missing file cannot be the
        // reason it throws.
        other.reportFileName = i.reportFileName;
        try {
            other.FillFile();
        } catch (const ReportRunError&) {
            ++refused;
        }
        try {
            // The running interpreter may not be entered again either. Both exceptions are caught
            // here, as they would otherwise leave the probe and end the outer run.
            i.FillFile();
        } catch (const ReportRunError&) {
            ++refused;
        }
    };
    run("<Q>first run goes on");
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(pages->textOf(1), "first run goes on");
    EXPECT_FALSE(ctx.runUnderWay);
    onProbe = nullptr;
    EXPECT_NO_THROW(other.FillFile());  // once the first run has ended
}

TEST_F(ReportRunTest, PrinterNamingNoPrinterAbandonsTheRunAtThatTag) {
    // The text before the tag stays on the page, but the rest of its line and the next line are
    // dropped, and no preview follows.
    run("before<PRINTER=No Such Printer>after<Q>\nnext line");
    EXPECT_TRUE(interp.runAbandoned);
    EXPECT_TRUE(probes.empty());
    EXPECT_EQ(pages->textOf(1), "before");
    EXPECT_EQ(previewsShown, 0);
    EXPECT_FALSE(ctx.runUnderWay);
}

TEST_F(ReportRunTest, AnOptionTagThatAbandonsStopsTheRunAfterTheReportsFirstTag) {
    write("Lumeck.opt", "<PRINTER=No Such Printer>\n");
    // The flag set by the options file is acted on only after a tag of the report has been
    // handled. So the text and the Q tag still come through, and "after" does not.
    run("text first<Q>after");
    EXPECT_TRUE(interp.runAbandoned);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(pages->textOf(1), "text first");

    probes.clear();
    run("no tag\nat all");  // read to its end as usual
    EXPECT_TRUE(interp.runAbandoned);
    EXPECT_EQ(pages->textOf(1), "no tagat all");
}

TEST(RenderProgressShow, OnlyLongReportsOutsideSilentModeAndOnlyOnce) {
    EXPECT_FALSE(renderProgressShouldShow(9, false, false));
    // Ten pages is the smallest count that shows the window; silent mode or an earlier show
    // suppresses it.
    EXPECT_TRUE(renderProgressShouldShow(10, false, false));
    EXPECT_FALSE(renderProgressShouldShow(10, true, false));
    EXPECT_FALSE(renderProgressShouldShow(10, false, true));
    EXPECT_FALSE(renderProgressShouldShow(0, false, false));
}

// A progress window that remembers when it was shown.
class ShownProgress : public RunProgress {
public:
    // Keeps references only, so the interpreter and the counter must outlive this object.
    explicit ShownProgress(Interpreter& i, int& shownAt) : interp_(i), shownAt_(shownAt) {}
    void show() override {
        visible_ = true;
        // Page counters start at 1, which leaves 0 free to mean not shown yet. Only the first show
        // is recorded.
        if (shownAt_ == 0) shownAt_ = interp_.output.pageCounter;
    }
    bool isVisible() const override { return visible_; }
    void setPage(int) override {}
    void processMessages() override {}

private:
    Interpreter& interp_;
    int& shownAt_;
    bool visible_ = false;
};

TEST_F(ReportRunTest, ProgressWindowShowsAtTheFirstFormFeedOfReportsAboveNinePages) {
    struct Case {
        int pages;
        const char* options;
        int shownAt;  // page counter when shown, 0 = never
    };
    // The expected 1 means that the window comes up while the first form feed is handled, before
    // the counter moves on to page 2.
    const Case cases[] = {{10, "", 1}, {9, "", 0}, {10, "<SILENT=TRUE>\n", 0}, {30, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        // Written for every case, even when empty, so that SILENT=TRUE from the third case does
        // not carry over to the fourth.
        write("Lumeck.opt", c.options);
        int shownAt = 0;
        RunProgressSetup seen;
        interp.progressFactory = [&](const RunProgressSetup& setup) -> std::unique_ptr<RunProgress> {
            seen = setup;
            return std::make_unique<ShownProgress>(interp, shownAt);
        };
        std::string report = "page 1";
        // Gives c.pages pages with one form feed fewer: ten pages hold nine.
        for (int p = 2; p <= c.pages; ++p) report += "\fpage " + std::to_string(p);
        run(report);
        EXPECT_EQ(shownAt, c.shownAt);
        EXPECT_EQ(seen.caption, "Morvane version 9.39g - Rendering...");
        // The total is already known when the window is created, before the pages are drawn.
        EXPECT_EQ(seen.totalPages, c.pages);
        EXPECT_EQ(seen.page, 1);
        EXPECT_EQ(interp.progress, nullptr);  // freed by the end of the run
    }
}

TEST_F(ReportRunTest, ProgressWindowSaysDirectPrinting) {
    write("Lumeck.opt", "<PRINT=DIRECT>\n");
    RunProgressSetup seen;
    interp.progressFactory = [&](const RunProgressSetup& setup) -> std::unique_ptr<RunProgress> {
        seen = setup;
        // A factory may decline to make a window; the run then goes on without one.
        return nullptr;
    };
    run("x");
    EXPECT_EQ(seen.info1, "Direct printing...");
}

TEST_F(ReportRunTest, TheRunLeavesThePrinterItUsedAndANewSearchIndexEachRun) {
    interp.reportFileName = write("report.txt", "x");
    interp.resetInterpreter();
    const std::string first = interp.searchIndex.path();
    EXPECT_TRUE(std::filesystem::exists(first));
    // rfind with position 0 can match at the start only, so this checks that the file name begins
    // with the prefix.
    EXPECT_NE(std::filesystem::path(first).filename().string().rfind("~lP", 0), std::string::npos);
    interp.resetInterpreter();
    EXPECT_FALSE(std::filesystem::exists(first));  // the previous run's file is deleted
    EXPECT_NE(interp.searchIndex.path(), first);
    interp.endRun();
    EXPECT_EQ(interp.lastPrinterName, "Test Printer");
}

TEST_F(ReportRunTest, NoPrinterAtAllIsSaidAndTheRunGoesOn) {
    write("none.ini", "");
    ::setenv("LUMECK_PRINTERS", (folder + "/none.ini").c_str(), 1);
    setPrinterSystem(nullptr);
    run("<Q>still drawn");
    EXPECT_TRUE(messages.saw("You don't have any printer, abort."));
    // In spite of the word abort the report is still drawn to its end; the wish to stop is only
    // noted in this flag.
    EXPECT_TRUE(interp.terminateRequested);
    EXPECT_EQ(probes.size(), 1u);
}

}  // namespace
}  // namespace lumeck::testing
