#include "report_runner.h"

#include "pageprinter/page_document.h"
#include "pageprinter/page_printer_state.h"
#include "pageprinter/pages.h"
#include "platform/messages.h"
#include "printers/printers.h"
#include "report/interpreter.h"
#include "report/output.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace lumeck::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view FileMarker = "%%file ";
constexpr const char* ReportName = "report.txt";

// Two printers, so that PRINTER= can change between them: the default one
// with bins, duplex, colour and copies of its own, and a plain one whose
// copies the page printer makes.
constexpr const char* PrintersIni =
    "[Fuzz Printer]\n"
    "dpi = 600\n"
    "paper = A4\n"
    "offset = 100,100\n"
    "bins = Upper=1,Lower=2,Manual=4\n"
    "duplex = yes\n"
    "color = yes\n"
    "copies = yes\n"
    "default = yes\n"
    "output = out\n"
    "\n"
    "[Plain Printer]\n"
    "dpi = 300x150\n"
    "paper = LETTER\n"
    "duplex = no\n"
    "color = no\n"
    "copies = no\n"
    "output = out\n";

bool nameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// The file name of a marker line, if the line is one.
std::optional<std::string> markerName(std::string_view line) {
    if (line.substr(0, FileMarker.size()) != FileMarker) return std::nullopt;
    std::string_view name = line.substr(FileMarker.size());
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    if (name.empty() || name.size() > 64 || name[0] == '.' || name == ReportName) return std::nullopt;
    for (char c : name)
        if (!nameCharacter(c)) return std::nullopt;
    return std::string(name);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("Cannot write " + path.string());
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

void removeContents(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) fs::remove_all(it->path(), ec);
}

bool emptyFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

int countJobs(const fs::path& folder) {
    int jobs = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ticket") ++jobs;
    return jobs;
}

}  // namespace

InputFiles splitInput(std::string_view input) {
    InputFiles files;
    // Index into others of the file being filled; -1 for the report.
    long current = -1;
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t end = input.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
        const std::string_view line = input.substr(pos, (end == std::string_view::npos ? input.size() : end) - pos);
        if (auto name = markerName(line)) {
            files.others.emplace_back(std::move(*name), std::string());
            current = long(files.others.size()) - 1;
        } else {
            std::string& file = current < 0 ? files.report : files.others[std::size_t(current)].second;
            file.append(input.substr(pos, next - pos));
        }
        pos = next;
    }
    return files;
}

ReportRunner::ReportRunner() {
    std::string pattern = (fs::temp_directory_path() / "lumeck-reports-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a folder for the report runs");
    root_ = pattern;
    runFolder_ = root_ / "run";
    outFolder_ = root_ / "out";
    fs::create_directories(runFolder_);
    fs::create_directories(outFolder_);
    writeFile(root_ / "printers.ini", PrintersIni);

    savedPrinters_ = environment("LUMECK_PRINTERS");
    savedTemp_ = environment("TMPDIR");
    ::setenv("LUMECK_PRINTERS", (root_ / "printers.ini").c_str(), 1);
    // Temporary files of a run (a PDF to show, a crash report) land in the
    // run folder and go with it.
    ::setenv("TMPDIR", runFolder_.c_str(), 1);
    setPrinterSystem(nullptr);
    setMessageHandler([](const MessageRequest&) { return MsgAnswer{}; });
}

ReportRunner::~ReportRunner() {
    setMessageHandler({});
    restoreEnvironment("LUMECK_PRINTERS", savedPrinters_);
    restoreEnvironment("TMPDIR", savedTemp_);
    setPrinterSystem(nullptr);
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ReportRunner::removeRunFiles() const {
    removeContents(runFolder_);
    removeContents(outFolder_);
}

bool ReportRunner::clean() const { return emptyFolder(runFolder_) && emptyFolder(outFolder_); }

RunOutcome ReportRunner::run(std::string_view input) {
    // The run folder is the current folder while the report runs.
    std::error_code ec;
    const fs::path savedFolder = fs::current_path(ec);
    fs::current_path(runFolder_);
    struct Cleanup {
        const ReportRunner& runner;
        const fs::path& folder;
        ~Cleanup() {
            std::error_code e;
            fs::current_path(folder, e);
            runner.removeRunFiles();
        }
    } cleanup{*this, savedFolder};

    const InputFiles files = splitInput(input);
    const fs::path report = runFolder_ / ReportName;
    writeFile(report, files.report);
    for (const auto& [name, bytes] : files.others) writeFile(runFolder_ / name, bytes);

    RunOutcome outcome;
    Interpreter interp;
    interp.reportFileName = report.string();
    PagePrnt::ReportFileName = interp.reportFileName;
    interp.viewerMode = true;
    interp.showPreview = [](Interpreter&) {};  // the window is closed at once
    ensurePageDocument(interp);  // the document of the run's form
    try {
        interp.FillFile();
    } catch (const ReportRunError& e) {
        outcome.runError = e.what();
    }
    const TPageDocument& pages = *interp.pageDocument;
    for (int n = 1; n <= pages.GetPageCount(); ++n) {
        std::string text;
        for (const auto& item : pages.GetPage(n)->Picture.textItems()) text += item.bytes;
        outcome.pageTexts.push_back(std::move(text));
    }
    outcome.jobs = countJobs(outFolder_);
    return outcome;
}

}  // namespace lumeck::fuzz
