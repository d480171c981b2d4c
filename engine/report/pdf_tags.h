// The PDF tags of the P handler: they come as option tags (the keyword
// "PDF" hands every tag beginning with it to the P chain without opening
// the output, and the tag counts as consumed whatever the chain answers).
// PDF-A is tested first, then PAGES, PEN, PIE and P<n> (their own rows),
// then the other PDF tags in this order: PDF-IMAGE=, PDF-OUTPUT=,
// PDF-EXCLUDE=, the information, the passwords, PDF-FONTS=, PDF-ENABLE=,
// PDF-OUTLINE=, PDF-BEFORE=, PDF-BACK=, PDF-VIEW=, PDF-AFTER=, PDF-MERGE=,
// PDF-SEGMENT=, PDF-INPUT#, PDF-TOP= and PDF-LEFT=.
//
// Paths in the tags may separate folders with "\" (reports written for
// Windows); PDF-OUTPUT=, PDF-MERGE= and PDF-SEGMENT= change nothing in a
// program that names no PDF files of its own (HostCapabilities).
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// PDF-A and PDF-A=x: PDF/A (level A alone or with A, level B otherwise).
TagResult doTagPdfA(Interpreter& interp, const std::string& tagText);
// Every other PDF- tag; refused when it is none of them.
TagResult doTagPdf(Interpreter& interp, const std::string& tagText);

// The resolution drawPdfPage gives a page unless asked otherwise, in
// percent of 72 dots per inch.
constexpr double defaultPdfPageZoom = 200;

// Draws page `page` (1-based) of a PDF file at the current position, at the
// page's own size, as a picture of zoom percent of 72 dots per inch (the
// output opens first). False, and the reason in *error, when the file
// cannot be read, is protected by a password or has no such page; nothing
// is drawn then. PDF-IMAGE draws with it, and so may IMAGE= of a .pdf file.
bool drawPdfPage(Interpreter& interp, const std::string& file, int page, double zoom = defaultPdfPageZoom,
                 std::string* error = nullptr);

// The form fields given before the output opened join the first page of
// the page printer (called when the output opens).
void attachPendingPdfInputs(Interpreter& interp);

}  // namespace lumeck
