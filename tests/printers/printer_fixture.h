// A temporary folder with a printers.ini, installed as the printer system.
#pragma once

#include "printers/printers.h"
#include "printers/virtual_printers.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumeck::testing {

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Runs a program with an argument vector; its standard output, or
// "<failed>" when it did not run to a zero exit within 30 s.
inline std::string runProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return "<failed>";
    }
    return p.readAllStandardOutput().toStdString();
}

class VirtualPrintersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string iniPath;
    Printer printerObject;

    // The printer object of the test (a program's engine context has one).
    Printer& printer() { return printerObject; }

    std::string folder() const { return dir.path().toStdString(); }

    // Writes the INI text and installs its printers as the printer system.
    VirtualPrinterSystem& install(const std::string& iniText) {
        iniPath = folder() + "/printers.ini";
        writeText(iniPath, iniText);
        auto system = std::make_unique<VirtualPrinterSystem>(iniPath);
        VirtualPrinterSystem& ref = *system;
        setPrinterSystem(std::move(system));
        return ref;
    }

    void TearDown() override { setPrinterSystem(nullptr); }
};

}  // namespace lumeck::testing
