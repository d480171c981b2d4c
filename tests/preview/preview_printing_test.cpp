// Printing from the preview window to a virtual printer: the print button
// with a scripted print dialog, the one-page button, and the run's print
// status they leave.
#include "preview_window_fixture.h"

#include "pageprinter/print_progress.h"
#include "report/printer_settings_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// What the person does in the print dialog: fills it in and answers.
using DialogPart = std::function<int(PrintDialogBox&)>;

int accept(PrintDialogBox&) { return QDialog::Accepted; }
int cancel(PrintDialogBox&) { return QDialog::Rejected; }
// The numbers are copied into the returned function, because print() calls it only once the dialog
// is up, after this call has ended.
DialogPart pagesFromTo(int from, int to) {
    return [=](PrintDialogBox& box) {
        box.pageNumbers->setChecked(true);
        box.fromBox->setValue(from);
        box.toBox->setValue(to);
        return int(QDialog::Accepted);
    };
}
int currentPage(PrintDialogBox& box) {
    box.selection->setChecked(true);
    return QDialog::Accepted;
}

// A print progress whose person presses Cancel at the first page.
class CancelAtOnce : public TPrintProgress {
public:
    // Holds a reference only, so the document must outlive this object.
    explicit CancelAtOnce(TPageDocument& pages) : pages_(pages) {}
    // The cancel comes from inside the running print, at its first progress step, so the print has
    // already begun when it is told to stop.
    void step(const PrintProgressStep&) override { pages_.CancelClick(); }
    void finish() override {}

private:
    TPageDocument& pages_;
};

class PreviewPrinting : public PreviewWindowTest {
protected:
    // Presses the print button; the dialog, when it shows, is answered by
    // part. How many dialogs showed.
    static int print(TForm2& w, const DialogPart& part) {
        // Counts each dialog the handler sees, not just print dialogs, so a result of 1 also
        // proves that no message box came along with the print dialog.
        int shown = 0;
        ScopedModalHandler handler([&](QDialog& dialog) {
            ++shown;
            auto* box = dynamic_cast<PrintDialogBox*>(&dialog);
            if (!box) return int(QDialog::Accepted);  // a message box
            return part(*box);
        });
        // The handler has to be in place before the click, since the dialog opens and is answered
        // while the click is being handled. The count is complete when click returns.
        click(w, w.printButton);
        return shown;
    }
    // The value of a "key=value" line of the ticket, or empty when the key is absent. The newline
    // in the search keeps a key from matching inside another one, so a key on the very first line
    // is not found. For "\npages=18\n" the match is at 0, the value starts at 0 + 5 + 2 = 7 and
    // ends before the newline at 9, giving "18".
    static std::string field(const std::string& ticket, const std::string& key) {
        const auto at = ticket.find("\n" + key + "=");
        if (at == std::string::npos) return {};
        const auto start = at + key.size() + 2;
        return ticket.substr(start, ticket.find('\n', start) - start);
    }
};

