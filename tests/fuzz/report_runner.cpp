/*
 * Runs one fuzz input as a complete report in a temporary folder and tells what came out of it.
 * The constructor sets up the folders, the printers and the process-wide settings once, and the
 * destructor puts the environment back. In between, run() splits the input at its marker lines,
 * writes the parts as files, lets an Interpreter execute the report and collects page texts, job
 * count and the way it ended. The printers are wrapped so that a page or job begun after the time
 * budget throws. The current folder, environment, printer system and message handler belong to the
 * process, so two runners at once would disturb each other.
 */
#include "report_runner.h"

#include "pageprinter/page_document.h"
#include "pageprinter/page_printer_state.h"
#include "pageprinter/pages.h"
#include "platform/messages.h"
#include "printers/printers.h"
#include "printers/virtual_printers.h"
#include "report/interpreter.h"
#include "report/output.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <time.h>
#include <unistd.h>

namespace lumeck::fuzz {

namespace {

namespace fs = std::filesystem;

// The blank at the end is part of the marker: "%%file a.txt" names a.txt, while a bare "%%file" is
// ordinary text.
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

// Has no path separator among its characters, so a name made of them stays within the run folder.
bool nameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// The file name of a marker line, if the line is one.
std::optional<std::string> markerName(std::string_view line) {
    if (line.substr(0, FileMarker.size()) != FileMarker) return std::nullopt;
    std::string_view name = line.substr(FileMarker.size());
    // Lines are cut at the line feed, so a CR LF file leaves its CR at the end of the name.
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    // A refused name makes the line ordinary content of the current file. The leading dot rules
    // out "." and "..", and the report's own name is refused because the further files are written
    // after the report and would replace it.
    if (name.empty() || name.size() > 64 || name[0] == '.' || name == ReportName) return std::nullopt;
    for (char c : name)
        if (!nameCharacter(c)) return std::nullopt;
    return std::string(name);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A stream that failed to open stays in error, so this check catches that case too.
    if (!out) throw std::runtime_error("Cannot write " + path.string());
}

// Keeps an unset variable apart from an empty one, so that it can be unset again later. The value
// is copied because setenv may invalidate the pointer.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

// Empties the folder but keeps it for the next run. Errors go to ec instead of being thrown, since
// Cleanup calls this from its destructor.
void removeContents(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) fs::remove_all(it->path(), ec);
}

// A folder that cannot be read counts as not empty.
bool emptyFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

// Takes one ".ticket" file as one job; other files in the folder do not count.
int countJobs(const fs::path& folder) {
    int jobs = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ticket") ++jobs;
    return jobs;
}

// The processor time of the calling thread, in seconds.
double threadSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// What a printer says when the run's print budget is used up: a printer
// error like a full printer's, so the run ends the way it ends on one.
class PrintBudgetUsedUp : public PrinterError {
public:
    PrintBudgetUsedUp() : PrinterError("The fuzzing printers' budget for this report is used up.") {}
};

// A job of a virtual printer that refuses every page begun after the
// budget is used up.
class BudgetedJob : public PrintJobSink {
public:
    BudgetedJob(std::unique_ptr<PrintJobSink> job, const PrintBudget& budget)
        : job_(std::move(job)), budget_(budget) {}
    Canvas& beginPage(const DeviceMode& mode) override {
        // Checked before the real job sees the page, so a page already begun can still be ended,
        // and end() and abort() still get through.
        if (budget_.usedUp()) throw PrintBudgetUsedUp();
        return job_->beginPage(mode);
    }
    void endPage() override { job_->endPage(); }
    void rawData(std::string_view bytes) override { job_->rawData(bytes); }
    void end() override { job_->end(); }
    void abort() override { job_->abort(); }

private:
    std::unique_ptr<PrintJobSink> job_;
    // A reference to the runner's budget, which must outlive the job.
    const PrintBudget& budget_;
};

class BudgetedPrinter : public PrinterDevice {
public:
    BudgetedPrinter(std::shared_ptr<PrinterDevice> printer, const PrintBudget& budget)
        : printer_(std::move(printer)), budget_(budget) {}
    const PrinterCaps& caps() const override { return printer_->caps(); }
    std::unique_ptr<PrintJobSink> startJob(const std::string& title, const DeviceMode& mode) override {
        if (budget_.usedUp()) throw PrintBudgetUsedUp();
        return std::make_unique<BudgetedJob>(printer_->startJob(title, mode), budget_);
    }

private:
    std::shared_ptr<PrinterDevice> printer_;
    const PrintBudget& budget_;
};

// The virtual printers of the INI file, each behind a BudgetedPrinter.
class BudgetedPrinterSystem : public PrinterSystem {
public:
    BudgetedPrinterSystem(std::string iniPath, const PrintBudget& budget)
        : printers_(std::move(iniPath)), budget_(budget) {}
    const std::vector<std::shared_ptr<PrinterDevice>>& printers() override {
        const auto& list = printers_.printers();
        // Compares the devices by pointer, so the wrappers stay the same objects from call to call
        // until the list changes. wrappedFrom_ also keeps the old devices alive, so a new one
        // cannot turn up at an old address and pass for it.
        if (list != wrappedFrom_) {
            wrappedFrom_ = list;
            wrapped_.clear();
            for (const auto& p : list) wrapped_.push_back(std::make_shared<BudgetedPrinter>(p, budget_));
        }
        return wrapped_;
    }
    std::string defaultPrinterEntry() override { return printers_.defaultPrinterEntry(); }
    bool setDefaultPrinter(const std::string& name) override { return printers_.setDefaultPrinter(name); }
    void reload() override { printers_.reload(); }

private:
    VirtualPrinterSystem printers_;
    const PrintBudget& budget_;
    std::vector<std::shared_ptr<PrinterDevice>> wrappedFrom_;
    std::vector<std::shared_ptr<PrinterDevice>> wrapped_;
};

}  // namespace

