// The file and utility exports: a report's page count, a picture's size,
// the clipboard's picture saved to a file, starting a program and waiting
// for it, and the version text.
#include "library_frame.h"

#include "platform/messages.h"
#include "report/interpreter.h"
#include "report/report_file.h"
#include "system/shell.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <filesystem>

namespace lumeck::library {

namespace {

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

QSize imageSize(const std::string& path) {
    if (!isFile(path)) throw std::runtime_error("no picture file " + path);
    // The picture format is chosen by the file's extension.
    const QString file = QString::fromStdString(path);
    QImageReader reader(file, QFileInfo(file).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QSize size = reader.size();
    if (size.isEmpty()) size = reader.read().size();  // a format that tells its size only when read
    if (size.isEmpty()) throw std::runtime_error("no picture format reads " + path);
    return size;
}

// The clipboard's picture, when it holds one.
QImage clipboardPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasImage()) return {};
    return qvariant_cast<QImage>(data->imageData());
}

}  // namespace

extern "C" {

LUMECK_API int32_t pageCount(const char* path, int32_t* pages) {
    return guarded([&] {
        const std::string file = reportPath(path);
        required(pages, "the page count");
        *pages = isFile(file) ? countPages(file) : -1;
    });
}

LUMECK_API int32_t getImageDim(const char* path, int32_t* width, int32_t* height) {
    return guarded([&] {
        const std::string file = text(path, "the path");
        required(width, "the width");
        required(height, "the height");
        const QSize size = imageSize(file);
        *width = size.width();
        *height = size.height();
    });
}

LUMECK_API int32_t saveFromClipBoard(const char* path, unsigned char* saved) {
    return guarded([&] {
        const std::string file = text(path, "the path");
        required(saved, "the flag");
        const QImage picture = clipboardPicture();
        *saved = 0;
        if (picture.isNull()) {
            showMessage("Morvane", "Invalid clipboard format", MsgIcon::None);
            return;
        }
        // A bitmap is saved as a bitmap file, whatever the name says.
        if (!picture.save(QString::fromStdString(file), "BMP"))
            throw std::runtime_error("cannot write the picture to " + file);
        *saved = 1;
    });
}

LUMECK_API int32_t ExecuteAndWait(const char* file, const char* parameters, const char* folder, int32_t showMode,
                                  int32_t) {
    return guarded([&] {
        shellExecuteAndWait(text(file, "the file"), text(parameters, "the parameters"), text(folder, "the folder"),
                            showMode);
    });
}

LUMECK_API int32_t LumeckVersion(char* out) {
    return textResult(out, [] { return std::string(versionText); });
}

LUMECK_API int32_t LumeckVersionEx(char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, [] { return std::string(versionText); });
}

}  // extern "C"

}  // namespace lumeck::library
