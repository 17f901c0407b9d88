// Recording a run's input and playing it back: the same input reaches the same frames, whatever the
// platform feeds meanwhile, and a state that differs is caught at its checkpoint.
#include "engine/input/InputTape.h"

#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// What a frame saw of the input, after it took effect.
struct Seen {
    Vector2 pointer;
    bool space{false};
    bool left{false};
    float axis{0};
    float scroll{0};
    friend bool operator==(const Seen&, const Seen&) = default;
};

// The values fill Seen by position, so their order must follow the order of its fields.
Seen Look(Input& input) {
    return {input.PointerPosition(), input.GetKey(Key::Space), input.GetMouseButton(MouseButton::Left),
            input.GetGamepadAxis(GamepadAxis::RightX), input.ScrollDelta()};
}

// A scripted player: something different on most frames, every kind of event among them.
void Play(Input& input, std::uint64_t frame) {
    // What is fed depends on the frame number alone, so the script needs no random source.
    // Sevenths have no short decimal form (frame 3 gives 1080 - 3/7), and the replay is compared
    // for exact equality, so the tape has to keep floats without rounding.
    if (frame % 3 == 0) input.FeedPointer({float(frame) * 0.5f, 1080.0f - float(frame) / 7.0f});
    if (frame % 50 == 10) input.FeedKey(Key::Space, true);
    if (frame % 50 == 20) input.FeedKey(Key::Space, false);
    // Left is down for a single frame, while Space above is held for ten, from 10 to 20, 60 to 70
    // and so on.
    if (frame % 40 == 5) input.FeedMouseButton(MouseButton::Left, true);
    if (frame % 40 == 6) input.FeedMouseButton(MouseButton::Left, false);
    // The axis holds each value for 90 frames, starting with -0.6 at frame 90 (90 % 7 is 6) and
    // shrinking to -0.1 at frame 540.
    if (frame % 90 == 0) input.FeedGamepadAxis(GamepadAxis::RightX, -0.1f * float(frame % 7));
    if (frame % 65 == 0) input.FeedScroll(1.5f);
    if (frame == 400) input.FeedFocusLost();
}

// The state a replay must reproduce: here, everything the input ever showed.
class InputHistory final {
public:
    // Each frame is mixed into the hash of all frames before it, so a difference in one frame
    // carries on to later checkpoints instead of being forgotten.
    void Add(const Seen& s) {
        seen.push_back(s);
        for (const float f : {s.pointer.x, s.pointer.y, s.axis, s.scroll})
            _hash = _hash * 1000003u + std::uint64_t(f * 64);
        // The two buttons add different amounts, so their four combinations stay apart: Space
        // alone adds 1, Left alone 2, both 3.
        _hash = _hash * 31u + (s.space ? 1 : 0) + (s.left ? 2 : 0);
    }
    [[nodiscard]] std::uint64_t Hash() const { return _hash; }
    std::vector<Seen> seen;

private:
    std::uint64_t _hash{7};
};

// Long enough for checkpoints at 300 and 600, with 100 frames after the last one, so the end of
// the tape does not fall on a checkpoint.
constexpr int FRAMES = 700;

