// PDF-MERGE= and PDF-SEGMENT=: the selected pages of every input, the run's
// own PDF ("%SELF%") among them, joined in order into the merge target, in
// process. PDF-MERGE=...,DIALOG merges the same way: there is no merge
// window to show.
#include "interpreter.h"
#include "output.h"
#include "pdf/pdf_finishing.h"
#include "pdf_document.h"
#include "platform/messages.h"

namespace lumeck {

void mergePdf(Interpreter& interp) {
    PdfSettings& pdf = interp.pdf;
    if (pdf.mergeTarget.empty() || pdf.mergeSegments.empty()) return;
    const std::optional<pdf::PdfSecurity> security = securityFor(pdf);
    // The run's own PDF opens with its owner password, else its user password.
    const std::string ownPassword = security ? (security->ownerPassword.empty() ? security->userPassword
                                                                                : security->ownerPassword)
                                             : std::string();
    std::vector<pdf::MergePart> parts;
    for (const TMergeSegment& segment : pdf.mergeSegments) {
        pdf::MergePart part;
        const bool self = segment.File == "%SELF%";
        part.file = self ? pdf.pdfOutputName : segment.File;
        part.selection = segment.Selection;
        if (self) part.password = ownPassword;
        parts.push_back(std::move(part));
    }
    try {
        pdf::mergePdfFiles(parts, pdf.mergeTarget, security);
    } catch (const std::exception& e) {
        showMessage(Interpreter::interpreterCaption(),
                    std::string(e.what()) + "\n\n\"" + pdf.mergeTarget + "\" is not written.", MsgIcon::Error);
    }
}

}  // namespace lumeck