TEST_F(PreviewPrinting, TheStatusFollowsWhatThePrintButtonPrinted) {
    struct Case {
        const char* name;
        std::vector<DialogPart> prints;  // one press of the button each
        int status;
        std::vector<int> pages;          // pages of each job written
    };
    // Status 0 stands once every page was printed, 2 after a part only, 1 after a cancelled
    // dialog. The order matters: a later part or cancel does not take back a 0, while a part
    // printed after a cancel turns 1 into 2. The range 1 to 5 of five pages counts as all, though
    // it was entered as a range.
    const Case cases[] = {
        {"all pages", {accept}, 0, {5}},
        {"pages 2 to 5", {pagesFromTo(2, 5)}, 2, {4}},
        {"pages 1 to 5", {pagesFromTo(1, 5)}, 0, {5}},
        {"the current page", {currentPage}, 2, {1}},
        {"all, then 2 to 3", {accept, pagesFromTo(2, 3)}, 0, {5, 2}},
        {"cancelled", {cancel}, 1, {}},
        {"all, then cancelled", {accept, cancel}, 0, {5}},
        {"cancelled, then 2 to 3", {cancel, pagesFromTo(2, 3)}, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Jobs left by the case before would be counted by jobCount() and shift the ticket
        // numbers, so each case starts with no output folder.
        std::filesystem::remove_all(folder + "/out");
        EXPECT_TRUE(preview(pages(5, "<VIEWPAGE=3>"), [&](TForm2& w) {
            for (const DialogPart& part : c.prints) EXPECT_EQ(print(w, part), 1);
            EXPECT_EQ(interp.printStatus, c.status);
            EXPECT_EQ(w.Preview->GetPageNumber(), 3u);  // the page shown stays
            EXPECT_TRUE(w.isVisible());
        }));
        // Stops the test on a wrong count, as the loop below asks for a ticket of each expected
        // job. Tickets are numbered from 1, the table from 0.
        ASSERT_EQ(jobCount(), int(c.pages.size()));
        for (std::size_t job = 0; job < c.pages.size(); ++job)
            EXPECT_EQ(field(ticket(int(job) + 1), "pages"), std::to_string(c.pages[job])) << ticket(int(job) + 1);
    }
    // The current page printed is the one shown.
    std::filesystem::remove_all(folder + "/out");
    EXPECT_TRUE(preview(pages(5, "<VIEWPAGE=3>"), [&](TForm2& w) { print(w, currentPage); }));
    EXPECT_NE(pdfText().find("Page 3"), std::string::npos);
    EXPECT_EQ(pdfText().find("Page 2"), std::string::npos);
}

TEST_F(PreviewPrinting, TheDialogStartsFromTheRunAndItsChoicesReachThePrinter) {
    EXPECT_TRUE(preview(pages(5, "<X2><VIEWPAGE=2><COLLATE=FALSE>"), [&](TForm2& w) {
        print(w, [](PrintDialogBox& box) {
            // These checks run while the dialog is open and before anything is changed, so they
            // see what the run put there: two copies from X2, no collating, page 2 from VIEWPAGE.
            EXPECT_EQ(box.copiesBox->value(), 2);
            EXPECT_FALSE(box.collateBox->isChecked());
            EXPECT_TRUE(box.allPages->isChecked());
            EXPECT_EQ(box.fromBox->value(), 2);  // from the page shown
            EXPECT_EQ(box.toBox->value(), 5);
            EXPECT_EQ(box.fromBox->maximum(), 5);
            EXPECT_TRUE(box.pageNumbers->isEnabled());
            EXPECT_TRUE(box.selection->isEnabled());
            box.copiesBox->setValue(3);
            box.paperBox->setCurrentIndex(box.paperBox->findText("LETTER"));
            box.duplexBox->setCurrentIndex(box.duplexBox->findData(dm::DuplexVertical));
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(interp.printStatus, 0);
    }));
    const std::string t = ticket();
    // Three copies of five pages on both sides: each copy ends on a sheet
    // of its own, so six sides a copy.
    EXPECT_EQ(field(t, "pages"), "18");
    // Not touched in the dialog, so the report's COLLATE=FALSE has to come through by itself.
    EXPECT_EQ(field(t, "collate"), "no");
    EXPECT_EQ(field(t, "duplex"), "long") << t;
    EXPECT_NE(t.find("paper=LETTER"), std::string::npos) << t;
    EXPECT_EQ(t.find("paper=A4"), std::string::npos) << t;
}

TEST_F(PreviewPrinting, CopiesAlwaysKeepsTheReportsCount) {
    // The dialog starts at the report's 3 and the 7 typed there is dropped: one page three times
    // gives 3 pages, where 7 would show the dialog had won.
    EXPECT_TRUE(preview(pages(1, "<X3><COPIES=ALWAYS>"), [&](TForm2& w) {
        print(w, [](PrintDialogBox& box) {
            EXPECT_EQ(box.copiesBox->value(), 3);
            box.copiesBox->setValue(7);
            return int(QDialog::Accepted);
        });
    }));
    EXPECT_EQ(field(ticket(), "pages"), "3");
}

TEST_F(PreviewPrinting, NoDialogOrAReducedOnePrintsEveryPage) {
    EXPECT_TRUE(preview(pages(4, "<PRINTDIALOG=NO><VIEWPAGE=2>"), [&](TForm2& w) {
        // The answer given is cancel, so if a dialog did show, both the count and the status 0
        // below would fail.
        EXPECT_EQ(print(w, cancel), 0);
        EXPECT_EQ(interp.printStatus, 0);
    }));
    EXPECT_EQ(field(ticket(1), "pages"), "4");
    EXPECT_TRUE(preview(pages(4, "<PRINT=FULL><VIEWPAGE=2>"), [&](TForm2& w) {
        EXPECT_EQ(print(w, [](PrintDialogBox& box) {
                      EXPECT_FALSE(box.pageNumbers->isEnabled());
                      EXPECT_FALSE(box.selection->isEnabled());
                      return int(QDialog::Accepted);
                  }),
                  1);
        EXPECT_EQ(interp.printStatus, 0);
    }));
    // The output folder is not emptied between the two runs, so the second run's job is number 2.
    EXPECT_EQ(field(ticket(2), "pages"), "4");
}

TEST_F(PreviewPrinting, CloseOnPrintClosesAfterPrintingButNotAfterACancelledDialog) {
    EXPECT_TRUE(preview(pages(2, "<CLOSEONPRINT>"), [&](TForm2& w) {
        // Both prints go to the same window: the cancelled one must leave it open for the second,
        // and writes no job, hence the single job at the end.
        print(w, cancel);
        EXPECT_TRUE(w.isVisible());
        print(w, accept);
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_EQ(jobCount(), 1);
}

TEST_F(PreviewPrinting, PrintingCancelledByTheUserIsToldAndCounts) {
    MessageRecorder recorder;
    EXPECT_TRUE(preview(pages(3), [&](TForm2& w) {
        // Set before the print starts, and handed over to the document it will cancel.
        w.Preview->Document().SetPrintProgress(std::make_unique<CancelAtOnce>(w.Preview->Document()));
        print(w, accept);
        EXPECT_EQ(interp.printStatus, 1);
        EXPECT_TRUE(recorder.saw("You cancelled printing."));
        EXPECT_TRUE(w.isVisible());
    }));
}

TEST_F(PreviewPrinting, AFailedPrintIsShownAndChangesNothing) {
    // A plain file under the folder's name makes the first print fail. Removing it further down
    // lets the second print succeed in the same window.
    write("out", "a file where the printer's folder should be");
    MessageRecorder recorder;
    EXPECT_TRUE(preview(pages(2), [&](TForm2& w) {
        print(w, accept);
        EXPECT_EQ(interp.printStatus, 3);
        EXPECT_TRUE(w.isVisible());
        // Leaves the lambda when nothing was recorded, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(recorder.messages().empty());
        EXPECT_EQ(recorder.messages().back().caption, "Morvane");
        EXPECT_EQ(recorder.messages().back().icon, MsgIcon::Error);
        EXPECT_FALSE(w.Preview->GetPrinting());
        // The printer object is free again: the next print runs.
        std::filesystem::remove(folder + "/out");
        print(w, accept);
        EXPECT_EQ(interp.printStatus, 0);
    }));
    EXPECT_EQ(jobCount(), 1);
}

TEST_F(PreviewPrinting, OnePagePrintsTheShownPageWithoutADialog) {
    struct Case {
        int pages;
        int status;  // before
        int after;
    };
    // One page of three turns 3 into 2, while the only page of a report is the whole of it and
    // gives 0. A status of 1 stays 1 here, unlike with the print button, where a part printed
    // after a cancel gives 2.
    for (const Case& c : {Case{3, 3, 2}, Case{1, 3, 0}, Case{3, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, status " + std::to_string(c.status));
        std::filesystem::remove_all(folder + "/out");
        EXPECT_TRUE(preview(pages(c.pages, c.pages > 1 ? "<VIEWPAGE=2>" : ""), [&](TForm2& w) {
            // Set with the window already open, just before the press, so the button meets exactly
            // this status.
            interp.printStatus = c.status;
            int dialogs = 0;
            ScopedModalHandler handler([&](QDialog&) { return ++dialogs, int(QDialog::Accepted); });
            click(w, w.printOnePage);
            EXPECT_EQ(dialogs, 0);
            EXPECT_EQ(interp.printStatus, c.after);
        }));
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(field(ticket(), "pages"), "1");
        const std::string shown = c.pages > 1 ? "Page 2" : "Page 1";
        EXPECT_NE(pdfText().find(shown), std::string::npos) << pdfText();
        // With a single page, "Page 1" is the page shown and must be there, so its absence is
        // checked only for longer reports.
        if (c.pages > 1) {
            EXPECT_EQ(pdfText().find("Page 1"), std::string::npos);
        }
    }
}

TEST_F(PreviewPrinting, ButtonsFollowTheToolbarSwitches) {
    // A name with "!" takes its button away, and the print button, not named, stays. The fax
    // button is hidden without being named.
    EXPECT_TRUE(preview(pages(1, "<TOOLBAR=!PRINT1,!EXPORT,!MAIL,!HELP>"), [](TForm2& w) {
        EXPECT_TRUE(w.printButton->isVisible());
        EXPECT_FALSE(w.printOnePage->isVisible());
        EXPECT_FALSE(w.bExport->isVisible());
        EXPECT_FALSE(w.bMail->isVisible());
        EXPECT_FALSE(w.Info->isVisible());
        EXPECT_FALSE(w.bFax->isVisible());
    }));
    EXPECT_TRUE(preview(pages(1, "<TOOLBAR=!PRINT,PRINT1><LOCKTOOLBARS>"), [](TForm2& w) {
        EXPECT_FALSE(w.printButton->isVisible());
        EXPECT_FALSE(w.printOnePage->isVisible());  // only with the print button
        // The first run's !HELP does not carry over to this one.
        EXPECT_TRUE(w.Info->isVisible());
        for (QToolBar* bar : w.toolBars()) EXPECT_FALSE(bar->isMovable());
    }));
}

}  // namespace
