// Jobs on a virtual printer: the PDF and the ticket they leave behind.
#include "printer_fixture.h"

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace lumeck;
using lumeck::testing::readText;
using lumeck::testing::runProgram;
using lumeck::testing::writeText;

namespace {

// The output folder is relative to the folder of the INI file, so jobs land in "out" below the
// temporary folder. The offsets are in dots at 600 dpi.
const char* kOffice =
    "[Office]\n"
    "dpi = 600\n"
    "paper = A4\n"
    "offset = 100,120\n"
    "bins = Upper=1,Lower=2\n"
    "duplex = yes\n"
    "copies = yes\n"
    "output = out\n";

struct PageSize {
    double width, height;  // points
};

// Page sizes as pdfinfo reads them.
std::vector<PageSize> pageSizes(const std::string& pdf) {
    // Without a page range pdfinfo gives only the first page's size. If the program fails, the
    // text is "<failed>", nothing matches and the empty result fails the size checks of the
    // callers.
    const std::string info =
        runProgram("pdfinfo", {"-f", "1", "-l", "9999", QString::fromStdString(pdf)});
    std::vector<PageSize> sizes;
    std::regex line(R"(Page\s+\d+ size:\s+([0-9.]+) x ([0-9.]+) pts)");
    // The matches point into the text in info, so it has to stay alive and unchanged during the
    // loop. A default-made iterator marks the end.
    for (auto it = std::sregex_iterator(info.begin(), info.end(), line); it != std::sregex_iterator(); ++it)
        sizes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return sizes;
}

}  // namespace

class VirtualJob : public lumeck::testing::VirtualPrintersTest {
protected:
    std::string out() const { return folder() + "/out"; }
};

// Follows a whole job: settings changed while page one is open count from the next newPage, and
// raw data is noted under the page it was sent on, whether it came before or after the drawing.
TEST_F(VirtualJob, TwoPagesWithOrientationBinAndRawDataReachTicketAndPdf) {
    install(kOffice);
    Printer& p = printer();
    p.title = "Quarterly report";
    p.beginDoc();
    EXPECT_TRUE(p.printing());
    EXPECT_EQ(p.pageNumber(), 1);
    p.passThrough("ABC");
    p.canvas().textOut(0, 0, "Page one");
    // Page one is already open, so it stays portrait with bin 0. Both changes show up first in the
    // ticket line of page 2.
    p.setOrientation(1);
    p.deviceMode().defaultSource = 2;
    p.deviceMode().fields |= dm::DefaultSource;
    p.applyDeviceMode();
    p.newPage();
    EXPECT_EQ(p.pageNumber(), 2);
    p.canvas().textOut(0, 0, "Page two");
    // The length is given because the data holds a zero byte; without it the string would end
    // after the line break.
    p.passThrough(std::string("\r\n\0\xFF", 4));
    p.endDoc();
    EXPECT_FALSE(p.printing());
    EXPECT_FALSE(p.aborted());

    // Raw bytes are written as pairs of hex digits, so "ABC" becomes 414243 and the zero byte and
    // line break cannot disturb the ticket's lines.
    EXPECT_EQ(readText(out() + "/0001.ticket"),
              "printer=Office\n"
              "title=Quarterly report\n"
              "copies=1\n"
              "collate=no\n"
              "duplex=none\n"
              "pages=2\n"
              "page=1 orientation=portrait bin=0 paper=A4\n"
              "raw=1 414243\n"
              "page=2 orientation=landscape bin=2 paper=A4\n"
              "raw=2 0D0A00FF\n");
    std::vector<PageSize> sizes = pageSizes(out() + "/0001.pdf");
    ASSERT_EQ(sizes.size(), 2u);
    // A4 in points: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9. The second page has them
    // exchanged.
    EXPECT_NEAR(sizes[0].width, 595.3, 0.3);
    EXPECT_NEAR(sizes[0].height, 841.9, 0.3);
    EXPECT_NEAR(sizes[1].width, 841.9, 0.3);
    EXPECT_NEAR(sizes[1].height, 595.3, 0.3);
    const std::string text = runProgram("pdftotext", {QString::fromStdString(out() + "/0001.pdf"), "-"});
    EXPECT_NE(text.find("Page one"), std::string::npos) << text;
    EXPECT_NE(text.find("Page two"), std::string::npos) << text;
}

