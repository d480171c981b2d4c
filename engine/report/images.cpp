// The IMAGE tag: the tag's forms, where the picture file is looked for,
// reading and turning the picture, its size and its drawing.
#include "images.h"

#include "drawing_hooks.h"
#include "frames.h"
#include "interpreter.h"
#include "lines_boxes.h"
#include "platform/messages.h"
#include "report_file.h"
#include "run_hooks.h"
#include "util/image_resolution.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

namespace lumeck {

namespace {

// What the run's picture store may hold before it starts again from empty
// (the recorded pages keep the images they draw all the same).
constexpr long long maxStoreBytes = 512LL * 1024 * 1024;

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The file name of a specification: after its last "/" or "\" (reports
// written on Windows name their files with backslashes).
std::string fileNameOf(const std::string& spec) {
    const std::size_t slash = spec.find_last_of("/\\");
    return slash == std::string::npos ? spec : spec.substr(slash + 1);
}

// The upper-cased extension of a file name: its last "." and what follows.
std::string upperExtension(const std::string& spec) {
    const std::string name = fileNameOf(spec);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : asciiUpper(name.substr(dot));
}

// Four comma-separated whole numbers, or none.
std::optional<SourceRect> parseSourceRect(const std::string& text) {
    if (fieldCount(text, ',') != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = parseInteger(getField(i + 1, text, ','));
        if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
        values[i] = int(*n);
    }
    return SourceRect{values[0], values[1], values[2], values[3]};
}

// The picture without an alpha channel: what it covers drawn over white.
QImage withoutAlpha(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QString localPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

bool tooLarge(const std::string& path, QSize size) {
    if ((long long)size.width() * size.height() <= maxPicturePixels) return false;
    showNotice(Interpreter::interpreterCaption(),
               "IMAGE: " + path + " is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                   " pixels, more than the " + std::to_string(maxPicturePixels) +
                   " pixels a picture may have; it is not drawn");
    return true;
}

// The picture of a file as Qt's readers give it; null when no reader knows
// the format, the file is broken or it is too large to be read (told in a
// notice; the run goes on).
QImage readPicture(const std::string& path) {
    QImageReader reader(localPath(path));
    // The size from the header, where the format tells it, is checked
    // before any pixel is decoded.
    if (const QSize size = reader.size(); size.isValid() && tooLarge(path, size)) return {};
    QImage image = reader.read();
    if (image.isNull()) {
        showNotice(Interpreter::interpreterCaption(),
                   "IMAGE: " + path + " cannot be read (" + reader.errorString().toStdString() + "); it is not drawn");
        return {};
    }
    if (tooLarge(path, image.size())) return {};
    return withoutAlpha(image);
}

// The key of a file in the store: its path, size and time, so that a file
// written anew during the run is read anew.
std::string fileKey(const std::string& path, int angle) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
    return path + '\n' + std::to_string(bytes) + '\n' + std::to_string(time) + '\n' + std::to_string(angle);
}

void keep(PictureStore& store, const std::string& key, const StoredPicture& entry) {
    const long long bytes = entry.picture.image ? entry.picture.image->sizeInBytes() : 0;
    if (store.bytes + bytes > maxStoreBytes) store = PictureStore{};
    store.entries.emplace(key, entry);
    store.bytes += bytes;
}

// The whole picture of the file turned by angle degrees, from the store or
// read now; none when it cannot be read. A file that cannot be read is kept
// as such, so that it is tried (and told) once, not on every page.
std::optional<StoredPicture> wholePicture(Interpreter& interp, const std::string& path, int angle) {
    const std::string key = fileKey(path, angle);
    if (auto it = interp.pictures.entries.find(key); it != interp.pictures.entries.end()) {
        if (!it->second.picture.image) return std::nullopt;
        return it->second;
    }
    QImage image = readPicture(path);
    if (!image.isNull() && angle % 360 != 0) {
        image = rotateImage(image, angle);
        if (image.isNull())
            showNotice(Interpreter::interpreterCaption(),
                       "IMAGE: " + path + " turned by " + std::to_string(angle) +
                           " degrees would be larger than a picture may be; it is not drawn");
    }
    if (image.isNull()) {
        keep(interp.pictures, key, StoredPicture{});
        return std::nullopt;
    }
    StoredPicture entry;
    entry.width = image.width();
    entry.height = image.height();
    entry.key = [&] {
        const QRgb corner = image.pixel(0, image.height() - 1);
        return rgb(qRed(corner), qGreen(corner), qBlue(corner));
    }();
    entry.picture = Picture::fromImage(image);
    keep(interp.pictures, key, entry);
    return entry;
}

// The part of a stored picture from (left, top), width x height pixels,
// all of it inside the picture.
Picture pictureCut(Interpreter& interp, const std::string& path, int angle, const StoredPicture& whole, int left,
                   int top, int width, int height) {
    if (left == 0 && top == 0 && width == whole.width && height == whole.height) return whole.picture;
    const std::string key = fileKey(path, angle) + '\n' + std::to_string(left) + ',' + std::to_string(top) + ',' +
                            std::to_string(width) + ',' + std::to_string(height);
    if (auto it = interp.pictures.entries.find(key); it != interp.pictures.entries.end()) return it->second.picture;
    QImage cut = whole.picture.image->copy(left, top, width, height);
    if (cut.hasAlphaChannel()) cut = cut.convertToFormat(QImage::Format_RGB32);
    StoredPicture entry = whole;
    entry.picture = Picture::fromImage(cut);
    keep(interp.pictures, key, entry);
    return entry.picture;
}

bool mirrorsHtml(const Interpreter& interp) {
    return interp.ctx.host.writesHtml && interp.html.on && !interp.html.stopped;
}

}  // namespace

std::string findPictureFile(const Interpreter& interp, const std::string& spec) {
    if (const std::string named = portablePath(spec); isFile(named)) return named;
    const std::string name = fileNameOf(spec);
    if (name.empty()) return {};
    // The file name alone is looked for in the current folder; a relative
    // path from there names the same file.
    if (isFile(name)) return name;
    if (!interp.reportFileName.empty()) {
        const std::string beside =
            (std::filesystem::path(interp.reportFileName).parent_path() / name).string();
        if (isFile(beside)) return beside;
    }
    return {};
}

QImage rotateImage(const QImage& image, int degrees) {
    const int angle = ((degrees % 360) + 360) % 360;
    if (angle == 0 || image.isNull()) return image;
    // Positive angles turn counter-clockwise on the page, whose y grows
    // downwards: a turn by -angle in Qt's terms.
    QTransform turn;
    turn.rotate(-angle);
    if (angle % 90 == 0) return image.transformed(turn);
    const QRect box = turn.mapRect(image.rect());
    if ((long long)box.width() * box.height() > maxPicturePixels) return {};
    // Every pixel keeps its colour (no smoothing), so the colour a report
    // keys out stays one colour.
    return withoutAlpha(image.convertToFormat(QImage::Format_ARGB32_Premultiplied).transformed(turn));
}

std::optional<Rect> placePicture(const PicturePlacement& p) {
    const long long spanX = (long long)p.source.right - p.source.left;
    const long long spanY = (long long)p.source.bottom - p.source.top;
    if (spanX <= 0 || spanY <= 0) return std::nullopt;
    Rect d = p.dest;
    if (p.natural) {
        const long long w = p.fileDpi <= 0 ? spanX : (long long)p.width * p.dpiX / p.fileDpi;
        const long long h = p.fileDpi <= 0 ? spanY : (long long)p.height * p.dpiY / p.fileDpi;
        d.right = saturatedDots(d.left + w);
        d.bottom = saturatedDots(d.top + h);
    }
    // The scale is the smaller of the two (the vertical one when they are
    // equal), kept as a fraction so that a span times its own scale gives
    // back the destination's side exactly. Both sides take it, also when it
    // is 1: the other side would otherwise keep the rectangle's length and
    // the picture would be drawn out of proportion.
    const long long destW = (long long)d.right - d.left, destH = (long long)d.bottom - d.top;
    const bool vertical = destH * spanX <= destW * spanY;
    const long long num = vertical ? destH : destW, den = vertical ? spanY : spanX;
    d.right = saturatedDots(d.left + spanX * num / den);
    d.bottom = saturatedDots(d.top + spanY * num / den);
    // A printer whose dots are not square: the side that the scale did not
    // come from is widened or narrowed by the ratio of the resolutions.
    if (p.dpiX != p.dpiY && p.dpiX > 0 && p.dpiY > 0) {
        const long double scale = (long double)num / den;
        if (vertical)
            d.right = saturatedDots(d.left + (long long)(spanX * scale * p.dpiX / p.dpiY));
        else
            d.bottom = saturatedDots(d.top + (long long)(spanY * scale * p.dpiY / p.dpiX));
    }
    return d;
}

void drawImage(Interpreter& interp, const std::string& text) {
    // An optional source rectangle in parentheses.
    SourceRect source;
    bool sourceGiven = false;
    std::string rest = text;
    if (startsStr(rest, "(")) {
        std::size_t end = rest.find(')');
        if (end == std::string::npos) end = rest.find('#');
        if (end == std::string::npos) end = rest.find('=');
        const std::string inner = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        if (const auto given = parseSourceRect(inner)) {
            source = *given;
            sourceGiven = true;
        }
    }

    // The destination: into the rectangle from a named position to the
    // current point, or from the current point at the picture's size.
    const Point current{interp.position.currentX, interp.position.currentY};
    PicturePlacement place;
    place.dest = {current.x, current.y, current.x, current.y};
    std::string spec;
    if (startsStr(rest, "#")) {
        const std::size_t stop = rest.find_first_of("=#", 1);
        const std::string name = rest.substr(1, stop == std::string::npos ? std::string::npos : stop - 1);
        if (rest.find('=') == std::string::npos) return;
        const Point start = getPosition(interp, name);
        place.dest = normalizeRect({start.x, start.y, current.x, current.y});
        place.natural = false;
        spec = getField(2, rest, '=');
    } else {
        spec = rest.find('=') != std::string::npos ? getField(2, rest, '=') : rest;
    }

    if (upperExtension(getField(1, spec, ',')) == ".PDF") {
        drawPdfImage(interp, "PDF-IMAGE" + text);
        return;
    }
    if (!interp.canvas) return;
    const std::string path = findPictureFile(interp, spec);
    if (path.empty()) return;

    const int angle = interp.pens.rotateAngle;
    const auto whole = wholePicture(interp, path, angle);
    if (!whole) return;
    interp.pens.rotateAngle = 0;

    place.width = whole->width;
    place.height = whole->height;
    if (!sourceGiven) source = {0, 0, whole->width - 1, whole->height - 1};
    source.left = std::min(source.left, whole->width - 1);
    source.right = std::min(source.right, whole->width - 1);
    source.top = std::min(source.top, whole->height - 1);
    source.bottom = std::min(source.bottom, whole->height - 1);
    place.source = source;
    place.fileDpi = imageResolution(path);
    place.dpiX = interp.geometry.dpiX;
    place.dpiY = interp.geometry.dpiY;
    const auto dest = placePicture(place);
    if (!dest) return;

    // With transparency the source area (its right column and bottom row
    // excluded, as the spans count) is drawn without the key colour; else
    // the whole picture is stretched into the destination.
    if (interp.pens.transparent) {
        // A source area that begins before the picture has nothing to copy
        // there; it is not drawn (nor made as large as it asks).
        if (source.left < 0 || source.top < 0) return;
        const Picture cut = pictureCut(interp, path, angle, *whole, source.left, source.top,
                                       source.right - source.left, source.bottom - source.top);
        interp.canvas->drawPicture(*dest, cut, whole->key);
    } else {
        interp.canvas->drawPicture(*dest, whole->picture);
    }
    if (mirrorsHtml(interp)) htmlImage(interp, *dest, path);
}

TagResult doTagImage(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "IMAGE")) return TagResult::NotMine;
    drawImage(interp, tagText.substr(std::min<std::size_t>(5, tagText.size())));
    if (!interp.partLines.empty()) printJLines(interp);
    return TagResult::Accepted;
}

}  // namespace lumeck
