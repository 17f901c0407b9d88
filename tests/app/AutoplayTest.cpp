// The autoplay bot as CI runs it: the built game, headless, playing whole matches through the pointer and
// the keys, and the one line it ends with. Also the options that start it.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The runs CI asks for. Each is one run of the game with Replay between its matches, as a player plays, so
// that whatever one match leaves behind (the deck asset, the flag records) meets the next: at least ten
// matches a run. Under the address sanitizer a match costs about forty times as much; a fifth of the
// matches still walks every path for it to watch, and the optimised build plays all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int MATCHES = 20;
constexpr int RANDOM_MATCHES = 10;
constexpr int PAD_MATCHES = 3;
#else
constexpr int MATCHES = 100;
constexpr int RANDOM_MATCHES = 20;
constexpr int PAD_MATCHES = 10;
#endif

struct RunResult {
    int code{-1};
    std::string out; // standard output only
};

RunResult Durak(const std::string& args) {
    const std::string command = std::string(DURAK_BINARY) + " " + args + " 2>/dev/null";
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p))
        r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs a bot and checks that it printed exactly one line, a true summary of `matches` matches that all ended
// by the rules, with every card conserved; with hints, that every match's hints were read (a match meets at
// least 21: the opening's 13, the first attack, defence, round end and refill).
void ExpectCleanRun(const std::string& args, int matches) {
    const RunResult r = Durak(args);
    EXPECT_EQ(r.code, 0) << args << "\n" << r.out;
    static const std::regex LINE(
        R"(autoplay: (\d+) matches, (\d+) won, (\d+) lost, (\d+) drawn, (\d+) stalls, (\d+) rule breaks, cards conserved(, (\d+) hints read)?\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, LINE)) << args << "\n" << r.out;
    EXPECT_EQ(std::stoi(m[1]), matches);
    EXPECT_EQ(std::stoi(m[2]) + std::stoi(m[3]) + std::stoi(m[4]), matches);
    EXPECT_EQ(std::stoi(m[5]), 0);
    EXPECT_EQ(std::stoi(m[6]), 0);
    const bool hints = args.find("--autoplay-hints") != std::string::npos;
    ASSERT_EQ(m[7].matched, hints) << r.out;
    if (hints) {
        EXPECT_GE(std::stoi(m[8]), 21 * matches) << r.out;
    }
}

TEST(Autoplay, MatchesPlayedThroughTheMouseAllEndWithEveryCardConserved) {
    ExpectCleanRun("--headless --autoplay --matches " + std::to_string(MATCHES) + " --seed 1", MATCHES);
}

TEST(Autoplay, RandomPressesAtRandomTimesNeitherStallNorLoseACard) {
    ExpectCleanRun("--headless --autoplay random --matches " + std::to_string(RANDOM_MATCHES) + " --seed 2",
                   RANDOM_MATCHES);
}

// Through controller events alone, with and without the hints and the story: A moves every hint, intro box,
// prompt and the credits on, Start pauses and A or B resumes.
TEST(Autoplay, ThroughTheControllerAloneEveryMatchEndsWithHintsAndTheStoryToo) {
    const std::string matches = " --matches " + std::to_string(PAD_MATCHES) + " --seed 9";
    ExpectCleanRun("--headless --autoplay pad" + matches, PAD_MATCHES);
    ExpectCleanRun("--headless --autoplay pad --autoplay-hints --autoplay-story" + matches, PAD_MATCHES);
}

// With this seed a random press lands on Replay while the last result shows: the run still ends after the
// matches it was asked for.
TEST(Autoplay, ARandomPressAfterTheLastResultStartsNoMatchMore) {
    ExpectCleanRun("--headless --autoplay random --matches 10 --seed 22", 10);
}

TEST(Autoplay, StoryModeLeadsThroughTheCreditsAndTheMenuToTheNextMatch) {
    ExpectCleanRun("--headless --autoplay --autoplay-story --autoplay-hints --matches 3 --seed 3", 3);
}

TEST(Autoplay, TheVeteranPlaysThroughTheSameTableRulesAndAnimations) {
    ExpectCleanRun("--headless --autoplay --matches 3 --seed 4 --opponent veteran", 3);
}

TEST(Autoplay, AFrameLimitBeforeTheLastResultIsAFailure) {
    const RunResult r = Durak("--headless --autoplay --matches 2 --seed 1 --frames 600");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "autoplay: 0 matches, 0 won, 0 lost, 0 drawn, 0 stalls, 0 rule breaks, cards conserved\n");
}

app::ParseOutcome Parse(std::vector<const char*> args, app::Options& o) {
    args.insert(args.begin(), "durak");
    return app::ParseCommandLine(int(args.size()), args.data(), o, "9.9");
}

TEST(Autoplay, OptionsStartTheBotAndNeedIt) {
    app::Options o;
    ASSERT_FALSE(Parse({"--autoplay", "random", "--matches", "20", "--autoplay-hints", "--headless"}, o).exitCode);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.autoplayRandom);
    EXPECT_EQ(o.matches, 20);
    EXPECT_TRUE(o.autoplayHints);
    EXPECT_FALSE(o.autoplayStory);
    EXPECT_TRUE(o.headless);

    app::Options plain;
    ASSERT_FALSE(Parse({"--autoplay", "--headless"}, plain).exitCode); // "random" is optional
    EXPECT_TRUE(plain.autoplay);
    EXPECT_FALSE(plain.autoplayRandom);
    EXPECT_TRUE(plain.headless);

    for (const std::vector<const char*>& wrong : std::vector<std::vector<const char*>>{
             {"--matches", "3"}, {"--autoplay-story"}, {"--autoplay", "--matches", "0"}, {"--autoplay", "--matches"}}) {
        app::Options w;
        const app::ParseOutcome out = Parse(wrong, w);
        EXPECT_EQ(out.exitCode, 2) << wrong.front();
        EXPECT_NE(out.message.find("--help"), std::string::npos);
    }
}

} // namespace
