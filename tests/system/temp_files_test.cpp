// Temporary files.
#include "system/temp_files.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

using namespace lumeck;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own by pointing TMPDIR at it, and puts the variable
// back afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("TMPDIR");
        // Unset and empty are kept apart, so that TearDown can unset the variable again instead of
        // leaving it empty.
        hadTmpdir_ = saved != nullptr;
        if (hadTmpdir_) saved_ = saved;
        // Asked before TMPDIR changes, so the new folder lies in the usual temporary folder.
        folder_ = fs::path(tempFolder()) / ("lumeck-util-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        ::setenv("TMPDIR", (folder_.string() + "/").c_str(), 1);
    }
    void TearDown() override {
        if (hadTmpdir_) ::setenv("TMPDIR", saved_.c_str(), 1);
        else ::unsetenv("TMPDIR");
        fs::remove_all(folder_);
    }
    fs::path folder_;
    bool hadTmpdir_ = false;
    std::string saved_;
};

TEST_F(TempFolder, MakeTempFileNameCreatesAnEmptyFileNamedFromThePrefix) {
    // TMPDIR was set with a trailing slash, which tempFolder() takes off.
    EXPECT_EQ(tempFolder(), folder_.string());
    // Of the prefix only the first three characters go into the name: 3 + 4 + 4 = 11.
    const fs::path path = makeTempFileName("~lPrint");
    EXPECT_EQ(path.parent_path(), folder_);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    const std::string name = path.filename().string();
    ASSERT_EQ(name.size(), 11u) << name;  // ~lP + four hex digits + .tmp
    EXPECT_EQ(name.substr(0, 3), "~lP");
    EXPECT_EQ(name.substr(7), ".tmp");
    EXPECT_EQ(name.substr(3, 4).find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
}

TEST_F(TempFolder, MakeTempFileNameNeverReturnsANameTwice) {
    std::set<std::string> names;
    // No file is deleted between the calls; the set drops a repeated name, so 300 entries mean 300
    // different names.
    for (int i = 0; i < 300; ++i) names.insert(makeTempFileName("~pd"));
    EXPECT_EQ(names.size(), 300u);
    for (const std::string& n : names) EXPECT_EQ(fs::path(n).filename().string().substr(0, 3), "~pd");
}

TEST_F(TempFolder, ShortPrefixesAndSlashesStayInTheFolder) {
    // One character of prefix gives 1 + 4 + 4 = 9, none gives 8.
    EXPECT_EQ(fs::path(makeTempFileName("x")).filename().string().size(), 9u);
    EXPECT_EQ(fs::path(makeTempFileName("")).filename().string().size(), 8u);
    // Cut to three characters this prefix is "../", whose slash must not lead out of the folder.
    EXPECT_EQ(fs::path(makeTempFileName("../etc")).parent_path(), folder_);
}

TEST_F(TempFolder, AMissingTemporaryFolderIsAClearError) {
    ::setenv("TMPDIR", (folder_ / "missing").string().c_str(), 1);
    try {
        makeTempFileName("~lP");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
}

}  // namespace
