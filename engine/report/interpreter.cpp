// The report run: reset, options, the line loop, the end of a run, the
// clean-up.
#include "interpreter.h"

#include "dispatcher.h"
#include "output.h"

namespace lumeck {

namespace {
bool g_runUnderWay = false;
}

RunProgress::~RunProgress() = default;

ProcessState& processState() {
    static ProcessState state;
    return state;
}

const std::string* NamedPositions::find(const std::string& name) const {
    for (const auto& e : entries)
        if (e.first == name) return &e.second;
    return nullptr;
}

void NamedPositions::set(const std::string& name, const std::string& value) {
    for (auto& e : entries)
        if (e.first == name) {
            e.second = value;
            return;
        }
    entries.emplace_back(name, value);
}

Interpreter::Interpreter() = default;
Interpreter::~Interpreter() = default;

bool Interpreter::runUnderWay() { return g_runUnderWay; }

std::string Interpreter::interpreterCaption() { return std::string("Morvane version ") + versionText; }

void Interpreter::FillFile() {
    if (g_runUnderWay) throw ReportRunError("A report run is already under way in this process.");
    g_runUnderWay = true;
    running_ = true;
    struct Guard {
        Interpreter& i;
        ~Guard() {
            i.running_ = false;
            g_runUnderWay = false;
        }
    } guard{*this};
    resetInterpreter();
    endRun();
}

void Interpreter::resetInterpreter() {}
void Interpreter::endRun() {}
void Interpreter::resetPrinter() {}

bool Interpreter::doTag(const std::string& tagText) {
    tagName_ = restoreEscapes(tagText);
    for (auto& c : tagName_)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    auto eq = tagName_.find('=');
    tagValue_ = eq == std::string::npos ? std::string() : tagName_.substr(eq + 1);
    if (const KeywordRow* row = findKeyword(tagName_)) return row->handler(*this, restoreEscapes(tagText)) == TagResult::Accepted;
    startOutput(*this);
    return dispatchToHandlers(*this, restoreEscapes(tagText));
}

void Interpreter::setToolbarButtons(const std::string&) {}
void Interpreter::readOptionsFile(const std::string&) {}
void Interpreter::readIgnoreFile(const std::string&) {}
void Interpreter::loadMessages(const std::string&) {}
std::string Interpreter::getMessage(int n) const {
    if (n < 1 || n > int(messages_.size())) return {};
    return messages_[std::size_t(n - 1)];
}
const std::vector<std::string>& Interpreter::ignoreMasks() const {
    static const std::vector<std::string> none;
    return ignoreMasks_ ? *ignoreMasks_ : none;
}
void Interpreter::openMergeInput(const std::string&) {}
void Interpreter::closeMergeInput() { merge = MergeInput{}; }
bool Interpreter::mergeNext() { return false; }
void Interpreter::addCrashFile(const std::string& path) { crashFiles_.push_back(path); }
void Interpreter::addCrashData(const std::string& line) { crashData_.push_back(line); }
int Interpreter::referencePageNumber() const {
    return output.directPrinting || output.pdfDirect ? 0 : output.pageCounter;
}
void Interpreter::runLines() {}
void Interpreter::endOfRun() {}
void Interpreter::publishCrashReport() {}

}  // namespace lumeck
