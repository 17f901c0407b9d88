#pragma once
// The built game as a child process, for tests that signal it, time it or read its two outputs apart:
// standard output and standard error go to files of their own, the environment is the test's plus what
// the test adds, and waiting has a deadline (a child that outlives it is killed and reported).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class GameProcess final {
public:
    // environment: "NAME=value" entries set on top of the test's own; "NAME" alone unsets it.
    GameProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
        static int counter = 0;
        const std::string stem = (std::filesystem::temp_directory_path() /
                                  ("durak-process-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                                     .string();
        _out = stem + ".out";
        _err = stem + ".err";
        std::vector<std::string> args = {DURAK_BINARY};
        args.insert(args.end(), arguments.begin(), arguments.end());
        _pid = fork();
        if (_pid == 0) {
            for (const std::string& e : environment) {
                const auto eq = e.find('=');
                if (eq == std::string::npos)
                    unsetenv(e.c_str());
                else
                    setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            const int out = open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (_pid > 0 && !_reaped) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove(_out, ignored);
        std::filesystem::remove(_err, ignored);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    [[nodiscard]] bool Started() const { return _pid > 0; }
    void Signal(int signal) const { kill(_pid, signal); }

    // The exit code, or 128 + the signal that ended it (as a shell reports it); -1 when it had to be
    // killed at the deadline.
    int Wait(std::chrono::seconds deadline) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(_pid, SIGKILL);
                waitpid(_pid, &status, 0);
                _reaped = true;
                ADD_FAILURE() << "the game was still running after " << deadline.count() << " s";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    [[nodiscard]] std::string Out() const { return Read(_out); }
    [[nodiscard]] std::string Err() const { return Read(_err); }

private:
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    pid_t _pid{-1};
    bool _reaped{false};
    std::string _out;
    std::string _err;
};

} // namespace testing_support
