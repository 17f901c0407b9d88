// A crash leaves a short report behind and still dies of its own cause. Each crash happens in a child
// process, which the test then reads.
#include "engine/platform/CrashReport.h"

#include "tests/engine/platform/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Recurses until the stack runs out; the limit only keeps the compiler from calling the recursion endless.
[[gnu::noinline]] int Recurse(int depth) {
    volatile char page[4096];
    page[0] = char(depth);
    return depth > (1 << 30) ? 0 : Recurse(depth + 1) + page[0];
}

TEST(CrashReport, AFatalSignalOrAnUncaughtExceptionIsReportedAndStillKillsTheProcess) {
    const struct {
        const char* name;
        std::function<void()> crash;
        int signal;
        const char* cause;
    } cases[] = {
        {"invalid memory access", [] { raise(SIGSEGV); }, SIGSEGV, "crashed: SIGSEGV (invalid memory access)"},
        {"abort", [] { std::abort(); }, SIGABRT, "crashed: SIGABRT (aborted)"},
        // Thrown on a thread of its own, where nothing catches it (the test body would be caught by the test
        // framework).
        {"uncaught exception", [] { std::thread([] { throw std::runtime_error("the deck ran dry"); }).join(); },
         SIGABRT, "crashed: uncaught exception: the deck ran dry"},
        {"stack overflow", [] { static_cast<void>(Recurse(0)); }, SIGSEGV, "crashed: SIGSEGV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const fs::path state = temp.Path() / "state" / "durak"; // made by the report
        const fs::path errors = temp.Path() / "stderr.txt";
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            CrashContext context;
            context.version = "9.9";
            context.arguments = {"durak", "--headless", "--scene", "Sample Scene"};
            context.seed = 77;
            context.stateDir = state;
            CrashReport::Install(context);
            CrashReport::SetFrame(4711);
            c.crash();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the process dies of its own cause";
        EXPECT_EQ(WTERMSIG(status), c.signal);

        std::vector<fs::path> reports;
        if (fs::is_directory(state))
            for (const auto& entry : fs::directory_iterator(state))
                reports.push_back(entry.path());
        ASSERT_EQ(reports.size(), 1u);
        const std::string name = reports[0].filename().string();
        EXPECT_TRUE(name.starts_with("crash-") && name.ends_with(".txt")) << name;
        const std::string report = test::ReadFile(reports[0]);
        for (const char* line : {c.cause, "version: 9.9\n", "arguments: durak --headless --scene 'Sample Scene'\n",
                                 "seed: 77\n", "frame: 4711\n", " UTC\n", "backtrace:\n"})
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
        const auto backtrace = report.find("backtrace:\n");
        EXPECT_GT(report.size(), backtrace + 20) << "the backtrace has frames";
        EXPECT_NE(test::ReadFile(errors).find("a report is in " + reports[0].string()), std::string::npos)
            << test::ReadFile(errors);
    }
}

} // namespace
} // namespace engine
