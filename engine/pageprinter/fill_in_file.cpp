#include "fill_in_file.h"

#include "pages.h"
#include "platform/messages.h"
#include "platform/text_codec.h"
#include "util/strings.h"

#include <QSaveFile>
#include <QString>

#include <filesystem>

namespace fs = std::filesystem;

namespace lumeck {

namespace {

constexpr const char* caption = "TPagePrinter";

// A path in a message: the file system's bytes (UTF-8) as 8-bit text.
std::string shown(const std::string& path) { return fromUtf8(path); }

// Whether writing `target` would replace the report: the same path, or
// another name of the same file (a link).
bool isTheReport(const fs::path& target, const fs::path& report) {
    if (target.lexically_normal() == report.lexically_normal()) return true;
    std::error_code ec;
    return fs::exists(target, ec) && fs::equivalent(target, report, ec);
}

}  // namespace

std::string fillInFileName(std::string_view reportFileName) {
    if (reportFileName.empty()) return {};
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(reportFileName), ec);
    if (ec) path = fs::path(reportFileName);
    std::string full = path.string();
    // The extension is the part of the file name from its last "."; a dot
    // in a folder's name is no extension.
    const std::size_t nameStart = full.rfind('/') == std::string::npos ? 0 : full.rfind('/') + 1;
    const std::size_t dot = full.rfind('.');
    if (dot != std::string::npos && dot >= nameStart) full.erase(dot);
    return full + ".lkf";
}

std::optional<std::string> fillInFileBytes(const TPageList& pages) {
    std::optional<std::string> bytes;
    for (int p = 0; p < pages.Count(); ++p) {
        for (const auto& area : pages.Items(p)->Areas) {
            if (area->Kind != TSensitive::FillIn) continue;
            if (!bytes) bytes.emplace();
            *bytes += std::to_string(p + 1);
            *bytes += '\t';
            *bytes += area->Name;
            *bytes += '\t';
            *bytes += replaceAll(area->Value, "\r\n", "\x01");
            *bytes += "\r\n";
        }
    }
    return bytes;
}

bool writeFillInFile(const TPageList& pages, const std::string& reportFileName) {
    try {
        const std::optional<std::string> bytes = fillInFileBytes(pages);
        if (!bytes) return true;
        const std::string name = fillInFileName(reportFileName);
        if (name.empty()) {
            showNotice(caption, "the fill-in values are not saved: no report file names their data file.");
            return false;
        }
        std::error_code ec;
        if (isTheReport(name, fs::absolute(reportFileName, ec))) {
            showMessage(caption,
                        "The fill-in values are not saved: their data file \"" + shown(name) +
                            "\" is the report itself, which is kept as it is.",
                        MsgIcon::Warning);
            return false;
        }
        // Written beside the file it replaces and renamed over it once it
        // is complete, so a failed write leaves the earlier file whole.
        QSaveFile file(QString::fromStdString(name));
        const bool written = file.open(QIODevice::WriteOnly) &&
                             file.write(bytes->data(), qint64(bytes->size())) == qint64(bytes->size()) &&
                             file.commit();
        if (!written) {
            showMessage(caption,
                        "The fill-in values cannot be saved in \"" + shown(name) +
                            "\": " + fromQString(file.errorString()) + ".",
                        MsgIcon::Warning);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Only memory can fail here; the document still goes.
        showNotice(caption, std::string("the fill-in values are not saved: ") + e.what());
        return false;
    }
}

}  // namespace lumeck
