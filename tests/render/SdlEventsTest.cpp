// SDL events as the backend turns them into engine input: the pointer in drawable pixels from the bottom
// left, keys, mouse buttons, focus loss, the window's own keys (F2 screenshot) and closing the window.
#include "engine/input/Input.h"
#include "tests/render/RenderTestSupport.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Event.h"
#include "engine/input/ActionMap.h"
#include "engine/platform/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using SdlEvents = testing_support::RenderTest;

void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// A click whose press and release arrive between the same two frames is held for one frame, for the buttons
// and for the actions bound to them.
TEST_F(SdlEvents, AQuickClickIsHeldForAFrameThenReleased) {
    OPEN_OR_SKIP(320, 240);
    Load([](Scene&) {});
    const Input& input = eng->GetInput();
    for (const auto& [sdlButton, button] :
         {std::pair{Uint8(SDL_BUTTON_RIGHT), MouseButton::Right}, std::pair{Uint8(SDL_BUTTON_LEFT), MouseButton::Left},
          std::pair{Uint8(SDL_BUTTON_MIDDLE), MouseButton::Middle}}) {
        SCOPED_TRACE(int(sdlButton));
        PushButton(sdlButton, true);
        PushButton(sdlButton, false);
        Frame();
        EXPECT_TRUE(input.GetMouseButtonDown(button));
        EXPECT_TRUE(input.GetMouseButton(button));
        EXPECT_EQ(eng->Actions().IsPressed(ActionName::CANCEL), button == MouseButton::Right);
        Frame();
        EXPECT_TRUE(input.GetMouseButtonUp(button));
        EXPECT_FALSE(input.GetMouseButton(button));
        EXPECT_FALSE(eng->Actions().IsPressed(ActionName::CANCEL));
    }
}

// The window resized behind the backend's back (as a window manager does): the size is read from the window
// at its event, so the frame and the pointer that follows in the same batch use the new size.
TEST_F(SdlEvents, TheDrawableSizeFollowsTheWindowAfterEveryChange) {
    OPEN_OR_SKIP(320, 240);
    Load([](Scene&) {});
    Frame();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 500, 260);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 20;
    SDL_PushEvent(&motion);
    const Image frame = Frame();
    EXPECT_EQ(eng->ScreenSize(), Vector2(500, 260));
    EXPECT_EQ(frame.width, 500);
    EXPECT_EQ(frame.height, 260);
    EXPECT_EQ(eng->GetInput().PointerPosition(), Vector2(10.5f, 260 - 20.5f));

    sdl->SetWindowSize(300, 200); // through the backend: at once, before any event
    EXPECT_EQ(eng->ScreenSize(), Vector2(300, 200));
    EXPECT_EQ(Frame().width, 300);
}

TEST_F(SdlEvents, PointerKeysFocusScreenshotAndClose) {
    OPEN_OR_SKIP(320, 240);
    Load([](Scene&) {});
    const Input& input = eng->GetInput();

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 20; // 20 rows from the top
    SDL_PushEvent(&motion);
    PushKey(SDLK_a, true);
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vector2(10.5f, 240 - 20.5f));
    EXPECT_TRUE(input.GetKeyDown(Key::A));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::A)) << "a key held when the focus went is released";

    PushKey(SDLK_F2, true);
    PushKey(SDLK_F2, false);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::F2)) << "the screenshot key stays with the window";
    int shots = 0;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(tempDir / "screenshots", ec))
        shots += f.path().extension() == ".png";
    EXPECT_EQ(shots, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame(3);
    EXPECT_TRUE(eng->QuitRequested());
}

} // namespace

namespace {

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// What the desktop does to the window reaches the engine: focus lost and back, minimised (the sound muted)
// and restored (heard again), each change raised once.
TEST_F(SdlEvents, FocusAndMinimisingReachTheApplicationAndTheSound) {
    OPEN_OR_SKIP(320, 240);
    Load([](Scene&) {});
    engine::Application& app = eng->GetApplication();
    std::vector<bool> focus, minimised;
    Subscription f = app.focusChanged.Subscribe([&](bool v) { focus.push_back(v); });
    Subscription m = app.minimisedChanged.Subscribe([&](bool v) { minimised.push_back(v); });

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_FALSE(app.Focused());
    EXPECT_TRUE(app.Minimised());
    EXPECT_TRUE(eng->Mixer().Muted());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // said twice: raised once
    Frame();
    EXPECT_TRUE(app.Focused());
    EXPECT_FALSE(app.Minimised());
    EXPECT_FALSE(eng->Mixer().Muted());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(minimised, (std::vector<bool>{true, false}));
}

} // namespace
