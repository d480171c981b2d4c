/*
 * Runs programs as child processes and reports success, failure text and wall time in a Finished.
 * Both public functions create a pipe, spawn through start(), close the parent's copies of the
 * pipe ends and then reap with finish(). One drains the pipe itself; the other joins two children
 * with it. A program that fails is recorded in the result, while a failing system call for pipe,
 * spawn or wait throws.
 */
#include "child_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace lumeck::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Owns both descriptors; -1 marks a closed end, so an early close and the destructor never close
// the same one twice.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        // O_CLOEXEC keeps the pipe's own descriptors out of the children, which get just the dup2
        // copies. A stray write end in a child would hold back end of file.
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

// Starts program with standard input and output from the given descriptors
// (-1: the bench's own) and standard error appended to errorLog.
pid_t start(const std::string& program, const std::vector<std::string>& args, int in, int out,
            const std::string& errorLog) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into words, which must stay unchanged until the spawn returns.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno.
    if (error != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    return pid;
}

// Waits for the process and tells how it ended.
void finish(pid_t pid, const std::string& program, Finished& result) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("wait: ") + std::strerror(errno));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    result.ok = false;
    // Failures of a pipeline add up, as in "time exited with 1; time ended by signal 9".
    if (!result.failure.empty()) result.failure += "; ";
    result.failure += program + (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                                                   : " ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace

Finished runReadingOutput(const std::string& program, const std::vector<std::string>& args,
                          const std::string& errorLog) {
    Finished result;
    result.ok = true;
    Pipe output;
    const auto begin = Clock::now();
    const pid_t pid = start(program, args, -1, output.write, errorLog);
    // While the parent holds a write end, read() cannot return 0 and the loop below would hang.
    output.closeWrite();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(output.read, buffer, sizeof buffer);
        if (n > 0) result.output.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR) break;
    }
    // Waiting comes after draining, since a child blocked on a full pipe would never exit.
    finish(pid, program, result);
    result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return result;
}

Finished runPipeline(const std::string& first, const std::vector<std::string>& firstArgs,
                     const std::string& second, const std::vector<std::string>& secondArgs,
                     const std::string& errorLog) {
    Finished result;
    result.ok = true;
    Pipe between;
    const auto begin = Clock::now();
    const pid_t firstPid = start(first, firstArgs, -1, between.write, errorLog);
    between.closeWrite();
    pid_t secondPid = -1;
    try {
        secondPid = start(second, secondArgs, between.read, -1, errorLog);
    } catch (...) {
        // With no reader left, the first program's writes fail instead of blocking, so the wait
        // below can end.
        between.closeRead();
        finish(firstPid, first, result);
        throw;
    }
    between.closeRead();
    finish(firstPid, first, result);
    finish(secondPid, second, result);
    result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return result;
}

}  // namespace lumeck::bench
