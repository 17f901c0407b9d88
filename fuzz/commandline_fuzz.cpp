// libFuzzer target: the command-line parser. The input is split into arguments at line breaks (so that the
// seeds are plain text; an argument holding a line break is the one thing left out). Whatever they
// are, the parser returns, and:
//   - it stops with code 0 only for --help or --version, and with code 2 with a message that points to
//     --help for everything it refuses;
//   - options it accepts are consistent: no value that is an option, sizes in range, and none of the
//     combinations the parser promises to refuse.
#include "app/CommandLine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "command-line fuzz: %s\n", what);
    std::abort();
}

bool IsValue(const std::string& value) {
    return !value.empty() && value.rfind("--", 0) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"durak"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(current);
    if (arguments.size() > 64) return -1; // a command line, not a file
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());

    app::Options o;
    const app::ParseOutcome out = app::ParseCommandLine(int(argv.size()), argv.data(), o, "9.9");
    if (out.exitCode) {
        Require(*out.exitCode == 0 || *out.exitCode == 2, "the exit codes are 0 and 2");
        if (*out.exitCode == 0) {
            Require(out.message == app::USAGE || out.message == "durak 9.9\n", "code 0 is help or version");
        } else {
            Require(out.message.rfind("durak: ", 0) == 0, "an error names the program");
            Require(out.message.size() >= 17 &&
                        out.message.compare(out.message.size() - 17, 17, "see durak --help\n") == 0,
                    "an error points to --help");
        }
        return 0;
    }
    Require(!(o.headless && o.offscreen), "--headless and --offscreen exclude each other");
    Require(!(o.verbose && o.quiet), "--verbose and --quiet exclude each other");
    Require(o.width >= 1 && o.width <= 16384 && o.height >= 1 && o.height <= 16384, "the size is in range");
    Require(!o.frames || *o.frames >= 0, "frames are not negative");
    Require(!o.matches || *o.matches >= 1, "at least one match");
    Require(o.autoplay || (!o.autoplayHints && !o.autoplayStory), "the bot's options need the bot");
    Require(o.autoplay || (!o.autoplayPad && !o.autoplayRandom), "the bot's form needs the bot");
    Require(!(o.autoplayPad && o.autoplayRandom), "the bot plays in one form");
    Require(!o.matches || o.autoplay || !o.arena.empty(), "a number of matches needs the bot or the arena");
    Require(o.arena.empty() ||
                (o.arena.size() == 2 && !o.autoplay && o.replay.empty() && o.record.empty() && o.scene.empty()),
            "the arena plays two opponents and no game");
    Require(o.screenshot.empty() || (!o.headless && o.frames && *o.frames >= 1), "a screenshot has a frame");
    Require(o.replay.empty() || (!o.autoplay && !o.seed && o.scene.empty() && !o.sizeGiven && o.record.empty()),
            "a replay decides what its tape decides");
    for (const std::string* value : {&o.scene, &o.screenshot, &o.dataDir, &o.configDir, &o.record, &o.replay})
        Require(value->empty() || IsValue(*value), "no option is taken as a value");

    const app::ParseOutcome scene = app::CheckScene(o, {"GameEntry", "Menu", "SampleScene"});
    Require(!scene.exitCode || *scene.exitCode == 2, "an unknown scene is code 2");
    return 0;
}