// The clock is that of the calling thread, so start() and usedUp() have to run on the same one.
// Time spent waiting does not count, but interpreting the report does, not just printing.
void PrintBudget::start() { start_ = threadSeconds(); }

bool PrintBudget::usedUp() const { return threadSeconds() - start_ > seconds_; }

// Drops the marker lines and keeps all other bytes, line ends included: "A\n%%file x.ini\nB\nC"
// gives the report "A\n" and x.ini with "B\nC". Text before the first marker is the report.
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
            // A repeated name gets a second entry; run() writes the entries in order, so the last
            // one wins.
            files.others.emplace_back(std::move(*name), std::string());
            current = long(files.others.size()) - 1;
        } else {
            // Looked up anew for each line, because emplace_back may move the entries and leave an
            // older reference dangling.
            std::string& file = current < 0 ? files.report : files.others[std::size_t(current)].second;
            file.append(input.substr(pos, next - pos));
        }
        pos = next;
    }
    return files;
}

ReportRunner::ReportRunner(double printSeconds) : budget_(printSeconds) {
    std::string pattern = (fs::temp_directory_path() / "lumeck-reports-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a folder for the report runs");
    root_ = pattern;
    runFolder_ = root_ / "run";
    outFolder_ = root_ / "out";
    fs::create_directories(runFolder_);
    fs::create_directories(outFolder_);
    writeFile(root_ / "printers.ini", PrintersIni);

    // Must be read before the setenv calls below overwrite them.
    savedPrinters_ = environment("LUMECK_PRINTERS");
    savedTemp_ = environment("TMPDIR");
    ::setenv("LUMECK_PRINTERS", (root_ / "printers.ini").c_str(), 1);
    // Temporary files of a run (a PDF to show, a crash report) land in the
    // run folder and go with it.
    ::setenv("TMPDIR", runFolder_.c_str(), 1);
    setPrinterSystem(std::make_unique<BudgetedPrinterSystem>((root_ / "printers.ini").string(), budget_));
    // Answers with a default MsgAnswer at once, so no run waits for a user.
    setMessageHandler([](const MessageRequest&) { return MsgAnswer{}; });
}

ReportRunner::~ReportRunner() {
    setMessageHandler({});
    restoreEnvironment("LUMECK_PRINTERS", savedPrinters_);
    restoreEnvironment("TMPDIR", savedTemp_);
    // The printer system refers to budget_, so it is replaced here, while that member still
    // exists.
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
    // Declared before the interpreter and therefore destroyed after it, also when an exception
    // leaves run(). It returns to the old folder first and then empties the run's folders.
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
    // Started after the files are written, so their cost is not charged to the report.
    budget_.start();
    Interpreter interp(context_);
    interp.reportFileName = report.string();
    context_.pagePrnt.ReportFileName = interp.reportFileName;
    interp.viewerMode = true;
    interp.showPreview = [](Interpreter&) {};  // the window is closed at once
    ensurePageDocument(interp);  // the document of the run's form
    try {
        // Exceptions other than the two caught below leave run() for the caller to judge.
        interp.FillFile();
    } catch (const ReportRunError& e) {
        outcome.runError = e.what();
    } catch (const PrintBudgetUsedUp&) {
        outcome.printBudgetUsedUp = true;
    }
    // Read after a failed run as well, so pages finished before the error still appear in the
    // outcome.
    const TPageDocument& pages = *interp.pageDocument;
    for (int n = 1; n <= pages.GetPageCount(); ++n) {
        std::string text;
        for (const auto& item : pages.GetPage(n)->Picture.textItems()) text += item.bytes;
        outcome.pageTexts.push_back(std::move(text));
    }
    // Has to happen before the return, since Cleanup then empties the output folder.
    outcome.jobs = countJobs(outFolder_);
    return outcome;
}

}  // namespace lumeck::fuzz
