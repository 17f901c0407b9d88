/*
 * Checks which addresses OpenUrl hands on and how they reach the system. The first tests put a
 * recording or failing function in the opener's place, so nothing is launched; the last one leaves
 * the real opener in, puts scripts of its own first on PATH and reads what they wrote. Refused
 * addresses must fail before the opener is called, and accepted ones must arrive unchanged.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(OpenUrlTest, OnlyWebAddressesReachTheOpener) {
    std::vector<std::string> opened;
    ScopedUrlOpener hook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Besides other schemes this covers a missing host, user information, blanks and control
    // characters, characters outside ASCII, and percent signs without two hex digits. Each gives
    // one logged error.
    const char* refused[] = {
        "file:///etc/passwd",      "javascript:alert(1)",       "ftp://example.com/",         "mailto:a@example.com",
        "/usr/bin/xterm",          "-https://example.com",      "http:/example.com",          "https://",
        "https:///path",           "http://user@evil.example/", "https://a b.example/",       "https://example.com/a b",
        "https://example.com/\n",  "https://example.com/`id`",  "https://example.com/a|b",    "https://example.com/\"x",
        "https://example.com/%zz", "https://example.com/%4",    "https://example.com/привет", "",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(OpenUrl(url));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    EXPECT_TRUE(opened.empty());

    // The case of the scheme does not matter, and shell characters such as $, ; and ' pass, since
    // no shell reads the address.
    const char* accepted[] = {
        "https://example.com/scoreboard/bakvel",  "HTTP://EXAMPLE.COM",
        "http://127.0.0.1:8080/a?b=c&d=%20#top",  "https://[::1]/x",
        "https://example.com/?q=$(reboot);x='y'",
    };
    for (const char* url : accepted) {
        LogCapture log;
        EXPECT_TRUE(OpenUrl(url)) << url;
        EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
}

TEST(OpenUrlTest, AFailingOpenerIsReported) {
    ScopedUrlOpener hook([](const std::string&) { return false; });
    EXPECT_FALSE(OpenUrl("https://example.com/"));
}

// The real opener, with a stand-in xdg-open first on PATH: the address must arrive as one argument,
// with nothing in it run as a command, as it would be if a shell saw it.
TEST(OpenUrlTest, TheSystemOpenerPassesTheAddressWithoutAShell) {
    test::TempDir temp;
    const fs::path record = temp.Path() / "argv";
    const fs::path marker = temp.Path() / "pwned-ran";
    auto script = [](const fs::path& file, const std::string& body) {
        test::WriteFile(file, "#!/bin/sh\n" + body);
        chmod(file.c_str(), 0755);
    };
    // Writes under another name and renames at the end, so once the record exists its contents are
    // complete. It holds the argument count and the first argument.
    script(temp.Path() / "xdg-open", "printf '%s|%s' \"$#\" \"$1\" > '" + record.string() + ".part'\nmv '" +
                                         record.string() + ".part' '" + record.string() + "'\n");
    script(temp.Path() / "pwned", "touch '" + marker.string() + "'\n");

    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (temp.Path().string() + ":" + savedPath).c_str(), 1);
    const std::string sent = "https://example.com/?q=$(pwned)&r=;pwned&t='$(pwned)'";
    const bool started = OpenUrl(sent);
    // Put back before an assertion can leave the test, or later tests would run with the changed
    // PATH.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    // xdg-open runs in a detached grandchild: wait for its record, a bounded number of times.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(record));
    EXPECT_EQ(test::ReadFile(record), "1|" + sent);
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
} // namespace engine
