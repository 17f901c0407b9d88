#pragma once
// A run's input, kept frame by frame so that the run can be played again exactly: what the run started
// from (the seed, the scene, the screen, the settings its owner names), every input event with the frame
// it took effect in, whoever fed it (the platform, a person, a bot), and every CHECK_INTERVAL frames a hash
// of the game's state, which the owner supplies, so that a replay can tell the first frame at which it went
// another way. A replay feeds the recorded events into Input in place of the platform's, so they take the
// same path as live input. Both need a run on a fixed frame step.
//
// The file is text, one entry per line, frames counted from 1 as Time::FrameCount does:
//   durak-replay 1
//   version 0.1.0 | seed 12345 | scene GameEntry | screen 1920 1080 | setting HintOn 0   (one per line)
//   12 pointer 960.5 540      12 key 40 1      12 mouse 0 0      12 pad 3 1      12 axis 2 -0.25
//   12 scroll -1              12 focus-lost    300 hash 9c2e51d0a4b3f817
//   end 4711                  (absent when the recording was cut short: a replay then stops after the
//                              last frame it holds)
#include "engine/input/Input.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;

struct TapeStart {
    std::string version;
    std::uint64_t seed{0};
    std::string scene;
    int width{0}; // the screen in pixels: pointer positions are in it
    int height{0};
    std::vector<std::pair<std::string, std::string>> settings; // for the owner to restore; no spaces
};

struct Tape {
    struct Event {
        std::uint64_t frame{0};
        InputEvent event;
    };
    struct Checkpoint {
        std::uint64_t frame{0};
        std::uint64_t hash{0}; // the state after the frame
    };
    TapeStart start;
    std::vector<Event> events;                     // in frame order, and in the order fed within a frame
    std::vector<Checkpoint> checkpoints;           // in frame order
    std::optional<std::uint64_t> end;              // the last frame of the run
    [[nodiscard]] std::uint64_t LastFrame() const; // end, else the last frame an entry names
};

// The tape in a stream; nullopt, with the line and what is wrong with it in `error`, for anything that
// is not exactly a tape (a replay must not guess).
[[nodiscard]] std::optional<Tape> ReadTape(std::istream& in, std::string& error);
[[nodiscard]] std::optional<Tape> ReadTape(const std::filesystem::path& file, std::string& error);

using StateHash = std::function<std::uint64_t()>;

// Records from the next frame on, appending to the file as it goes, so that a crash keeps what came before.
class TapeRecorder final {
public:
    static constexpr std::uint64_t CHECK_INTERVAL = 300; // frames between two state hashes

    TapeRecorder(Engine& engine, const std::filesystem::path& file, const TapeStart& start, StateHash hash);
    ~TapeRecorder();
    TapeRecorder(const TapeRecorder&) = delete;
    TapeRecorder& operator=(const TapeRecorder&) = delete;

    [[nodiscard]] bool Ok() const { return _error.empty(); }
    [[nodiscard]] const std::string& Error() const { return _error; }
    // Writes the end and closes the file; false, with the reason in Error, unless all of it reached the disk.
    [[nodiscard]] bool Finish();

private:
    void BeforeInput();
    void AfterFrame();

    Engine& _engine;
    std::filesystem::path _file;
    StateHash _hash;
    std::FILE* _out{nullptr};
    std::string _error;
};

// Plays a tape into an engine that starts from what the tape says (the owner restores it), frame by frame,
// and compares the state at every checkpoint. Stops the run after the tape's last frame, or at once at
// the first checkpoint that differs.
class TapePlayer final {
public:
    TapePlayer(Engine& engine, Tape tape, StateHash hash);
    TapePlayer(const TapePlayer&) = delete;
    TapePlayer& operator=(const TapePlayer&) = delete;

    [[nodiscard]] bool Finished() const { return _finished; } // the tape's last frame has run
    [[nodiscard]] bool Diverged() const { return _divergedAt != 0; }
    [[nodiscard]] std::uint64_t DivergedAt() const { return _divergedAt; } // the frame of the first mismatch
    [[nodiscard]] int Checks() const { return _checks; }                   // checkpoints that matched
    // "replay: 4711 frames, 15 state checks matched", or what went wrong and at which frame.
    [[nodiscard]] std::string Report() const;

private:
    void BeforeInput();
    void AfterFrame();

    Engine& _engine;
    Tape _tape;
    StateHash _hash;
    std::size_t _nextEvent{0};      // the first event not yet fed
    std::size_t _nextCheckpoint{0}; // the first checkpoint not yet compared
    std::uint64_t _lastFrame{0};
    std::uint64_t _divergedAt{0};
    std::uint64_t _expected{0};
    std::uint64_t _actual{0};
    int _checks{0};
    bool _finished{false};
};

} // namespace engine
