// Child processes of the bench, started with argument vectors (never a
// shell): their wall time, optionally with the standard output read back,
// and a pipeline of two programs.
//
// Their peak memory is not measured here: Linux carries a process's peak
// resident set across exec, so what wait4 reports for a program started
// from the bench is at least the bench's own peak. A program's own peak is
// read in the program itself, or measured by GNU time, which starts it from
// a small process of its own.
#pragma once

#include <string>
#include <vector>

namespace lumeck::bench {

struct Finished {
    bool ok = false;        // exited with 0
    std::string failure;    // how it ended otherwise
    double seconds = 0;     // from the start to the end of the last process
    std::string output;     // standard output, where it was read back
};

// Runs program (looked up in PATH) with args, reading back its standard
// output; its standard error goes to the file errorLog.
Finished runReadingOutput(const std::string& program, const std::vector<std::string>& args,
                          const std::string& errorLog);

// first | second: the standard output of the first is the standard input of
// the second; both write their standard error to errorLog.
Finished runPipeline(const std::string& first, const std::vector<std::string>& firstArgs,
                     const std::string& second, const std::vector<std::string>& secondArgs,
                     const std::string& errorLog);

}  // namespace lumeck::bench