TEST(InputTape, ARecordedRunPlaysBackFrameByFrameAndADifferenceIsCaught) {
    test::TempDir temp;
    const auto file = temp.Path() / "run.tape";
    InputHistory recorded;
    {
        // The recording engine lives in this block only, so it is gone before the tape is read and
        // a second engine is built.
        Engine engine(std::make_unique<NullBackend>());
        // The history is taken after rendering, when the frame's input has taken effect. The
        // recorder's hash callback reads this same history, and the replay below is wired in the
        // same way, so their hashes can be compared.
        engine.afterRenderHooks.push_back([&] { recorded.Add(Look(engine.GetInput())); });
        TapeRecorder recorder(engine, file, {"9.9", 42, "Test", 1920, 1080, {{"HintOn", "0"}}},
                              [&] { return recorded.Hash(); });
        ASSERT_TRUE(recorder.Ok()) << recorder.Error();
        // The player's input for frame n is fed before it, as the platform's and a bot's is.
        for (std::uint64_t frame = 1; frame <= FRAMES; ++frame) {
            Play(engine.GetInput(), frame);
            engine.Step();
        }
        // The tape has to be finished before it is read back: the end mark checked below must be
        // frame 700.
        ASSERT_TRUE(recorder.Finish()) << recorder.Error();
    }
    std::string error;
    const std::optional<Tape> tape = ReadTape(file, error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(tape->start.seed, 42u);
    EXPECT_EQ(tape->start.scene, "Test");
    ASSERT_EQ(tape->start.settings.size(), 1u);
    EXPECT_EQ(tape->end, std::uint64_t(FRAMES));
    ASSERT_EQ(tape->checkpoints.size(), 2u) << "one every 300 frames";
    EXPECT_EQ(tape->checkpoints[1].frame, 600u);

    // Played back with the platform feeding input of its own, which the tape's takes the place of.
    auto replay = [&](Tape played, InputHistory& history) {
        // Every replay gets a new engine, so no input state carries over. The tape came in by
        // value and is moved into the player, which leaves the caller's copy for the next replay.
        Engine engine(std::make_unique<NullBackend>());
        engine.afterRenderHooks.push_back([&] { history.Add(Look(engine.GetInput())); });
        TapePlayer player(engine, std::move(played), [&] { return history.Hash(); });
        // Placed in front, so this input is fed before the hooks already in the list. If it got
        // through, the frames would see Space held and the pointer at 1, 1, and the comparison
        // with the recording would fail.
        engine.beforeInputHooks.insert(engine.beforeInputHooks.begin(), [&] {
            engine.GetInput().FeedPointer({1, 1});
            engine.GetInput().FeedKey(Key::Space, true);
        });
        // Asks for 100 frames more than were taped. The history still has to match the recording's
        // 700 entries, so the player must end the run itself.
        engine.Run(FRAMES + 100);
        // Frames count from 1, so 0 is free to mean that nothing diverged.
        return std::make_pair(player.Diverged() ? player.DivergedAt() : 0, player.Report());
    };
    {
        InputHistory again;
        const auto [divergedAt, report] = replay(*tape, again);
        EXPECT_EQ(divergedAt, 0u) << report;
        EXPECT_EQ(report, "replay: 700 frames, 2 state checks matched");
        EXPECT_EQ(again.seen, recorded.seen) << "every frame saw the same input";
    }
    {
        SCOPED_TRACE("one event left out");
        Tape damaged = *tape;
        // A third of the way in leaves plenty of tape behind the gap, so a checkpoint is still to
        // come that can notice it.
        damaged.events.erase(damaged.events.begin() + std::ptrdiff_t(damaged.events.size() / 3));
        InputHistory other;
        const auto [divergedAt, report] = replay(damaged, other);
        // A difference shows only when hashes are compared, so the reported frame is that of a
        // checkpoint and not that of the missing event.
        EXPECT_TRUE(divergedAt == 300 || divergedAt == 600) << report;
        EXPECT_NE(report.find("went another way at frame " + std::to_string(divergedAt)), std::string::npos);
        EXPECT_EQ(other.seen.size(), divergedAt) << "the replay stops at the first difference";
    }
}

TEST(InputTape, AnythingButAWellFormedTapeIsRefusedWithItsLine) {
    const std::string head = "durak-replay 1\nversion 9.9\nseed 3\nscene Menu\nscreen 640 360\n";
    const struct {
        const char* name;
        std::string text;
        int line; // 0: accepted
    } cases[] = {
        {"well formed",
         head + "1 pointer 10.5 -3\n1 key 40 1\n2 mouse 2 0\n2 pad 14 1\n3 axis 5 0.75\n3 scroll -2\n4 focus-lost\n"
                "300 hash 00ff\nend 300\n",
         0},
        {"cut short, no end", head + "5 key 1 1\n", 0},
        {"not a tape", "durak-replay 2\n", 1},
        {"empty", "", 0 /* checked below */},
        {"no seed", "durak-replay 1\nscene Menu\nscreen 640 360\n", 3},
        {"frames go backwards", head + "5 key 1 1\n4 key 1 0\n", 7},
        {"frame zero", head + "0 key 1 1\n", 6},
        {"no key 0", head + "1 key 0 1\n", 6},
        {"key out of range", head + "1 key 65535 1\n", 6},
        {"mouse button out of range", head + "1 mouse 3 1\n", 6},
        {"down is neither 0 nor 1", head + "1 pad 1 2\n", 6},
        {"not a finite number", head + "1 pointer nan 3\n", 6},
        {"too large a number", head + "1 scroll 1e999\n", 6},
        {"hash too long", head + "1 hash 0123456789abcdef0\n", 6},
        {"unknown event", head + "1 teleport 1 2\n", 6},
        {"two spaces", head + "1  key 1 1\n", 6},
        {"after the end", head + "end 5\n6 key 1 1\n", 7},
        {"end before an entry", head + "9 key 1 1\nend 5\n", 7},
        {"screen too large", "durak-replay 1\nseed 1\nscene Menu\nscreen 99999 2\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::string error;
        const std::optional<Tape> tape = ReadTape(in, error);
        if (c.line == 0 && !c.text.empty()) {
            EXPECT_TRUE(tape) << error;
            continue;
        }
        EXPECT_FALSE(tape);
        if (c.line > 0) {
            // rfind from position 0 can match only at the start, so the message has to begin with
            // the line number and not merely contain it.
            EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        }
    }
}

} // namespace
} // namespace engine
