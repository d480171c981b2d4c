// The options file (tags applied before every report), the ignore file
// (masks of tags to drop) and the message file (numbered replacement texts).
#include "interpreter.h"

#include "option_values.h"

#include "pageprinter/page_printer_state.h"
#include "platform/process.h"

#include <filesystem>

namespace lumeck {

namespace {

// The Windows system folder of the lookups.
constexpr const char* SystemFolder = "/etc/lumeck";

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::string currentFolder() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string(".") : p.string();
}

// The options or ignore file: a name with a folder part is only tried as
// it stands; a bare name in the current folder, then in the system folder.
std::string findSettingsFile(const std::string& name) {
    const std::string path = portablePath(name);
    if (path.empty()) return {};
    if (path.find('/') != std::string::npos) return isFile(path) ? path : std::string();
    for (const std::string& folder : {currentFolder(), std::string(SystemFolder)}) {
        std::string candidate = folder + "/" + path;
        if (isFile(candidate)) return candidate;
    }
    return {};
}

// The message file: the name as given, its file part in the current
// folder, then beside the running program.
std::string findMessageFile(const std::string& name) {
    const std::string path = portablePath(name);
    if (path.empty()) return {};
    if (isFile(path)) return path;
    const std::string filePart = std::filesystem::path(path).filename().string();
    if (filePart.empty()) return {};
    for (const std::string& folder : {currentFolder(), executableFolder()}) {
        std::string candidate = folder + "/" + filePart;
        if (isFile(candidate)) return candidate;
    }
    return {};
}

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

bool Interpreter::openSettingsFile(const std::string& name, const char* dataKey, LineReader& reader) {
    const std::string path = findSettingsFile(name);
    if (path.empty() || !reader.open(path)) return false;  // skipped without a message
    addCrashFile(path);
    addCrashData(dataKey + path);
    return true;
}

void Interpreter::readOptionsFile(const std::string& name) {
    LineReader reader;
    if (!openSettingsFile(name, "OptionsFile=", reader)) return;
    while (!reader.atEnd()) {
        std::string line = reader.readLine();
        // Only the brackets are escaped in the options file.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i] != '\\') continue;
            if (line[i + 1] == '<') line.replace(i, 2, 1, escape::Less);
            else if (line[i + 1] == '>') line.replace(i, 2, 1, escape::Greater);
        }
        if (line.empty()) continue;  // an empty line draws nothing
        if (line[0] == '<') {
            std::string tag = withoutTrailingBlanks(line).substr(1);
            if (!tag.empty() && tag.back() == '>') tag.pop_back();
            if (tag.empty()) continue;  // "<>" is no tag
            doTag(tag);  // a refused option tag is dropped
        } else {
            printLine(*this, line, false);
        }
    }
}

void Interpreter::readIgnoreFile(const std::string& name) {
    LineReader reader;
    if (!openSettingsFile(name, "IgnoreFile=", reader)) return;
    while (!reader.atEnd()) {
        std::string mask = trimBlanks(reader.readLine());
        if (!mask.empty() && mask.front() == '<') mask.erase(0, 1);
        if (!mask.empty() && mask.back() == '>') mask.pop_back();
        if (mask.empty()) continue;  // an empty mask would only drop "<>"
        if (!ignoreMasks_) ignoreMasks_.emplace();
        ignoreMasks_->push_back(mask);
    }
}

const std::vector<std::string>& Interpreter::ignoreMasks() const {
    static const std::vector<std::string> none;
    return ignoreMasks_ ? *ignoreMasks_ : none;
}

void Interpreter::loadMessages(const std::string& name) {
    messages_.clear();
    const std::string path = findMessageFile(name);
    if (!path.empty()) {
        LineReader reader;
        if (!reader.open(path)) throw ReportIoError("Cannot read the message file \"" + path + "\".");
        while (!reader.atEnd()) {
            std::string line = reader.readLine();
            if (auto comment = line.find("//"); comment != std::string::npos)
                line = withoutTrailingBlanks(line.substr(0, comment));
            messages_.push_back(std::move(line));
        }
    }
    // The page printer's progress texts stay replaced for the program.
    struct Replacement {
        int number;
        std::string* text;
    };
    PagePrntState& shared = ctx.pagePrnt;
    const Replacement replacements[] = {
        {54, &shared.PrintingCancelledText}, {60, &shared.SendingPagesText}, {61, &shared.FinishMarker},
        {62, &shared.CancelText},            {31, &shared.PageText},         {32, &shared.OfText},
    };
    for (const auto& r : replacements)
        if (std::string m = getMessage(r.number); !m.empty()) *r.text = m;
}

std::string Interpreter::getMessage(int n) const {
    if (n < 1 || std::size_t(n) > messages_.size()) return {};
    const std::string& m = messages_[std::size_t(n - 1)];
    if (!ctx.host.messageLineBreakCodes) return m;
    std::string out;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m.compare(i, 3, "#13") == 0) {
            out.push_back('\r');
            i += 2;
        } else {
            out.push_back(m[i]);
        }
    }
    return out;
}

}  // namespace lumeck