TEST_F(VirtualJob, HeaderTakesTheDeviceModeAtTheStartOfTheJob) {
    install(kOffice);
    Printer& p = printer();
    struct Case {
        int copies, collate, duplex;
        const char* header;
    } cases[] = {
        {3, 1, dm::DuplexVertical, "copies=3\ncollate=yes\nduplex=long\n"},
        {1, 0, dm::DuplexHorizontal, "copies=1\ncollate=no\nduplex=short\n"},
        {2, 0, dm::DuplexSimplex, "copies=2\ncollate=no\nduplex=none\n"},
    };
    int job = 0;
    for (const Case& c : cases) {
        // Clears what the round before left behind, above all its 9 copies.
        p.resetDeviceMode();
        p.setCopies(c.copies);
        p.deviceMode().collate = std::int16_t(c.collate);
        p.deviceMode().duplex = std::int16_t(c.duplex);
        p.deviceMode().fields |= dm::Collate | dm::Duplex;
        p.applyDeviceMode();
        p.title = "";
        p.beginDoc();
        // The header values are fixed by beginDoc, unlike orientation and bin, which are taken
        // anew for each page.
        p.setCopies(9);  // later changes do not reach the header
        p.endDoc();
        char name[16];
        std::snprintf(name, sizeof name, "/%04d.ticket", ++job);
        EXPECT_EQ(readText(out() + name),
                  std::string("printer=Office\ntitle=\n") + c.header +
                      "pages=1\npage=1 orientation=portrait bin=0 paper=A4\n");
    }
}

// The ticket has one entry per line, so a line break in the title would start a false entry.
// Carriage return and line feed each become a blank, which gives two blanks here. Pages without
// drawing still count in both files.
TEST_F(VirtualJob, BlankPagesCountAndTitleStaysOnOneLine) {
    install(kOffice);
    Printer& p = printer();
    p.title = "two\r\nlines";
    p.beginDoc();
    p.newPage();
    p.newPage();
    p.endDoc();
    const std::string ticket = readText(out() + "/0001.ticket");
    EXPECT_NE(ticket.find("title=two  lines\n"), std::string::npos) << ticket;
    EXPECT_NE(ticket.find("pages=3\n"), std::string::npos) << ticket;
    EXPECT_NE(ticket.find("page=3 orientation=portrait"), std::string::npos) << ticket;
    EXPECT_EQ(pageSizes(out() + "/0001.pdf").size(), 3u);
}

// Text is converted at both borders: the INI file to Windows-1252 when read, names and titles to
// UTF-8 when the ticket is written. The byte FC becomes C3 BC, and 80, the euro sign, becomes E2
// 82 AC.
TEST_F(VirtualJob, NamesAreEngineBytesAndTheTicketIsUtf8) {
    // The INI file is UTF-8; inside the engine the name is Windows-1252.
    VirtualPrinterSystem& system = install("[B\xC3\xBCro]\noutput = out\n[Other]\ndefault = yes\n");
    ASSERT_TRUE(printer().selectPrinter("B\xFCro"));
    printer().title = "Caf\xE9 \x80";
    printer().beginDoc();
    printer().endDoc();
    const std::string ticket = readText(out() + "/0001.ticket");
    EXPECT_EQ(ticket.substr(0, ticket.find("copies=")),
              "printer=B\xC3\xBCro\ntitle=Caf\xC3\xA9 \xE2\x82\xAC\n");
    ASSERT_TRUE(system.setDefaultPrinter("B\xFC" "ro"));
    // The rewritten file keeps its UTF-8 spelling although the name was passed in Windows-1252,
    // and the default line has moved from the other section.
    EXPECT_EQ(readText(iniPath), "[B\xC3\xBCro]\noutput = out\ndefault = yes\n[Other]\n");
    // A file in Windows-1252 is read as it is.
    install("[B\xFCro]\n");
    // A lone FC byte is not valid UTF-8, so the name reaches the engine unchanged.
    EXPECT_EQ(printer().name(), "B\xFCro");
}

TEST_F(VirtualJob, JobsTakeTheNextFreeNumber) {
    install(kOffice);
    Printer& p = printer();
    // An empty job is enough to use up a number.
    auto job = [&]() {
        p.beginDoc();
        p.endDoc();
    };
    job();
    job();
    job();
    for (const char* n : {"0001", "0002", "0003"}) {
        EXPECT_TRUE(std::filesystem::exists(out() + "/" + n + ".pdf")) << n;
        EXPECT_TRUE(std::filesystem::exists(out() + "/" + n + ".ticket")) << n;
    }
    // A number is taken by either file of a job.
    std::filesystem::remove(out() + "/0002.pdf");
    // After the removals only 0002.ticket and 0003.pdf are left. The next job fills the gap at
    // 0001. The one after it finds 0002 and 0003 each held by one remaining file and goes on to
    // 0004.
    std::filesystem::remove(out() + "/0003.ticket");
    std::filesystem::remove(out() + "/0001.pdf");
    std::filesystem::remove(out() + "/0001.ticket");
    job();
    EXPECT_TRUE(std::filesystem::exists(out() + "/0001.ticket"));
    job();
    EXPECT_TRUE(std::filesystem::exists(out() + "/0004.ticket"));
}

