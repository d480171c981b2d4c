// End-of-run steps and tag families of features that are not built yet:
// the HTML navigator and HTML tags, fax, mail, the Excel side file, the
// mail tags, PDF pictures and barcodes. The run and the dispatcher call
// them at their fixed places; their state
// already lives in the interpreter's groups. Until a feature lands, the
// definition in unbuilt_features.cpp keeps the run going (it does nothing,
// or refuses the tag so that it is drawn as text); the feature's own file
// then takes the definition over.
#pragma once

#include "dispatcher.h"
#include "platform/geometry.h"

#include <string>

namespace lumeck {

class Interpreter;

// ---- end of a run ------------------------------------------------------
void writeHtmlNavigator(Interpreter& interp);
void sendFax(Interpreter& interp);                  // fax mode "I"
// The one mail routine; its result (0 = sent).
int sendMail(Interpreter& interp, const std::string& file);
void closeExcelSideFile(Interpreter& interp);
void deleteExcelSideFile(Interpreter& interp);
void unloadMailLibrary(Interpreter& interp);
// Prints every recorded page at the end of the run (window wanted, no
// preview).
void printRecordedPages(Interpreter& interp);
// Prepares the preview window before it is shown (preview_thumbnails.cpp):
// the page printer that shows the pages, and whether its thumbnail list
// shows.
void createThumbnail(Interpreter& interp);

// ---- option keywords of later features ---------------------------------
// HTML (HTML output; in the viewer program it switches HTML output off).
bool doHtmlTag(Interpreter& interp, const std::string& tagText);
// SENDMAIL[=items]: the mail goes after the run with the report attached;
// items PDF (the PDF attached), LUMECK (the report), DIALOG, NO-DIALOG (the
// mail dialog shown or not). Always accepted (request_tags.cpp).
bool doSendMailTag(Interpreter& interp, const std::string& tagText);
// The MAIL tags (MAILTO=, MAILSUBJECT=, MAILBODY=, MAILATTACH=, MAILRECEIPT=,
// MAILNOFILE, MAILPROFILE=, MAILSELFCLIENT=, MAILNONE): false for another
// MAIL word, which the keyword accepts all the same (request_tags.cpp).
bool doMailTag(Interpreter& interp, const std::string& tagText);
// The PDF tags of the P handler.
bool doPdfTag(Interpreter& interp, const std::string& tagText);
// XLS-... and XLS tags writing formula lines to the Excel side file.
void writeExcelFormula(Interpreter& interp, const std::string& tagText);

// ---- tags of later features ----------------------------------------------
// A PDF file named by the IMAGE tag, handed on as the tag "PDF-IMAGE..."
// (tagText: "PDF-IMAGE" and the text after "IMAGE"), which draws the page
// at the current position (pdf_tags.cpp).
void drawPdfImage(Interpreter& interp, const std::string& tagText);

// ---- the HTML elements of barcodes ---------------------------------------
// A linear barcode or a DataMatrix, QR Code or PDF417 symbol just drawn in
// box (device dots) with the text it encodes; the component's settings are
// Interpreter::barcodes. HTML output draws them again into its picture.
void htmlLinearBarcode(Interpreter& interp, const Rect& box, const std::string& text);
void htmlBarcode2D(Interpreter& interp, const Rect& box, const std::string& text);

}  // namespace lumeck
