/*
 * Edits finished PDFs through qpdf, either adding another file's pages to one document or
 * collecting chosen pages into a new one. Both routes open their files with openPdf, copy pages or
 * forms, and hand the result to writeOver. qpdf reads the streams of copied pages when the result
 * is written, so the source documents must live until then. Trouble with an input surfaces as
 * PdfInputError, which callers can tell from a plain std::runtime_error about the target.
 */
#include "pdf_finishing.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <system_error>

namespace lumeck::pdf {

namespace {

// Changes ASCII letters alone, whatever the locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Strips blanks and tabs, but not line breaks. Text made of nothing else comes back empty.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// Nine digits at most keep the result at or below 999999999, which fits an int. Signs, inner
// blanks and empty text give no number.
std::optional<int> wholeNumber(std::string_view s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Thirty-two random hexadecimal digits.
std::string randomPassword() {
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) s += hex[random() % 16];
    return s;
}

// A PDF opened for reading, with its warnings kept to itself.
std::unique_ptr<QPDF> openPdf(const std::string& file, const std::string& password) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        std::error_code ec;
        // The error code overload does not throw, so an unreachable path counts as missing, and so
        // does a directory. The exception thrown here is turned into PdfInputError below.
        if (!std::filesystem::is_regular_file(file, ec)) throw std::runtime_error("the file does not exist");
        pdf->processFile(file.c_str(), password.empty() ? nullptr : password.c_str());
        // Reading the page tree finds the damage a file's opening leaves unread.
        QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const QPDFExc& e) {
        // QPDFExc is itself a std::exception, so it must be caught first. Its message detail
        // leaves out the file name, which PdfInputError adds.
        throw PdfInputError(file, e.getMessageDetail());
    } catch (const std::exception& e) {
        throw PdfInputError(file, e.what());
    }
    return pdf;
}

void applySecurity(QPDFWriter& w, const PdfSecurity& s) {
    const std::string owner = s.ownerPassword.empty() ? randomPassword() : s.ownerPassword;
    // After the passwords come accessibility, which stays allowed, then copying. allowChange
    // answers four separate permissions: page assembly, comments, form filling and other changes.
    // The last argument encrypts the metadata too.
    w.setR6EncryptionParameters(s.userPassword.c_str(), owner.c_str(), true, s.allowCopy, s.allowChange,
                                s.allowChange, s.allowChange, s.allowChange,
                                s.allowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
}

// Writes the document under a hidden name beside target, then renames it
// over target. Errors of the writing come as std::runtime_error; the hidden
// file is gone then.
template <class Configure>
void writeOver(QPDF& pdf, const std::string& target, Configure configure) {
    namespace fs = std::filesystem;
    const fs::path final(target);
    // Being in the target's own directory keeps the rename within one file system. "out.pdf"
    // becomes something like ".out.pdf.1a2b3c4d". In finishPdf the target is also the file being
    // read, so writing straight into it would destroy the source.
    const fs::path hidden = final.parent_path() / ("." + final.filename().string() + "." + randomPassword().substr(0, 8));
    try {
        // The writer lives inside the try block, so it has closed the file before the file is
        // renamed or removed.
        QPDFWriter w(pdf, hidden.c_str());
        configure(w);
        w.write();
    } catch (const std::exception& e) {
        std::error_code ec;
        // The error code keeps a failed removal from replacing the error being reported.
        fs::remove(hidden, ec);
        throw std::runtime_error("Cannot write the PDF file \"" + target + "\": " + e.what());
    }
    std::error_code ec;
    fs::rename(hidden, final, ec);
    if (ec) {
        fs::remove(hidden, ec);
        // std::system_error derives from std::runtime_error, so callers can catch both failures
        // alike.
        throw std::system_error(ec, "Cannot write the PDF file \"" + target + "\"");
    }
}

// Copies a page of another document to the end of (or before `before` in)
// the pages of `to`, with its annotations and form fields.
QPDFPageObjectHelper copyPage(QPDF& to, QPDFAcroFormDocumentHelper& toForms, QPDFPageObjectHelper from,
                              QPDFAcroFormDocumentHelper& fromForms, std::optional<QPDFPageObjectHelper> before) {
    // The page given belongs to another document, so adding it makes a new object in `to`. That is
    // why the copy has to be looked up afterwards.
    QPDFPageDocumentHelper pages(to);
    if (before)
        pages.addPageAt(from, true, *before);
    else
        pages.addPage(from, false);
    // The copy is where it went in: find it among the pages.
    std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
    QPDFPageObjectHelper copy = all.back();
    if (before) {
        // Finds `before` by its object number and takes the page in front of it. The search starts
        // at 1 because that page needs a predecessor.
        for (std::size_t i = 1; i < all.size(); ++i)
            if (all[i].getObjectHandle().getObjGen() == before->getObjectHandle().getObjGen()) copy = all[i - 1];
    }
    // Gives the copy its own annotations and enters their form fields in the form of `to`.
    toForms.fixCopiedAnnotations(copy.getObjectHandle(), from.getObjectHandle(), fromForms);
    return copy;
}

void putPagesBefore(QPDF& pdf, QPDF& input) {
    QPDFPageDocumentHelper ours(pdf);
    // Taken before any insertion, so own.front() stays the original first page. Inserting A and
    // then B before page 1 gives A, B, 1, which keeps the input's order.
    const std::vector<QPDFPageObjectHelper> own = ours.getAllPages();
    if (own.empty()) return;
    QPDFAcroFormDocumentHelper toForms(pdf), fromForms(input);
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(input).getAllPages())
        copyPage(pdf, toForms, page, fromForms, own.front());
}

