// The engine's folders are layers, lowest first. A file may include headers
// of its own folder and of the layers below it, never of a layer above; the
// plain utility routines use the standard library only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The position is the rank, from util at 0 to preview at 7, so a new folder must be inserted at
// its proper height.
const std::vector<std::string> layers = {"util",   "platform",    "pdf",    "printers",
                                         "system", "pageprinter", "report", "preview"};

int rankOf(const std::string& folder) {
    auto it = std::find(layers.begin(), layers.end(), folder);
    return it == layers.end() ? -1 : int(it - layers.begin());
}

struct Include {
    std::string file;
    int line;
    std::string target;
    bool angled;
};

std::vector<Include> includesOf(const fs::path& file, const fs::path& engine) {
    // Group 1 is the opening delimiter, group 2 the name. The anchor skips includes behind "//",
    // but the match knows nothing of block comments or #if.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        std::smatch m;
        if (std::regex_search(text, m, directive))
            found.push_back({fs::relative(file, engine).string(), n, m[2].str(), m[1].str() == "<"});
    }
    return found;
}

TEST(EngineLayers, NoFileIncludesALayerAboveItsOwn) {
    const fs::path engine = fs::path(LUMECK_SOURCE_DIR) / "engine";
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        ++files;
        // For a file directly in engine/ this is the file's own name, which has no rank and is
        // reported below.
        const std::string folder = fs::relative(path, engine).begin()->string();
        const int own = rankOf(folder);
        if (own < 0) {
            faults.push_back(folder + ": a folder of engine/ that is no layer");
            continue;
        }
        for (const Include& inc : includesOf(path, engine)) {
            const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target;
            if (inc.angled) {
                // rfind with position 0 tests for a prefix: <QString> is a fault in util, <vector>
                // is not. Angled includes in other folders go unchecked.
                if (folder == "util" && inc.target.rfind("Q", 0) == 0)
                    faults.push_back(where + " (the utility layer uses the standard library only)");
                continue;
            }
            // Tested before the folder is cut off, since "../pdf/x.h" would otherwise be reported
            // as naming an unknown layer "..".
            if (inc.target.find("..") != std::string::npos) {
                faults.push_back(where + " (name headers from engine/, not by a relative path)");
                continue;
            }
            const auto slash = inc.target.find('/');
            if (slash == std::string::npos) continue;  // a header of the same folder
            // A file in pdf (2) may name "util/x.h" (0) but not "report/x.h" (6); equal ranks
            // pass.
            const int target = rankOf(inc.target.substr(0, slash));
            if (target < 0)
                faults.push_back(where + " (not a layer of the engine)");
            else if (target > own)
                faults.push_back(where + " (a layer above " + folder + ")");
        }
    }
    // If no source file were found, the loop would report nothing and the test would pass without
    // checking anything.
    EXPECT_GT(files, 0);
    // Faults are collected first and reported singly, so one run shows them all.
    for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
