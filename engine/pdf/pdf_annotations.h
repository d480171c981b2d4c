// What a page marks besides its drawing (the annotations its canvas kept):
// links, named destinations, bookmarks and form fields. Links and the
// widgets of form fields are written with their page; the fields, the named
// destinations and the interactive form with the document's end.
//
// Form fields are text fields. Fields of one name are one field with a
// widget on every page that marks it (the value and hint of the first one
// count); each widget has an appearance of its own, so every viewer shows
// the value, and a border when the field asks for one.
#pragma once

#include "pdf_outline.h"
#include "pdf_writer.h"

#include "platform/canvas.h"

#include <map>
#include <string>
#include <vector>

namespace lumeck::pdf {

class FontRegistry;
struct FontResource;
class ObjectFile;

class PageAnnotations {
public:
    // With embedFonts, the appearances of the fields draw with an embedded
    // font of the registry (PDF/A); otherwise with the standard Helvetica.
    PageAnnotations(ObjectFile& out, FontRegistry& fonts, bool embedFonts);

    // Writes the links and field widgets of a finished page (its object
    // number and set-up given), records its destinations and adds its
    // bookmarks to the outline. Returns the entries of the page's /Annots
    // array ("12 0 R 13 0 R"), empty when it has none.
    std::string writePage(const std::vector<Annotation>& annotations, int pageIndex, int pageObject,
                          const PageSetup& setup, Outline& outline);

    // Writes the fields; the catalog's /AcroForm entry (" /AcroForm n 0 R")
    // or empty when there is no field.
    std::string writeForm();
    // The named destinations as the catalog's /Names entry, or empty.
    std::string namesEntry(const std::vector<int>& pageObjects) const;

private:
    struct Field {
        int object = 0;
        std::string hint, value;
        int lines = 1;
        bool readOnly = false;
        std::vector<int> widgets;
    };
    struct Box {
        double left, bottom, right, top;  // points, PDF user space
    };
    static Box boxOf(const Rect& r, const PageSetup& setup);
    int writeWidget(const Annotation& a, const Box& box, int pageObject);
    int writeLink(const Annotation& a, const Box& box);
    // The resource name and object of the appearances' font.
    std::pair<std::string, int> appearanceFont();
    FontResource& embeddedFont();

    ObjectFile& out_;
    FontRegistry& fonts_;
    bool embedFonts_;
    int helvetica_ = 0;  // the standard font, once written
    std::map<std::string, Field> fields_;  // by name as written
    std::vector<std::string> fieldOrder_;
    std::map<std::string, PagePlace> destinations_;
    std::map<std::string, int> bookmarks_;  // bookmark name -> outline handle
};

}  // namespace lumeck::pdf