void putBeneath(QPDF& pdf, QPDF& input) {
    std::vector<QPDFPageObjectHelper> back = QPDFPageDocumentHelper(input).getAllPages();
    if (back.empty()) return;
    std::map<std::size_t, QPDFObjectHandle> forms;  // input page -> its form, copied
    std::vector<QPDFPageObjectHelper> own = QPDFPageDocumentHelper(pdf).getAllPages();
    for (std::size_t i = 0; i < own.size(); ++i) {
        // With two input pages and four own pages, the indexes used are 0, 1, 1, 1. The map above
        // lets those repeats share one copied form.
        const std::size_t from = std::min(i, back.size() - 1);
        auto it = forms.find(from);
        if (it == forms.end())
            it = forms.emplace(from, pdf.copyForeignObject(back[from].getFormXObjectForPage())).first;
        QPDFPageObjectHelper& page = own[i];
        // The second argument asks qpdf for a copy when the dictionary is inherited or shared, so
        // the new entry does not reach other pages.
        QPDFObjectHandle resources = page.getAttribute("/Resources", true);
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            page.getObjectHandle().replaceKey("/Resources", resources);
        }
        if (!resources.getKey("/XObject").isDictionary())
            resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
        int suffix = 0;
        // A name not yet in use, since reusing one would replace something the page already draws.
        const std::string name = resources.getUniqueResourceName("/LkBack", suffix);
        resources.getKey("/XObject").replaceKey(name, it->second);
        // Fits the form into the trim box. The last two flags allow shrinking but not enlarging,
        // so a small input page keeps its size.
        const std::string place =
            page.placeFormXObject(it->second, name, page.getTrimBox().getArrayAsRectangle(), true, true, false);
        // The final argument puts the stream ahead of the page's own contents, so that it is
        // painted first and lies beneath. q and Q keep its matrix away from what follows.
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n" + place + "Q\n"), true);
    }
}

}  // namespace

PdfInputError::PdfInputError(const std::string& f, const std::string& reason)
    : std::runtime_error("The PDF file \"" + f + "\" cannot be used: " + reason), file(f) {}

