/*
 * Records input to a text tape and plays it back, checking that the run stays the same. The
 * recorder hooks into the engine to write the queued events before they are applied and, at
 * intervals, a hash of the state after rendering. ReadTape parses and validates such a file into a
 * Tape. The player feeds its events at the same frame numbers and compares hashes at each
 * checkpoint, asking the engine to quit at the end or at the first mismatch. Both sides use the
 * engine's frame count, so their hooks must run at the same points of a frame.
 */
#include "engine/input/InputTape.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view MAGIC = "durak-replay 1";

struct KindName {
    InputEvent::Kind kind;
    std::string_view name;
    std::uint16_t codes; // codes below this are valid; 0: the event has no code
};
// Shared by the writer and the parser, so a name changed here changes in both, and tapes already
// recorded with the old name no longer parse.
constexpr KindName KINDS[] = {
    {InputEvent::Kind::Key, "key", std::uint16_t(Key::Count)},
    {InputEvent::Kind::Mouse, "mouse", std::uint16_t(MouseButton::Count)},
    {InputEvent::Kind::Pad, "pad", std::uint16_t(GamepadButton::Count)},
    {InputEvent::Kind::Axis, "axis", std::uint16_t(GamepadAxis::Count)},
    {InputEvent::Kind::Pointer, "pointer", 0},
    {InputEvent::Kind::Scroll, "scroll", 0},
    {InputEvent::Kind::FocusLost, "focus-lost", 0},
};

std::string_view NameOf(InputEvent::Kind kind) {
    for (const KindName& k : KINDS)
        if (k.kind == kind) return k.name;
    return "?";
}

// Key code 5 pressed in frame 12 becomes "12 key 5 1". The fields must stay in the order
// ParseEvent reads them.
std::string Line(std::uint64_t frame, const InputEvent& e) {
    const std::string_view name = NameOf(e.kind);
    switch (e.kind) {
    case InputEvent::Kind::Key:
    case InputEvent::Kind::Mouse:
    case InputEvent::Kind::Pad:
        return fmt::format("{} {} {} {}\n", frame, name, e.code, e.down ? 1 : 0);
    case InputEvent::Kind::Axis:
        return fmt::format("{} {} {} {}\n", frame, name, e.code, e.value.x); // shortest form that reads back
    case InputEvent::Kind::Pointer:
        return fmt::format("{} {} {} {}\n", frame, name, e.value.x, e.value.y);
    case InputEvent::Kind::Scroll:
        return fmt::format("{} {} {}\n", frame, name, e.value.x);
    case InputEvent::Kind::FocusLost:
        break;
    }
    return fmt::format("{} {}\n", frame, name);
}

// Splits at every single space, so "a  b" gives three words with an empty one in the middle, and
// an empty line gives one empty word. The views point into the line and go stale when the next one
// is read, so whatever is kept must be copied.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Running one step past the last character emits the final word.
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == ' ') {
            words.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    return words;
}

