// The raw input state between frames: what a frame sees of presses and releases fed before it.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// held is a state that lasts, down and up are edges of a single frame. Both edges can be set at
// once, when a held button is let go and pressed again between two frames.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// Makes failures readable: a state of true, true, false prints as "held down".
std::string Show(const Seen& s) {
    return std::string(s.held ? "held" : "-") + (s.down ? " down" : "") + (s.up ? " up" : "");
}

// Hides which device is used behind one way to feed and one way to read, so that a single table of
// cases serves all of them.
struct Source {
    const char* name;
    std::function<void(Input&, bool)> feed;
    std::function<Seen(const Input&)> read;
};

const Source SOURCES[] = {
    {"key", [](Input& i, bool d) { i.FeedKey(Key::Space, d); },
     [](const Input& i) {
         return Seen{i.GetKey(Key::Space), i.GetKeyDown(Key::Space), i.GetKeyUp(Key::Space)};
     }},
    {"mouse button", [](Input& i, bool d) { i.FeedMouseButton(MouseButton::Right, d); },
     [](const Input& i) {
         return Seen{i.GetMouseButton(MouseButton::Right), i.GetMouseButtonDown(MouseButton::Right),
                     i.GetMouseButtonUp(MouseButton::Right)};
     }},
    {"pad button", [](Input& i, bool d) { i.FeedGamepadButton(GamepadButton::East, d); },
     [](const Input& i) {
         // Pads have no "went up" query; held and down tell the story.
         return Seen{i.GetGamepadButton(GamepadButton::East), i.GetGamepadButtonDown(GamepadButton::East), false};
     }},
};

// Each case feeds a batch of events before each of three frames and names what each frame sees.
struct Case {
    const char* what;
    // The button was pressed in an earlier frame, so its press edge is already over when the batch
    // arrives.
    bool heldBefore;
    std::vector<bool> batch; // presses (true) and releases (false) fed before the first frame
    Seen frames[3];
};

TEST(Input, PressesAndReleasesBetweenTwoFramesAreSeenForAFrameEach) {
    const Seen none{false, false, false};
    // A press that is released in the same batch keeps the button held for one frame, and the
    // release shows in the next. Further clicks in the batch merge into that one. A button that
    // was already held needs no such delay: its release and new press show together, and it never
    // stops reading as held.
    const Case cases[] = {
        {"a quick click: down and held for a frame, up the next",
         false,
         {true, false},
         {{true, true, false}, {false, false, true}, none}},
        {"a plain press", false, {true}, {{true, true, false}, {true, false, false}, {true, false, false}}},
        {"press, release, press: still held after",
         false,
         {true, false, true},
         {{true, true, false}, {true, false, false}, {true, false, false}}},
        {"two quick clicks: one press seen, one release",
         false,
         {true, false, true, false},
         {{true, true, false}, {false, false, true}, none}},
        {"let go and pressed again while held",
         true,
         {false, true},
         {{true, true, true}, {true, false, false}, {true, false, false}}},
        {"a release of a held button", true, {false}, {{false, false, true}, none, none}},
    };
    for (const Source& source : SOURCES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.name) + ": " + c.what);
            // A new Input for each pair of source and case, so no button state leaks from one to
            // the next.
            Input input;
            if (c.heldBefore) {
                source.feed(input, true);
                input.BeginFrame();
                // The first step shows the press as new, the second leaves only the hold. With one
                // step, the batch would meet a press that is still fresh.
                input.BeginFrame();
            }
            for (bool down : c.batch)
                source.feed(input, down);
            for (int f = 0; f < 3; ++f) {
                input.BeginFrame();
                Seen expected = c.frames[f];
                // The pad's read function reports up as false, so the release expected in the
                // shared table is dropped before comparing.
                if (std::string(source.name) == "pad button") expected.up = false;
                EXPECT_EQ(source.read(input), expected) << "frame " << f << ": " << Show(source.read(input));
            }
        }
    }
}

TEST(Input, AQuickClickCountsForAnyKeyAndFocusLossStillReleasesIt) {
    Input input;
    input.FeedMouseButton(MouseButton::Left, true);
    input.FeedMouseButton(MouseButton::Left, false);
    input.BeginFrame();
    EXPECT_TRUE(input.AnyKey());
    EXPECT_TRUE(input.AnyKeyDown());
    // Focus goes away in the frame where the click still counts as held and its release is yet to
    // be shown. The release must appear in the next frame, and the button must not stay stuck.
    input.FeedFocusLost();
    input.BeginFrame();
    EXPECT_FALSE(input.AnyKey());
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
}

} // namespace
