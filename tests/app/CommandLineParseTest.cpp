// The command-line parser: what each option sets, and the mistakes it refuses (exit code 2, with a
// pointer to --help).
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The options and the parser's verdict from one call, so that a test can check both. An empty
// outcome.exitCode means that the game should go on and run; a value, zero included, means that it
// should stop with that code.
struct Parsed {
    app::Options options;
    app::ParseOutcome outcome;
};

// Puts a program name in front, since the parser takes its arguments as main does, with the name
// in argv[0]. The "9.9" is the version text the caller hands in, which is what --version prints
// back.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "durak");
    Parsed p;
    p.outcome = app::ParseCommandLine(int(args.size()), args.data(), p.options, "9.9");
    return p;
}

TEST(CommandLineParse, OptionsReachTheirFields) {
    // --headless is left out because it and --offscreen are refused together, and --frames is
    // needed because --screenshot without a frame to save is refused.
    const Parsed p =
        Parse({"--offscreen", "--scene", "Demo", "--frames", "12", "--screenshot", "out.png", "--size", "640x360",
               "--fullscreen", "--no-sound", "--data-dir", "/d", "--config-dir", "/c", "--seed", "42"});
    ASSERT_FALSE(p.outcome.exitCode) << p.outcome.message;
    EXPECT_TRUE(p.options.offscreen);
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.scene, "Demo");
    EXPECT_EQ(p.options.frames, 12);
    EXPECT_EQ(p.options.screenshot, "out.png");
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 360);
    // An optional with three states: true, false, or empty when neither flag was given.
    EXPECT_EQ(p.options.fullscreen, true);
    EXPECT_FALSE(p.options.sound);
    EXPECT_EQ(p.options.dataDir, "/d");
    EXPECT_EQ(p.options.configDir, "/c");
    EXPECT_EQ(p.options.seed, 42u);

    EXPECT_EQ(Parse({"--fullscreen", "--windowed"}).options.fullscreen, false); // the last one wins
    // Empty and not false, so that "not asked" stays distinct from --windowed.
    EXPECT_FALSE(Parse({}).options.fullscreen.has_value());
    // A capital X separates the two numbers as well as a small one.
    EXPECT_EQ(Parse({"--size", "1920X1080"}).options.width, 1920);
}

// The bot's form and its hints and story combine freely: through the controller too.
TEST(CommandLineParse, TheBotsFormTakesItsHintsAndStory) {
    const Parsed p = Parse({"--autoplay", "pad", "--autoplay-hints", "--autoplay-story", "--matches", "3"});
    ASSERT_FALSE(p.outcome.exitCode) << p.outcome.message;
    // The word after --autoplay picks the form: "pad" and "random" each set their own flag and
    // leave the other false.
    EXPECT_TRUE(p.options.autoplay && p.options.autoplayPad && !p.options.autoplayRandom);
    EXPECT_TRUE(p.options.autoplayHints && p.options.autoplayStory);
    EXPECT_EQ(p.options.matches, 3);
    const Parsed r = Parse({"--autoplay", "random", "--autoplay-story"});
    ASSERT_FALSE(r.outcome.exitCode) << r.outcome.message;
    EXPECT_TRUE(r.options.autoplayRandom && !r.options.autoplayPad && r.options.autoplayStory);
}

TEST(CommandLineParse, HelpAndVersionStopWithCodeZero) {
    const Parsed help = Parse({"--help"});
    // Zero is a value here, not an empty code: the caller must stop, but with success.
    EXPECT_EQ(help.outcome.exitCode, 0);
    for (const char* option : {"--offscreen", "--screenshot", "--size", "--fullscreen", "--windowed", "--no-sound",
                               "--data-dir", "--config-dir", "--headless", "--frames"})
        EXPECT_NE(help.outcome.message.find(option), std::string::npos) << option;
    EXPECT_EQ(Parse({"--version"}).outcome.message, "durak 9.9\n");
}

// Every option the help lists is one the parser takes, and each but --help and --version says its default
// in brackets before the next option begins.
TEST(CommandLineParse, TheHelpListsEachOptionWithItsDefault) {
    const std::string usage = app::USAGE;
    std::vector<std::string> listed;
    // An option's entry is a line indented by exactly two spaces before its dashes, so deeper
    // continuation lines are not taken for options. Searching on from at + 1 steps past the match
    // just found.
    for (std::size_t at = usage.find("\n  --"); at != std::string::npos; at = usage.find("\n  --", at + 1)) {
        // Skips the newline and the two spaces, three characters, so that the name keeps its
        // dashes. It ends at the first space or line end: "\n  --seed N" would give "--seed".
        const std::size_t start = at + 3, end = usage.find_first_of(" \n", start);
        listed.push_back(usage.substr(start, end - start));
        // The entry runs to the next option or to the end of the text, so a default written on a
        // continuation line still counts.
        const std::size_t next = usage.find("\n  --", start);
        const std::string entry = usage.substr(start, (next == std::string::npos ? usage.size() : next) - start);
        const bool printsAndExits = listed.back() == "--help" || listed.back() == "--version";
        EXPECT_TRUE(printsAndExits || entry.find('[') != std::string::npos) << listed.back() << " names no default";
    }
    // Proves that the scan above found real entries; with an empty list the loop below would pass
    // without checking anything.
    for (const char* option : {"--verbose", "--quiet", "--replay", "--autoplay"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), option), listed.end()) << option;
    // Each option is given alone, so one that needs a value or a partner may still be refused.
    // Only being called unknown counts as a failure here.
    for (const std::string& option : listed) {
        const Parsed p = Parse({option.c_str()});
        EXPECT_EQ(p.outcome.message.find("unknown option '" + option), std::string::npos) << option;
    }
}

