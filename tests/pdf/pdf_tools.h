// Test helpers: run the PDF tools of poppler-utils and qpdf on a written
// file (argument vectors, bounded waits) and read their answers.
#pragma once

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace pdftest {

struct ToolResult {
    int exitCode = -1;
    std::string out;
};

inline ToolResult runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted(10000)) return r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
    return r;
}

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// The value of a "Key: value" line of pdfinfo, trimmed; empty when missing.
inline std::string infoField(const std::string& out, const std::string& key) {
    size_t pos = 0;
    while (pos < out.size()) {
        size_t eol = out.find('\n', pos);
        if (eol == std::string::npos) eol = out.size();
        std::string line = out.substr(pos, eol - pos);
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            size_t a = line.find_first_not_of(' ', key.size() + 1);
            size_t b = line.find_last_not_of(" \r");
            return a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
        }
        pos = eol + 1;
    }
    return {};
}

// The content stream of a page, uncompressed, as qpdf's QDF form shows it
// (operators as written); empty when the page has none.
inline std::string pageContent(const std::string& pdf, int page = 1) {
    ToolResult r = runTool("qpdf", {"--qdf", "--object-streams=disable", "--normalize-content=n", q(pdf), "-"});
    size_t at = r.out.find("%% Contents for page " + std::to_string(page) + "\n");
    if (at == std::string::npos) return {};
    size_t begin = r.out.find("stream\n", at);
    size_t end = r.out.find("endstream", begin);
    if (begin == std::string::npos || end == std::string::npos) return {};
    return r.out.substr(begin + 7, end - begin - 7);
}

// A word of `pdftotext -bbox`, in points from the page's top-left corner.
struct Word {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

inline std::vector<Word> wordsOf(const std::string& pdf) {
    ToolResult r = runTool("pdftotext", {"-bbox", q(pdf), "-"});
    std::vector<Word> words;
    int page = 0;
    size_t pos = 0;
    const std::string& s = r.out;
    while ((pos = s.find('<', pos)) != std::string::npos) {
        if (s.compare(pos, 5, "<page") == 0) ++page;
        if (s.compare(pos, 6, "<word ") == 0) {
            Word w;
            w.page = page;
            auto attr = [&](const char* name) {
                size_t a = s.find(std::string(name) + "=\"", pos);
                return a == std::string::npos ? 0.0 : std::stod(s.substr(a + std::char_traits<char>::length(name) + 2));
            };
            w.xMin = attr("xMin");
            w.yMin = attr("yMin");
            w.xMax = attr("xMax");
            w.yMax = attr("yMax");
            size_t gt = s.find('>', pos), end = s.find("</word>", pos);
            w.text = s.substr(gt + 1, end - gt - 1);
            words.push_back(w);
        }
        ++pos;
    }
    return words;
}

inline const Word* findWord(const std::vector<Word>& words, const std::string& text) {
    for (const auto& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// Page `page` rendered without anti-aliasing at `dpi`.
inline QImage renderPage(const std::string& pdf, int page, int dpi, const QString& dir) {
    QString base = dir + "/render";
    runTool("pdftoppm", {"-png", "-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-f",
                         QString::number(page), "-l", QString::number(page), "-singlefile", q(pdf), base});
    return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

}  // namespace pdftest