void finishPdf(const std::string& path, const PdfFinishing& finishing) {
    if (!finishing.needed()) return;
    std::unique_ptr<QPDF> pdf;
    try {
        pdf = openPdf(path, {});
    } catch (const PdfInputError& e) {
        // PdfInputError is reserved for the input file, so damage in the file being finished is
        // reported as the general error.
        throw std::runtime_error("Cannot finish the PDF file \"" + path + "\": " + e.what());
    }
    // Declared out here so that the input outlives the writing below.
    std::unique_ptr<QPDF> input;
    if (finishing.inputUse != InputUse::None && !finishing.inputFile.empty()) {
        input = openPdf(finishing.inputFile, {});
        try {
            if (finishing.inputUse == InputUse::PagesBefore)
                putPagesBefore(*pdf, *input);
            else
                putBeneath(*pdf, *input);
        } catch (const std::exception& e) {
            throw PdfInputError(finishing.inputFile, e.what());
        }
    }
    // The input's streams are read while the result is written: an error
    // there is the input's.
    try {
        writeOver(*pdf, path, [&](QPDFWriter& w) {
            if (finishing.security) applySecurity(w, *finishing.security);
        });
    } catch (const std::exception& e) {
        if (input) throw PdfInputError(finishing.inputFile, e.what());
        throw;
    }
}

std::optional<std::vector<int>> selectPages(std::string_view selection, int pageCount) {
    const std::string all = trimmed(selection);
    std::vector<int> pages;
    // With no pages in the file, "ALL" gives an empty list and not a refusal.
    if (upper(all) == "ALL") {
        for (int p = 1; p <= pageCount; ++p) pages.push_back(p);
        return pages;
    }
    std::size_t start = 0;
    // The comparison includes the end, so an empty selection or a trailing comma still yields one
    // empty item, which is then refused. With 10 pages, "1-3, 5, 8-" gives 1, 2, 3, 5, 8, 9, 10.
    while (start <= all.size()) {
        std::size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        const std::string item = trimmed(std::string_view(all).substr(start, comma - start));
        const auto dash = item.find('-');
        const auto first = wholeNumber(trimmed(std::string_view(item).substr(0, dash)));
        std::optional<int> last = first;
        if (dash != std::string::npos) {
            const std::string rest = trimmed(std::string_view(item).substr(dash + 1));
            last = rest.empty() ? std::optional<int>(pageCount) : wholeNumber(rest);
        }
        // Refuses "-3", which has no first page, "3-1", and "8-" in a file of five pages. Repeated
        // pages are allowed, so "2,2" takes page 2 twice.
        if (!first || !last || *first < 1 || *last > pageCount || *first > *last) return std::nullopt;
        for (int p = *first; p <= *last; ++p) pages.push_back(p);
        start = comma + 1;
    }
    return pages;
}

void mergePdfFiles(const std::vector<MergePart>& parts, const std::string& target,
                   const std::optional<PdfSecurity>& security) {
    QPDF merged;
    merged.emptyPDF();
    merged.setSuppressWarnings(true);
    QPDFAcroFormDocumentHelper toForms(merged);
    // Every input stays open until the result is written: their streams
    // are read then. A file given twice is opened once.
    std::vector<std::unique_ptr<QPDF>> inputs;
    std::map<std::string, QPDF*> opened;
    std::map<QPDF*, std::unique_ptr<QPDFAcroFormDocumentHelper>> forms;
    for (const MergePart& part : parts) {
        // A reference into the map, so setting it below also records the file for later parts.
        QPDF*& input = opened[part.file];
        if (!input) {
            inputs.push_back(openPdf(part.file, part.password));
            input = inputs.back().get();
            forms[input] = std::make_unique<QPDFAcroFormDocumentHelper>(*input);
        }
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*input).getAllPages();
        const auto chosen = selectPages(part.selection, int(pages.size()));
        if (!chosen)
            throw PdfInputError(part.file, "the page selection \"" + part.selection + "\" does not fit its " +
                                               std::to_string(pages.size()) + " pages");
        try {
            // Selections count from 1 and the vector from 0. With no `before` page, each copy goes
            // to the end, which keeps the order of the parts.
            for (int p : *chosen) copyPage(merged, toForms, pages[std::size_t(p - 1)], *forms[input], std::nullopt);
        } catch (const std::exception& e) {
            throw PdfInputError(part.file, e.what());
        }
    }
    writeOver(merged, target, [&](QPDFWriter& w) {
        if (security) applySecurity(w, *security);
    });
}

}  // namespace lumeck::pdf
