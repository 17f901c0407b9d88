// Controllers that come and go while the game runs, through SDL's virtual joysticks: each one connected is
// announced once with its kind (the button names the screen shows follow it), its buttons reach the named
// actions, and when it goes what it held is released and the screen falls back to the one still there.
#include "tests/render/RenderTestSupport.h"

#include "content/scenes/TableHud.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Image.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/table/GamepadGlyph.h"
#include "game/table/GamepadInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;
using ControllerHotplug = testing_support::RenderTest;

// A virtual controller with the vendor and product of a real pad, so that SDL tells its kind as it would.
struct VirtualPad {
    int deviceIndex{-1};
    SDL_Joystick* joystick{nullptr};
    VirtualPad(Uint16 vendor, Uint16 product, const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex >= 0) joystick = SDL_JoystickOpen(deviceIndex); // to move its buttons
    }
    ~VirtualPad() { Detach(); }
    void Detach() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Press(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
};

TEST_F(ControllerHotplug, APadPluggedInDuringPlayIsAnnouncedUsedAndLetGo) {
    // SDL passes a pad's buttons on only to a window with the focus, and an offscreen window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    OPEN_OR_SKIP(320, 240);
    Load([](Scene&) {});
    Input& input = eng->GetInput();
    std::vector<GamepadInfo> connected;
    int disconnected = 0;
    Subscription onConnect = input.gamepadConnected.Subscribe([&](const GamepadInfo& p) { connected.push_back(p); });
    Subscription onDisconnect = input.gamepadDisconnected.Subscribe([&] { ++disconnected; });
    Frame();
    ASSERT_EQ(input.Gamepad().kind, GamepadKind::None);

    VirtualPad xbox(0x045e, 0x02ea, "Test Xbox pad"); // Microsoft's Xbox One pad
    ASSERT_GE(xbox.deviceIndex, 0) << SDL_GetError();
    Frame(2);
    ASSERT_EQ(connected.size(), 1u) << "announced once";
    EXPECT_EQ(connected[0].kind, GamepadKind::Xbox);
    EXPECT_EQ(input.Gamepad().kind, GamepadKind::Xbox);

    xbox.Press(SDL_CONTROLLER_BUTTON_B, true);
    Frame(2);
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::East));
    EXPECT_TRUE(eng->Actions().IsPressed(ActionName::CANCEL)) << "B is Cancel";

    VirtualPad sony(0x054c, 0x09cc, "Test PlayStation pad"); // Sony's DualShock 4
    ASSERT_GE(sony.deviceIndex, 0) << SDL_GetError();
    Frame(2);
    ASSERT_EQ(connected.size(), 2u);
    EXPECT_EQ(input.Gamepad().kind, GamepadKind::PlayStation) << "the latest pad names the buttons";

    xbox.Detach(); // pulled out with B held
    Frame(2);
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::East)) << "what the lost pad held is released";
    EXPECT_FALSE(eng->Actions().IsPressed(ActionName::CANCEL));
    EXPECT_EQ(input.Gamepad().kind, GamepadKind::PlayStation);
    EXPECT_EQ(disconnected, 0) << "one pad is still there";

    sony.Detach();
    Frame(2);
    EXPECT_EQ(input.Gamepad().kind, GamepadKind::None);
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(connected.size(), 2u);
}

