// A folder of its own for a test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A derived fixture calls SetUp of this one first and TearDown last, as folder_ is empty before
// and gone after.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs that run at the same time apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumeck-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes a file of the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) {
        // A folder within name has to exist already.
        const std::filesystem::path path = folder_ / name;
        // The stream closes at the end of the statement, so the file is complete when its path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string read(const std::string& name) const {
        // A missing file reads as empty text.
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
};
