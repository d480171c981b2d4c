// Test support for the PDF output of runs: whole reports run on the virtual
// printers of the output tests (Alpha 4: 600 dots per inch, A4, printable
// corner at 100,120 dots), and readers of the PDF files they write through
// qpdf and poppler.
#pragma once

#include "pdf/pdf_tools.h"
#include "report/output_fixture.h"

#include "platform/messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace lumeck::testing {

// qpdf's JSON description of a file (version 2), opened with a password
// when one is given.
inline QJsonObject qpdfJson(const std::string& pdf, const std::string& password = {}) {
    QStringList args{"--json=2"};
    if (!password.empty()) args << QString::fromStdString("--password=" + password);
    args << QString::fromStdString(pdf);
    const auto r = pdftest::runTool("qpdf", args);
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
}

// The value of an object of qpdf's JSON ("obj:5 0 R", "trailer").
inline QJsonObject objectOf(const QJsonObject& json, const std::string& key) {
    const QJsonObject objects = json["qpdf"].toArray().at(1).toObject();
    return objects[QString::fromStdString(key)].toObject()["value"].toObject();
}

inline std::string pdfInfo(const std::string& pdf) { return runProgram("pdfinfo", {QString::fromStdString(pdf)}); }

// The lines of pdffonts after its heading: name, type, encoding, emb, sub, ...
inline std::vector<std::string> pdfFonts(const std::string& pdf) {
    const std::string out = runProgram("pdffonts", {QString::fromStdString(pdf)});
    std::vector<std::string> lines;
    std::istringstream in(out);
    int n = 0;
    for (std::string line; std::getline(in, line); ++n)
        if (n >= 2 && !line.empty()) lines.push_back(line);
    return lines;
}

// "yes" or "no": whether the font whose name (subset prefix left out)
// begins with `name` is embedded; empty when no such font is in the file.
inline std::string embedded(const std::vector<std::string>& fonts, const std::string& name) {
    for (const std::string& line : fonts) {
        std::istringstream in(line);
        std::string font, type;
        in >> font;
        const auto plus = font.find('+');
        if (plus == 6) font = font.substr(7);
        if (font.rfind(name, 0) != 0) continue;
        // The columns after the name: type (one or two words), encoding, emb, sub, uni.
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.size() < 5) return "?";
        return words[words.size() - 5];
    }
    return {};
}

class PdfOutputTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        ctx.host = HostCapabilities::library();
        interp.showPreview = [this](Interpreter&) { ++previewsShown; };
    }

    // Runs a report (CR LF lines; "\f" between pages).
    void run(const std::string& report) {
        writeText(interp.reportFileName, report);
        interp.FillFile();
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }

    int previewsShown = 0;
};

}  // namespace lumeck::testing