// The whole text has to be the number: "12x" fails, and so does a value too large for T, such as
// 70000 for a 16-bit code.
template <class T> bool Number(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

bool Finite(std::string_view text, float& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars accepts "inf" and "nan", which must not get into positions or axis values.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// An event line after its frame number; false when it is not one.
bool ParseEvent(const std::vector<std::string_view>& w, InputEvent& e) {
    // The caller has made sure there are at least two words, so w[1] exists.
    for (const KindName& k : KINDS) {
        if (w[1] != k.name) continue;
        e.kind = k.kind;
        switch (k.kind) {
        case InputEvent::Kind::Key:
        case InputEvent::Kind::Mouse:
        case InputEvent::Kind::Pad:
            if (w.size() != 4 || !Number(w[2], e.code) || e.code >= k.codes || (w[3] != "0" && w[3] != "1"))
                return false;
            e.down = w[3] == "1";
            // Code 0 is Key::None, which FeedKey would drop, so a tape holding it is refused.
            return k.kind != InputEvent::Kind::Key || e.code != std::uint16_t(Key::None);
        case InputEvent::Kind::Axis:
            return w.size() == 4 && Number(w[2], e.code) && e.code < k.codes && Finite(w[3], e.value.x);
        case InputEvent::Kind::Pointer:
            return w.size() == 4 && Finite(w[2], e.value.x) && Finite(w[3], e.value.y);
        case InputEvent::Kind::Scroll:
            return w.size() == 3 && Finite(w[2], e.value.x);
        case InputEvent::Kind::FocusLost:
            return w.size() == 2;
        }
    }
    return false;
}

} // namespace

// A tape without an end line ends at its last event or checkpoint, whichever is later. The last
// elements are the latest because ReadTape refuses frames that go backwards. With nothing on the
// tape the result is 0.
std::uint64_t Tape::LastFrame() const {
    if (end) return *end;
    const std::uint64_t lastEvent = events.empty() ? 0 : events.back().frame;
    const std::uint64_t lastCheck = checkpoints.empty() ? 0 : checkpoints.back().frame;
    return std::max(lastEvent, lastCheck);
}

// Reads line by line and stops at the first bad one; error is set only on failure. After the first
// line, the header entries may come in any order. Settings add up, while a repeated seed, scene,
// screen or version replaces the earlier one.
std::optional<Tape> ReadTape(std::istream& in, std::string& error) {
    Tape tape;
    std::string line;
    int number = 0;
    bool seenSeed = false, seenScreen = false;
    std::uint64_t lastFrame = 0;
    auto fail = [&](std::string_view what) {
        error = fmt::format("line {}: {}", number, what);
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != MAGIC) return fail("not a replay file (it should begin with \"durak-replay 1\")");
            continue;
        }
        if (tape.end) return fail("nothing may follow the end");
        const std::vector<std::string_view> w = Words(line);
        if (w.size() < 2 || w[0].empty()) return fail("not an entry");
        if (w[0] == "version" && w.size() == 2) {
            tape.start.version = std::string(w[1]);
        } else if (w[0] == "seed" && w.size() == 2) {
            if (!Number(w[1], tape.start.seed)) return fail("the seed is not a whole number");
            seenSeed = true;
        } else if (w[0] == "scene" && w.size() == 2) {
            tape.start.scene = std::string(w[1]);
        } else if (w[0] == "screen" && w.size() == 3) {
            if (!Number(w[1], tape.start.width) || !Number(w[2], tape.start.height) || tape.start.width < 1 ||
                tape.start.height < 1 || tape.start.width > 16384 || tape.start.height > 16384)
                return fail("the screen is not a width and a height of 1 to 16384 pixels");
            seenScreen = true;
        } else if (w[0] == "setting" && w.size() == 3) {
            tape.start.settings.emplace_back(std::string(w[1]), std::string(w[2]));
        } else if (w[0] == "end" && w.size() == 2) {
            std::uint64_t end = 0;
            if (!Number(w[1], end)) return fail("the end is not a frame number");
            if (end < lastFrame) return fail("the end comes before an entry");
            tape.end = end;
        } else {
            std::uint64_t frame = 0;
            // A header word with the wrong number of values also lands here and fails, as it is
            // not a number. Frame 0 is refused.
            if (!Number(w[0], frame) || frame == 0) return fail("not an entry");
            // Several entries may share a frame, but the order must hold because the player walks
            // each list once with a single index.
            if (frame < lastFrame) return fail("the frames go backwards");
            lastFrame = frame;
            if (w[1] == "hash") {
                std::uint64_t hash = 0;
                // Sixteen hexadecimal digits are exactly the 64 bits of a hash.
                if (w.size() != 3 || w[2].size() > 16 || !Number(w[2], hash, 16)) return fail("not a state hash");
                tape.checkpoints.push_back({frame, hash});
            } else {
                InputEvent event;
                if (!ParseEvent(w, event)) return fail("not an input event");
                tape.events.push_back({frame, event});
            }
        }
    }
    if (number == 0) return fail("the file is empty");
    // These are the entries a replay cannot start without; the version, the settings and the end
    // are optional.
    if (!seenSeed || !seenScreen || tape.start.scene.empty())
        return fail("the seed, the scene or the screen is missing");
    return tape;
}

std::optional<Tape> ReadTape(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{} could not be opened ({})", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    std::optional<Tape> tape = ReadTape(in, error);
    if (!tape) error = file.string() + ", " + error;
    return tape;
}

// ---- recording ----

TapeRecorder::TapeRecorder(Engine& engine, const std::filesystem::path& file, const TapeStart& start, StateHash hash)
    : _engine(engine), _file(file), _hash(std::move(hash)) {
    _out = std::fopen(file.c_str(), "wb");
    // Without a file no hooks are installed, and Finish returns false because _out is null.
    if (!_out) {
        _error = fmt::format("{} could not be created ({})", file.string(), std::strerror(errno));
        return;
    }
    std::string header = fmt::format("{}\nversion {}\nseed {}\nscene {}\nscreen {} {}\n", MAGIC, start.version,
                                     start.seed, start.scene, start.width, start.height);
    for (const auto& [name, value] : start.settings)
        header += fmt::format("setting {} {}\n", name, value);
    std::fputs(header.c_str(), _out);
    // The hooks capture this, so the recorder must stay alive and in place for as long as the
    // engine runs them.
    _engine.beforeInputHooks.push_back([this] { BeforeInput(); });
    _engine.afterRenderHooks.push_back([this] { AfterFrame(); });
}

