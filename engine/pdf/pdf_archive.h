// What a PDF/A-2B document adds to its catalog: XMP metadata that repeats
// the document information, and an sRGB output intent with its colour
// profile. (Embedded fonts, the other condition, are the font registry's:
// FontRegistry::setEmbedAll.)
#pragma once

#include "pdf_writer.h"

#include <ctime>
#include <string>

namespace lumeck::pdf {

class ObjectFile;

// The date as the document information writes it: "D:20240131120000Z".
std::string pdfDate(std::time_t when);

// Writes the metadata stream and the output intent; returns the catalog's
// entries (" /Metadata n 0 R /OutputIntents [...]"). `when` is the creation
// date the information dictionary gives.
std::string writeArchiveParts(ObjectFile& out, const DocumentInfo& info, std::time_t when);

// The sRGB colour profile (ICC version 2.1, display class) of the intent.
std::string srgbIccProfile();

}  // namespace lumeck::pdf
