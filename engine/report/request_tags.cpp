// STATUS=, SENDFAX, SENDMAIL and the MAIL tags.
#include "request_tags.h"

#include "interpreter.h"
#include "report_file.h"
#include "run_hooks.h"
#include "util/strings.h"

#include <filesystem>
#include <string_view>

namespace lumeck {

namespace {

// The longest value a MAIL tag keeps.
constexpr std::size_t MaxMailValue = 9999;

// Letter case is ignored but the whole value must match: "Yes" is true, while "1", "Y" or an empty
// value counts as no.
bool isYes(const std::string& value) {
    const std::string v = asciiUpper(value);
    return v == "TRUE" || v == "YES";
}

// A file that MAILATTACH= names: its full path when it exists (folders
// separated by "/", a report's "\" among them), else the name as given.
std::string attachmentPath(const std::string& value) {
    const std::string path = portablePath(value);
    std::error_code ec;
    // With the error code passed in, a failed lookup throws nothing; a folder or a missing file
    // comes back as the name with its separators converted.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return path;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    // Folds "." and ".." by text alone, so "/data/x/../a.txt" becomes "/data/a.txt"; symbolic
    // links are not resolved.
    return ec ? path : full.lexically_normal().string();
}

}  // namespace

TagResult doTagStatus(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "STATUS=")) return TagResult::NotMine;
    interp.previewOptions.statusText = getField(2, tagText, '=');
    return TagResult::Accepted;
}

TagResult doTagSendFax(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "SENDFAX")) return TagResult::NotMine;
    // Tested before any state is touched, so a refused tag leaves the fax mode as it was.
    if (!interp.ctx.host.sendsFaxes) return TagResult::Refused;
    FaxRequest& fax = interp.fax;
    // A char each time: GCC 12 warns (-Wrestrict) on the one-letter literal.
    if (tagText.find('=') == std::string::npos) {
        fax.mode = 'P';
        return TagResult::Accepted;
    }
    const std::string value = asciiUpper(getField(2, tagText, '='));
    // Only the first letter decides the mode.
    if (startsStr(value, "I")) {
        fax.mode = 'I';
        // The window is only ever switched off here: a later SENDFAX=P changes the mode back but
        // does not bring the window back.
        if (fieldCount(value, ',') == 2 && getField(2, value, ',') == "NOPREVIEW") interp.output.windowWanted = false;
    } else if (startsStr(value, "P")) {
        fax.mode = 'P';
    }
    return TagResult::Accepted;
}

bool doSendMailTag(Interpreter& interp, const std::string&) {
    MailRequest& mail = interp.mail;
    // Each SENDMAIL starts again from the report as attachment, whereas showDialog keeps its
    // earlier setting unless an item names it.
    mail.attachKind = AttachKind::Report;
    mail.sendAfterRun = true;
    const std::string& value = interp.tagValue();
    // Items apply from left to right and the last one wins: "PDF,LUMECK" attaches the report.
    // Unknown items are skipped.
    for (int k = 1, n = fieldCount(value, ','); k <= n; ++k) {
        const std::string item = getField(k, value, ',');
        if (item == "PDF")
            mail.attachKind = AttachKind::Pdf;
        else if (item == "LUMECK")
            mail.attachKind = AttachKind::Report;
        else if (item == "DIALOG")
            mail.showDialog = true;
        else if (item == "NO-DIALOG")
            mail.showDialog = false;
    }
    return true;
}

bool doMailTag(Interpreter& interp, const std::string& tagText) {
    const std::size_t eq = tagText.find('=');
    const std::string key = asciiUpper(std::string_view(tagText).substr(0, eq));
    // Cut at the first "=" only, so "MAILSUBJECT=a=b" keeps "a=b", where STATUS= would keep just
    // "a".
    const std::string value = eq == std::string::npos ? std::string() : tagText.substr(eq + 1, MaxMailValue);
    // A repeated tag overwrites its field, except MAILATTACH, which appends: two files give
    // ",first,second", with a leading comma. MAILNOFILE and MAILNONE ignore their value, so
    // "MAILNOFILE=NO" still sets the flag.
    MailRequest& mail = interp.mail;
    if (key == "MAILTO")
        mail.recipients = value;
    else if (key == "MAILSUBJECT")
        mail.subject = value;
    else if (key == "MAILBODY")
        // A report line holds no line break; a TAB stands for one.
        mail.body = replaceAll(value, "\t", "\n");
    else if (key == "MAILATTACH")
        mail.attachments += "," + attachmentPath(value);
    else if (key == "MAILRECEIPT")
        mail.receipt = isYes(value);
    else if (key == "MAILNOFILE")
        mail.noFile = true;
    else if (key == "MAILPROFILE")
        mail.profile = value;
    else if (key == "MAILSELFCLIENT")
        mail.selfClient = isYes(value);
    else if (key == "MAILNONE")
        mail.mailNone = true;
    else
        return false;
    return true;
}

}  // namespace lumeck
