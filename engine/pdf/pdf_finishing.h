// Work on finished PDF files, in process through libqpdf: another PDF's
// pages put before a file's own pages or beneath each of them, encryption
// with passwords and permissions, and the merging of pages of several PDF
// files into one. A result is written beside its target under a hidden
// name and renamed over it once complete, so a failure never leaves a
// half-written file, and never changes the file it started from.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck::pdf {

// Passwords and what the user password allows. A user password alone gets
// a random owner password, so that the permissions hold for whoever opens
// the file with the user password. AES with 256-bit keys.
struct PdfSecurity {
    std::string userPassword, ownerPassword;
    bool allowPrint = false;   // printing at full quality
    bool allowChange = false;  // changing the document, its pages, comments and form fields
    bool allowCopy = false;    // copying text and graphics
};

enum class InputUse {
    None,
    PagesBefore,  // the input's pages come first, the file's own follow
    Background,   // page n of the input lies beneath page n (its last page beneath the pages after it)
};

struct PdfFinishing {
    std::string inputFile;
    InputUse inputUse = InputUse::None;
    std::optional<PdfSecurity> security;
    bool needed() const { return (inputUse != InputUse::None && !inputFile.empty()) || security.has_value(); }
};

// An input PDF that cannot be used: missing, damaged, protected by a
// password, or without the pages asked for. `file` names it.
class PdfInputError : public std::runtime_error {
public:
    PdfInputError(const std::string& file, const std::string& reason);
    std::string file;
};

// Rewrites the PDF at path as `finishing` asks. PdfInputError for the input
// file, std::runtime_error when the result cannot be written; either way
// the file at path is as it was.
void finishPdf(const std::string& path, const PdfFinishing& finishing);

// One input of a merge: a file, which of its pages (selectPages), and the
// password that opens it (empty when it needs none).
struct MergePart {
    std::string file;
    std::string selection = "ALL";
    std::string password;
};

// Writes the selected pages of the parts, in order, as the PDF `target`
// (with their annotations and form fields; encrypted when security is
// given). PdfInputError for a part that cannot be read or whose selection
// does not fit it (nothing is written then); std::runtime_error when the
// target cannot be written.
void mergePdfFiles(const std::vector<MergePart>& parts, const std::string& target,
                   const std::optional<PdfSecurity>& security = std::nullopt);

// The pages (1-based, in order) that a selection names in a file of
// pageCount pages: "ALL" (any case) every page; otherwise comma-separated
// items n, a-b or a- (from a to the last page). None when an item is
// malformed or names a page outside 1..pageCount.
std::optional<std::vector<int>> selectPages(std::string_view selection, int pageCount);

}  // namespace lumeck::pdf