TapeRecorder::~TapeRecorder() {
    // Reached with an open file only when Finish was not called; the tape then has no end line,
    // and LastFrame falls back to its last entry.
    if (_out) std::fclose(_out);
}

// Must run before Input::BeginFrame, which empties the queue read here.
void TapeRecorder::BeforeInput() {
    if (!_out) return;
    const std::uint64_t frame = _engine.GetTime().FrameCount();
    for (const InputEvent& e : _engine.GetInput().Pending())
        std::fputs(Line(frame, e).c_str(), _out);
}

void TapeRecorder::AfterFrame() {
    const std::uint64_t frame = _engine.GetTime().FrameCount();
    // The hash is written as 16 digits padded with zeros, so 255 appears as 00000000000000ff;
    // ReadTape reads it back in base 16.
    if (_out && _hash && frame % CHECK_INTERVAL == 0) fmt::print(_out, "{} hash {:016x}\n", frame, _hash());
}

bool TapeRecorder::Finish() {
    if (!_out) return false;
    fmt::print(_out, "end {}\n", _engine.GetTime().FrameCount());
    const bool written = std::fflush(_out) == 0 && !std::ferror(_out);
    // fclose may overwrite errno, so the cause of a failed write is saved first. The message uses
    // it when the write failed and the current errno when only the close did.
    const int cause = errno;
    const bool closed = std::fclose(_out) == 0;
    // fclose ends the stream even when it fails, so the pointer must go: the hooks and the
    // destructor then do nothing, and a second Finish returns false.
    _out = nullptr;
    if (written && closed) return true;
    _error = fmt::format("{} was not written whole ({})", _file.string(), std::strerror(written ? errno : cause));
    return false;
}

// ---- replaying ----

TapePlayer::TapePlayer(Engine& engine, Tape tape, StateHash hash)
    : _engine(engine), _tape(std::move(tape)), _hash(std::move(hash)), _lastFrame(_tape.LastFrame()) {
    _engine.beforeInputHooks.push_back([this] { BeforeInput(); });
    _engine.afterRenderHooks.push_back([this] { AfterFrame(); });
    // A tape that ends at frame 0 has nothing to play, so the replay is over before the first
    // frame.
    if (_lastFrame == 0) {
        _finished = true;
        _engine.RequestQuit();
    }
}

void TapePlayer::BeforeInput() {
    // Once the replay has ended either way the queue is left alone, so platform events still
    // pending get through.
    if (_finished || Diverged()) return;
    Input& input = _engine.GetInput();
    input.DropPending(); // the platform's own events have no place in a replay
    const std::uint64_t frame = _engine.GetTime().FrameCount();
    // Fed events join the queue that BeginFrame applies next. Using <= instead of == means an
    // event whose frame was passed over is fed late rather than blocking those after it.
    for (; _nextEvent < _tape.events.size() && _tape.events[_nextEvent].frame <= frame; ++_nextEvent)
        input.Feed(_tape.events[_nextEvent].event);
}

void TapePlayer::AfterFrame() {
    if (_finished || Diverged()) return;
    const std::uint64_t frame = _engine.GetTime().FrameCount();
    for (; _nextCheckpoint < _tape.checkpoints.size() && _tape.checkpoints[_nextCheckpoint].frame <= frame;
         ++_nextCheckpoint) {
        const Tape::Checkpoint& check = _tape.checkpoints[_nextCheckpoint];
        const std::uint64_t actual = _hash ? _hash() : 0;
        // A checkpoint from an earlier frame can no longer be compared with the state it
        // describes, so it counts as a divergence whatever its hash.
        if (check.frame == frame && actual == check.hash) {
            ++_checks;
            continue;
        }
        _divergedAt = frame;
        _expected = check.hash;
        _actual = actual;
        _engine.RequestQuit();
        return;
    }
    // Set only after the checkpoints, so a mismatch in the last frame is reported as a divergence
    // and not as a finished replay.
    _finished = frame >= _lastFrame;
    if (_finished) _engine.RequestQuit();
}

std::string TapePlayer::Report() const {
    if (Diverged())
        return fmt::format("replay: went another way at frame {}: the state hash is {:016x}, the tape holds {:016x}",
                           _divergedAt, _actual, _expected);
    return fmt::format("replay: {} frames, {} state {} matched", _engine.GetTime().FrameCount(), _checks,
                       _checks == 1 ? "check" : "checks");
}

} // namespace engine
