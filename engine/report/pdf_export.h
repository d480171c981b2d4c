// The PDF written from the recorded pages: one routine for the end of the
// run (a PDF-OUTPUT= name, PREVIEW=PDF, a PDF to mail or to merge) and for
// the export dialog's PDF button.
//
// Each recorded page is replayed at the printer's resolution over the
// report's background, shifted by PDF-LEFT= and PDF-TOP=, with the fill-in
// values of its fill-in areas drawn in, onto a page of the printer's paper
// (as the preview shows it). The page's PDF-INPUT form fields and the
// PDF-OUTLINE bookmarks of the page go with it. Every PDF-OUTPUT= segment
// starts a new file at its start page. The document information, the
// PDF-FONTS= word (EMBED, and any word but SYMBOL and BASE14, embeds
// subsets of the characters used), the fonts of PDF-EXCLUDE= (or "Arial"
// and "Courier New") left unembedded, the page mode, PDF/A, the passwords
// and permissions and PDF-BEFORE= / PDF-BACK= come from the settings.
#pragma once

#include "state.h"

#include <string>
#include <vector>

namespace lumeck {

class TPageDocument;

struct RecordedPdfRequest {
    // The PDF when the settings hold no PDF-OUTPUT= segment. A name without
    // "." gets ".pdf".
    std::string path;
    // The pages written (1-based); lastPage 0 is the last recorded page.
    // The export dialog's "Current page" gives the same page as both.
    int firstPage = 1;
    int lastPage = 0;
    // Open each finished file with the desktop's opener (PREVIEW=PDF).
    bool show = false;
};

// Writes the pages of `document` as PDF with the run's settings `pdf` and
// returns the files written, in order. As the export always did, a single
// segment starts at page 1, and without any segment one is added for
// request.path (pdf.pdfSegments is changed so); the bookmarks' handles are
// kept in pdf.pdfOutlines. A folder of a segment that cannot be created
// is said in the box "Access denied to directory <folder>" and the writing
// goes on, so the writer's error then ends it. Errors are exceptions
// (std::runtime_error, std::system_error with the system's reason); a file
// that could not be completed is removed, the files before it stay.
std::vector<std::string> writeRecordedPdf(const TPageDocument& document, PdfSettings& pdf,
                                          const RecordedPdfRequest& request);

}  // namespace lumeck