TEST_F(VirtualJob, FilesAppearOnlyWhenTheJobIsComplete) {
    install(kOffice);
    Printer& p = printer();
    // Names that start with a dot are left out, so this lists what a user or a watching program
    // would see. The output folder must exist, or the iterator throws; beginDoc creates it.
    auto visible = [&]() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(out()))
            if (e.path().filename().string().front() != '.') names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    p.beginDoc();
    p.canvas().textOut(0, 0, "Still printing");
    EXPECT_EQ(visible(), std::vector<std::string>{});
    // A second job meanwhile takes the next number and shows up first.
    auto other = printerSystem().printers()[0]->startJob("Other", p.deviceMode());
    other->beginPage(p.deviceMode());
    other->end();
    EXPECT_EQ(visible(), (std::vector<std::string>{"0002.pdf", "0002.ticket"}));
    p.endDoc();
    EXPECT_EQ(visible(), (std::vector<std::string>{"0001.pdf", "0001.ticket", "0002.pdf", "0002.ticket"}));
    // This count includes the hidden names: two files for each of the two jobs and no temporary
    // ones left over.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out()), std::filesystem::directory_iterator()), 4);
    EXPECT_NE(runProgram("pdftotext", {QString::fromStdString(out() + "/0001.pdf"), "-"}).find("Still printing"),
              std::string::npos);
}

// Aborting on a virtual printer does not discard the job. Both files are still written with the
// pages begun so far, and the ticket's last line marks it as aborted.
TEST_F(VirtualJob, AbortedJobKeepsItsPagesAndSaysSo) {
    install(kOffice);
    Printer& p = printer();
    p.title = "Cancelled";
    p.beginDoc();
    p.passThrough("X");
    p.newPage();
    p.abort();
    EXPECT_FALSE(p.printing());
    EXPECT_TRUE(p.aborted());
    EXPECT_EQ(readText(out() + "/0001.ticket"),
              "printer=Office\ntitle=Cancelled\ncopies=1\ncollate=no\nduplex=none\npages=2\n"
              "page=1 orientation=portrait bin=0 paper=A4\n"
              "raw=1 58\n"
              "page=2 orientation=portrait bin=0 paper=A4\n"
              "aborted=yes\n");
    EXPECT_EQ(pageSizes(out() + "/0001.pdf").size(), 2u);
    // The next job starts afresh.
    p.beginDoc();
    // The aborted state belongs to the last job and is cleared by the next beginDoc, so it has to
    // be read before that.
    EXPECT_FALSE(p.aborted());
    p.endDoc();
    EXPECT_EQ(readText(out() + "/0002.ticket").find("aborted"), std::string::npos);
}

TEST_F(VirtualJob, ReplacingThePrinterSystemAbortsTheRunningJob) {
    install(kOffice);
    printer().beginDoc();
    // The running job belongs to a printer of the system being replaced, so it has to be ended
    // first. The ticket shows that it was completed as an aborted job, and the printer object no
    // longer counts as printing.
    setPrinterSystem(nullptr);
    EXPECT_FALSE(printer().printing());
    const std::string ticket = readText(out() + "/0001.ticket");
    EXPECT_NE(ticket.find("aborted=yes\n"), std::string::npos) << ticket;
}

// Drawing at 0, 0 lands at the printer's offset and not at the edge of the sheet.
TEST_F(VirtualJob, CanvasOriginIsThePrintableCorner) {
    install(kOffice);
    Printer& p = printer();
    p.beginDoc();
    Canvas& c = p.canvas();
    EXPECT_EQ(c.dpiX(), 600);
    Font f;
    f.height = 100;
    c.setFont(f);
    c.textOut(0, 0, "Corner");
    p.endDoc();
    // The word starts 100 dots (12 pt) from the left edge, 120 dots
    // (14.4 pt) from the top.
    const std::string box = runProgram("pdftotext", {"-bbox", QString::fromStdString(out() + "/0001.pdf"), "-"});
    std::smatch m;
    // The raw string needs its own delimiter, because the pattern itself contains a closing
    // bracket followed by a quote, which would end a plain one.
    ASSERT_TRUE(std::regex_search(box, m, std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Corner<)re")))
        << box;
    EXPECT_NEAR(std::stod(m[1]), 12.0, 1.0);
    EXPECT_NEAR(std::stod(m[2]), 14.4, 3.0);
}

TEST_F(VirtualJob, UnwritableOutputFolderIsAPrinterError) {
    // A file takes the place of the parent folder, so the output folder cannot be created,
    // whatever rights the user has.
    writeText(folder() + "/blocker", "a file where the folder should be");
    install("[P]\noutput = blocker/out\n");
    EXPECT_THROW(printer().beginDoc(), PrinterError);
    // The exception must leave no half-started job behind.
    EXPECT_FALSE(printer().printing());
}
