// The tags that set what the end of the run and the preview act on: the
// status text, the fax request, the mail request and its MAIL settings.
#include "core_run_fixture.h"

namespace lumeck::testing {
namespace {

using RequestTags = ReportRunTest;

TEST_F(RequestTags, StatusTextIsTheTagsSecondFieldAsWritten) {
    const struct {
        const char* report;
        // The value ends at a second "=", so "<STATUS=a=b>" leaves "a". MAILSUBJECT, below, keeps
        // such a sign.
        const char* status;
    } cases[] = {{"<STATUS=Total: 12>", "Total: 12"}, {"<STATUS=a=b>", "a"}, {"<status=MiXed Case>", "MiXed Case"},
                 {"<STATUS=>", ""}};
    for (const auto& c : cases) {
        run(c.report);
        EXPECT_EQ(interp.previewOptions.statusText, c.status) << c.report;
        EXPECT_EQ(pages->textOf(1), "") << c.report;
    }
}

TEST_F(RequestTags, SendFaxAsksForTheFaxNowOrFromThePreview) {
    const struct {
        const char* report;
        const char* mode;
        bool window;
    } cases[] = {
        {"<SENDFAX=I,NOPREVIEW>", "I", false}, {"<SENDFAX=i,nopreview>", "I", false},
        {"<SENDFAX=i>", "I", true},            {"<SENDFAX=I,NOPREVIEW,X>", "I", true},
        {"<SENDFAX=I,PREVIEW>", "I", true},    {"<SENDFAX>", "P", true},
        {"<SENDFAX=p>", "P", true},            {"<SENDFAX=X>", "", true},
        {"<SENDFAX=P=I>", "P", true},  // the text up to a second "="
    };
    for (const auto& c : cases) {
        run(c.report);
        EXPECT_EQ(interp.fax.mode, c.mode) << c.report;
        EXPECT_EQ(interp.output.windowWanted, c.window) << c.report;
        EXPECT_EQ(pages->textOf(1), "") << c.report;
    }
}

TEST_F(RequestTags, TheControlSendsNoFaxAndDrawsTheTag) {
    // With the control's capabilities the tag is refused, and a refused tag falls through to the
    // page as text.
    ctx.host = HostCapabilities::control();
    run("<SENDFAX=I>");
    EXPECT_EQ(interp.fax.mode, "");
    EXPECT_EQ(pages->textOf(1), "<SENDFAX=I>");
}

TEST_F(RequestTags, SendMailSendsAfterTheRunWithWhatItsItemsSay) {
    // An option keyword: it opens no output.
    EXPECT_TRUE(interp.doTag("SENDMAIL=PDF"));
    EXPECT_FALSE(interp.output.outputOpen);
    interp.endRun();

    const struct {
        const char* report;
        // The third case starts with the same two items as the second, in lower case, but the
        // items behind them undo both choices: Report is attached and no dialog is shown.
        AttachKind attach;
        bool dialog;
    } cases[] = {
        {"<SENDMAIL>", AttachKind::Report, false},
        {"<SENDMAIL=PDF,DIALOG>", AttachKind::Pdf, true},
        {"<sendmail=pdf,dialog,lumeck,no-dialog,other>", AttachKind::Report, false},
    };
    for (const auto& c : cases) {
        run(c.report);
        EXPECT_TRUE(interp.mail.sendAfterRun) << c.report;
        EXPECT_EQ(interp.mail.attachKind, c.attach) << c.report;
        EXPECT_EQ(interp.mail.showDialog, c.dialog) << c.report;
    }
    // A mail request must not leak from one report into the next: the earlier runs left
    // sendAfterRun set, and a run without the tag has to clear it.
    run("no mail");
    EXPECT_FALSE(interp.mail.sendAfterRun);
    EXPECT_EQ(interp.mail.attachKind, AttachKind::NotGiven);
}

TEST_F(RequestTags, MailTagsSetTheMailAndAttachmentsAddUp) {
    // Every MAIL word is accepted, a known one or not, and opens no output.
    for (const char* tag : {"MAILTO=a@example.com", "MAILFOO=1", "MAIL"}) {
        EXPECT_TRUE(interp.doTag(tag)) << tag;
        EXPECT_FALSE(interp.output.outputOpen) << tag;
    }
    interp.endRun();

    write("sub/a.txt", "attached");
    // The tab in MAILBODY stands for a line break.
    run("<MAILTO=Ann@Example.com><MAILSUBJECT=Sales = up><MAILBODY=Dear Ann,\tbest wishes>"
        "<MAILATTACH=sub\\a.txt><MAILATTACH=missing.txt><MAILATTACH=./sub/a.txt><MAILRECEIPT=yes>"
        "<MAILNOFILE><MAILPROFILE=Work><MAILSELFCLIENT=True><MAILNONE><MAILFOO=1><MAIL>");
    const MailRequest& mail = interp.mail;
    EXPECT_EQ(mail.recipients, "Ann@Example.com");
    EXPECT_EQ(mail.subject, "Sales = up");
    EXPECT_EQ(mail.body, "Dear Ann,\nbest wishes");
    // Each MAILATTACH appends a comma and a name, hence the leading comma. A file that exists is
    // stored with its full path, "\" and "./" resolved; a missing one stays as written, and a
    // duplicate is kept.
    EXPECT_EQ(mail.attachments, "," + folder + "/sub/a.txt,missing.txt," + folder + "/sub/a.txt");
    EXPECT_TRUE(mail.receipt);
    EXPECT_TRUE(mail.noFile);
    EXPECT_EQ(mail.profile, "Work");
    EXPECT_TRUE(mail.selfClient);
    EXPECT_TRUE(mail.mailNone);
    // MAIL settings alone send nothing; it takes a SENDMAIL tag to set this flag.
    EXPECT_FALSE(mail.sendAfterRun);
    EXPECT_EQ(pages->textOf(1), "");

    // The last value counts; a word other than TRUE or YES is no.
    run("<MAILRECEIPT=yes><MAILRECEIPT=no><MAILSELFCLIENT=1><MAILSUBJECT=" + std::string(10005, 's') + ">");
    EXPECT_FALSE(interp.mail.receipt);
    EXPECT_FALSE(interp.mail.selfClient);
    // The 10005 characters given are cut to 9999.
    EXPECT_EQ(interp.mail.subject.size(), 9999u);
    // Attachments add up within a run only; the three of the run before are gone.
    EXPECT_EQ(interp.mail.attachments, "");
}

}  // namespace
}  // namespace lumeck::testing
