// SDL events as the backend turns them into engine input: the pointer in drawable pixels from the bottom
// left, keys, focus loss, the window's own keys (F2 screenshot) and closing the window.
#include "tests/render/RenderTestSupport.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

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