TEST(CommandLineParse, VerboseAndQuietSetTheLogAndExcludeEachOther) {
    EXPECT_TRUE(Parse({"--verbose"}).options.verbose);
    EXPECT_TRUE(Parse({"--quiet"}).options.quiet);
    EXPECT_FALSE(Parse({}).options.verbose || Parse({}).options.quiet);
    const Parsed both = Parse({"--verbose", "--quiet"});
    EXPECT_EQ(both.outcome.exitCode, 2);
    EXPECT_NE(both.outcome.message.find("exclude each other"), std::string::npos);
}

TEST(CommandLineParse, MistakesAreRefusedWithCodeTwo) {
    // One mistake a row: a missing or empty value, a malformed or out-of-range number, or options
    // that do not go together. "0x720" is a width of zero by 720, not a hexadecimal number.
    const std::vector<std::vector<const char*>> wrong = {
        {"--bogus"},
        {"--size"},
        {"--size", "1280"},
        {"--size", "0x720"},
        {"--size", "1280x-5"},
        {"--size", "99999x720"},
        {"--size", "12a0x720"},
        {"--frames", "-3"},
        {"--screenshot"},
        {"--screenshot", "a.png"}, // no frame to save
        {"--screenshot", "a.png", "--frames", "0"},
        {"--headless", "--screenshot", "a.png", "--frames", "3"}, // no graphics to read back
        {"--headless", "--offscreen"},
        {"--data-dir"},
        {"--config-dir", ""},
    };
    for (const auto& args : wrong) {
        const Parsed p = Parse(args);
        // Several rows begin with the same option, so a failure prints the whole row.
        std::string joined;
        for (const char* a : args)
            joined += std::string(a) + " ";
        EXPECT_EQ(p.outcome.exitCode, 2) << joined;
        EXPECT_NE(p.outcome.message.find("--help"), std::string::npos) << joined;
    }
}

TEST(CommandLineParse, AnOptionWhereAValueBelongsIsRefusedByName) {
    // In each row the second word is the option standing where the first one's value belongs. That
    // is why the check below looks for args[1] in the message: the first row must say "--headless
    // is an option, not a value".
    const std::vector<std::vector<const char*>> wrong = {
        {"--scene", "--headless"},
        {"--frames", "--seed", "3"},
        {"--data-dir", "--config-dir", "/c"},
        {"--screenshot", "--frames", "3"},
    };
    for (const auto& args : wrong) {
        const Parsed p = Parse(args);
        EXPECT_EQ(p.outcome.exitCode, 2) << args[0];
        EXPECT_NE(p.outcome.message.find(std::string(args[1]) + " is an option, not a value"), std::string::npos)
            << p.outcome.message;
    }
    EXPECT_EQ(Parse({"--frames", "0"}).options.frames, 0) << "zero frames: start up and exit";
    EXPECT_EQ(Parse({"--scene", "-odd"}).options.scene, "-odd") << "a single dash is still a value";
}

// The scene check that runs before a backend is opened.
TEST(CommandLineParse, OnlyTheGamesScenesMayBeAskedFor) {
    // The names are passed in, so this check needs neither an engine nor the game's own scene
    // list.
    const std::vector<std::string> known{"GameEntry", "Menu", "SampleScene"};
    // An empty name passes, and "menu" is refused because the comparison heeds case.
    struct Case {
        const char* scene;
        bool refused;
    } const cases[] = {{"", false}, {"Menu", false}, {"SampleScene", false}, {"Bogus", true}, {"menu", true}};
    for (const Case& c : cases) {
        app::Options o;
        o.scene = c.scene;
        const app::ParseOutcome out = app::CheckScene(o, known);
        EXPECT_EQ(out.exitCode.has_value(), c.refused) << c.scene;
        // An accepted scene has no code and no refusal to look at.
        if (!c.refused) continue;
        EXPECT_EQ(out.exitCode, 2);
        EXPECT_NE(out.message.find(std::string("'") + c.scene + "'"), std::string::npos) << out.message;
        // The refusal lists the known names in the order given, joined by commas.
        EXPECT_NE(out.message.find("GameEntry, Menu, SampleScene"), std::string::npos) << out.message;
    }
}

} // namespace

namespace {

TEST(CommandLineParse, TheArenaTakesTwoOpponentsAndTheOpponentOptionOnlyItsTwoNames) {
    const Parsed p = Parse({"--arena", "veteran", "soldier", "--matches", "2000", "--seed", "5"});
    ASSERT_FALSE(p.outcome.exitCode) << p.outcome.message;
    EXPECT_EQ(p.options.arena, (std::vector<std::string>{"veteran", "soldier"}));
    EXPECT_EQ(p.options.matches, 2000);
    EXPECT_EQ(Parse({"--opponent", "veteran"}).options.opponent, "veteran");
    // The arena needs both names: in the third row --matches stands where the second should be.
    // The fourth row has two names and fails for joining the arena with the bot. --review needs a
    // file and does not go with --scene.
    const std::vector<std::vector<const char*>> wrong = {
        {"--arena"},
        {"--arena", "soldier"},
        {"--arena", "soldier", "--matches", "3"},
        {"--arena", "soldier", "random", "--autoplay"},
        {"--matches", "3"}, // neither the bot nor the arena
        {"--opponent", "general"},
        {"--opponent"},
        {"--review"},
        {"--review", "m.txt", "--scene", "Menu"},
    };
    for (const auto& args : wrong)
        EXPECT_EQ(Parse(args).outcome.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

} // namespace
