// A scratch folder that is the current folder while a test runs: relative
// names of a report land in it, and the folder before comes back after.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>

struct WorkingFolder {
    QTemporaryDir dir;
    std::string folder;  // its canonical path
    std::filesystem::path savedFolder;

    // Called from a fixture's SetUp (it asserts).
    void enter() {
        ASSERT_TRUE(dir.isValid());
        folder = std::filesystem::canonical(dir.path().toStdString()).string();
        std::error_code ec;
        savedFolder = std::filesystem::current_path(ec);
        std::filesystem::current_path(folder);
    }
    void leave() {
        std::error_code ec;
        std::filesystem::current_path(savedFolder, ec);
    }
};