// The cancel plate names the Cancel button of the pad in use, and nothing while no pad is connected; the
// name changes as pads are swapped.
TEST_F(ControllerHotplug, TheCancelPlateNamesTheButtonOfThePadInUse) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    OPEN_OR_SKIP(960, 540);
    GamepadInput* hud = nullptr;
    Load([&hud](Scene& scene) { hud = content::BuildTableHud(scene); });
    ASSERT_TRUE(hud && hud->cancelButton);
    hud->cancelButton->SetActive(true); // as while a card is held
    Transform* holder = hud->cancelButton->GetTransform().Find("PadGlyph");
    ASSERT_NE(holder, nullptr);
    GamepadGlyph* glyph = holder->Object().GetComponent<GamepadGlyph>();
    ASSERT_NE(glyph, nullptr);
    Frame();
    EXPECT_FALSE(glyph->badge->ActiveSelf()) << "no pad, no badge";
    Transform* mouseWording = hud->cancelButton->GetTransform().Find("Label");
    Transform* padWording = hud->cancelButton->GetTransform().Find("PadLabel");
    ASSERT_TRUE(mouseWording && padWording);
    EXPECT_TRUE(mouseWording->Object().ActiveSelf() && !padWording->Object().ActiveSelf()) << "the mouse's words";

    VirtualPad sony(0x054c, 0x09cc, "Test PlayStation pad");
    ASSERT_GE(sony.deviceIndex, 0) << SDL_GetError();
    Frame(2);
    EXPECT_TRUE(glyph->badge->ActiveSelf());
    EXPECT_EQ(glyph->label->GetText(), "\u25CB") << "a circle on a PlayStation pad";
    EXPECT_TRUE(padWording->Object().ActiveSelf() && !mouseWording->Object().ActiveSelf())
        << "beside the badge, the plate no longer speaks of a right click";
    sony.Detach();
    VirtualPad xbox(0x045e, 0x02ea, "Test Xbox pad");
    Frame(2);
    EXPECT_EQ(glyph->label->GetText(), "B");
    xbox.Detach();
    Frame(2);
    EXPECT_FALSE(glyph->badge->ActiveSelf());
    EXPECT_TRUE(mouseWording->Object().ActiveSelf() && !padWording->Object().ActiveSelf());
}

// The player's own mapping file in the config directory is read when the game starts and wins over what SDL
// knows: the pad takes the name and buttons the file gives it.
TEST(ControllerMappings, ThePlayersOwnMappingFileWins) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const Uint16 vendor = 0x1209, product = 0xd00c; // a pad SDL has no mapping of its own for
    // The pad's GUID, as SDL will see it once the game runs.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    char guid[64] = "";
    {
        VirtualPad probe(vendor, product, "Homemade pad");
        ASSERT_GE(probe.deviceIndex, 0) << SDL_GetError();
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(probe.deviceIndex), guid, sizeof guid);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("durak-mapping-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    // South and east swapped, as a player might want them.
    std::ofstream(config / "gamecontrollerdb.txt")
        << "# my pad\n"
        << guid << ",My Own Pad,a:b1,b:b0,x:b2,y:b3,start:b6,platform:Linux,\n";
    SdlBackendOptions options;
    options.offscreen = true;
    options.width = 320;
    options.height = 240;
    options.sound = false;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    if (!backend) GTEST_SKIP() << error;
    SdlBackend* sdl = backend.get();
    EngineOptions engineOptions;
    engineOptions.paths.configDir = config;
    engineOptions.paths.dataDir = DURAK_TEST_DATA_DIR;
    engineOptions.paths.stateDir = config / "state";
    engineOptions.paths.screenshotDir = config / "screenshots";
    {
        Engine eng(std::move(backend), engineOptions);
        sdl->Attach(eng);
        eng.Scenes().Register("Empty", [](Scene&) {});
        ASSERT_TRUE(eng.Scenes().LoadSceneNow("Empty"));
        VirtualPad pad(vendor, product, "Homemade pad");
        ASSERT_GE(pad.deviceIndex, 0) << SDL_GetError();
        eng.StepFrames(2);
        EXPECT_EQ(eng.GetInput().Gamepad().name, "My Own Pad");
        pad.Press(SDL_CONTROLLER_BUTTON_B, true); // the pad's second button: south by the file
        eng.StepFrames(2);
        EXPECT_TRUE(eng.GetInput().GetGamepadButton(GamepadButton::South));
        EXPECT_FALSE(eng.GetInput().GetGamepadButton(GamepadButton::East));
    }
    std::filesystem::remove_all(config);
}

TEST(GamepadGlyphTest, EachFamilyNamesItsButtonsItsOwnWay) {
    using engine::GamepadButton;
    using engine::GamepadKind;
    const struct {
        GamepadKind kind;
        GamepadButton button;
        std::string_view label;
    } cases[] = {
        {GamepadKind::Xbox, GamepadButton::South, "A"},
        {GamepadKind::Xbox, GamepadButton::East, "B"},
        {GamepadKind::PlayStation, GamepadButton::South, "\u2715"},
        {GamepadKind::PlayStation, GamepadButton::East, "\u25CB"},
        {GamepadKind::Generic, GamepadButton::East, "\u2192"},
        {GamepadKind::Generic, GamepadButton::Start, "Start"},
        {GamepadKind::PlayStation, GamepadButton::Start, "Options"},
        {GamepadKind::None, GamepadButton::East, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GamepadGlyph::Label(c.kind, c.button), c.label) << int(c.kind) << " " << int(c.button);
}

} // namespace
