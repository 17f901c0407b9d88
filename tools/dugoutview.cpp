// durak_dugoutview: renders the dugout from the player's seat in several directions and moments, on the
// offscreen GL backend with a fixed 1/60 s clock, and writes for each shot the full 1280 x 720 frame and the
// frame as the game's 144-row pixelation would show it (box-averaged to 256 x 144, blown up again). For
// tuning the room's looks; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_dugoutview OUT_DIR [DATA_DIR] [--camera X,Y,Z,PITCH,YAW]
//
// Shots: play (the seat's view of the table), up (the lamp), left, right, back (the entrance), lantern (the
// electric lamp switched off and the storm lantern lit), strike (just after a shell lands: the lamp swinging,
// earth falling from the roof). --camera adds one shot from anywhere (metres, degrees).
#include "content/meshes/SoldierModel.h"
#include "content/scenes/Dugout.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tools/support/OffscreenTool.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

content::DugoutObjects g_room;
engine::Camera* g_camera = nullptr;

void BuildView(engine::Scene& scene) {
    g_room = content::BuildDugout(scene, nullptr);
    content::BuildSoldier(scene, g_room.soldierSpot);
    engine::SceneObject* eye = scene.CreateObject("Camera");
    g_camera = eye->AddComponent<engine::Camera>();
    g_camera->isMain = true;
    g_camera->fieldOfView = 60.0f;
    g_camera->nearClipPlane = 0.01f;
    g_camera->farClipPlane = 50.0f;
}

void Look(const Vector3& position, float pitch, float yaw) {
    g_camera->GetTransform().SetPosition(position);
    g_camera->GetTransform().SetEulerAngles({pitch, yaw, 0.0f});
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: durak_dugoutview OUT_DIR [DATA_DIR] [--camera X,Y,Z,PITCH,YAW]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::path data;
    std::optional<std::array<float, 5>> custom;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--camera" && i + 1 < argc) {
            std::array<float, 5> v{};
            if (std::sscanf(argv[++i], "%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) {
                std::fprintf(stderr, "durak_dugoutview: --camera wants X,Y,Z,PITCH,YAW\n");
                return 2;
            }
            custom = v;
        } else {
            data = arg;
        }
    }
    std::filesystem::create_directories(out);

    engine::EngineOptions options;
    options.seed = 1;
    if (!data.empty()) options.paths.dataDir = data;
    tools::OffscreenTool run = tools::OpenOffscreen("durak_dugoutview", options);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    engine.Scenes().Register("DugoutView", [](engine::Scene& s) { BuildView(s); });
    if (!engine.Scenes().LoadSceneNow("DugoutView")) return 1;

    const Vector3 eye = g_room.playerEye->Position();
    const float pitch = g_room.playerEye->EulerAngles().x;
    struct Shot {
        const char* name;
        std::function<void()> before;
        int frames;
    };
    std::vector<Shot> shots = {
        {"1-play", [&] { Look(eye, pitch, 0); }, 60},
        {"2-up", [&] { Look(eye, -28, 0); }, 2},
        {"3-left", [&] { Look(eye, 12, -75); }, 2},
        {"4-right", [&] { Look(eye, 12, 75); }, 2},
        {"5-back", [&] { Look(eye, 5, 180); }, 2},
        {"6-lantern",
         [&] {
             Look(eye, pitch, 0);
             g_room.lampLight->intensity = 0.0f;
             g_room.lampGlow->SetColor(engine::MaterialProperties::EMISSION_COLOR, engine::Color(0, 0, 0, 0));
             g_room.oilLampFlame->Object().SetActive(true);
             g_room.oilLampFlame->Play();
             g_room.oilLampLightObject->SetActive(true);
         },
         60},
        {"7-lantern-up", [&] { Look(eye, -20, -20); }, 2},
        {"8-strike",
         [&] {
             Look(eye, 10, 0);
             g_room.lampLight->intensity = 1.0f;
             g_room.lampGlow->SetColor(engine::MaterialProperties::EMISSION_COLOR, g_room.lampGlow->color);
             const engine::Transform* mount = g_room.lampBody->GetTransform().Parent();
             g_room.lampBody->AddExplosionForce(30.0f, mount->Position() + (mount->Right() + mount->Forward()) * 0.2f,
                                                0.5f, 0.0f, engine::ForceMode::Impulse);
             g_room.ceilingDust->Emit(120);
         },
         30},
    };
    if (custom) {
        const auto v = *custom;
        shots.push_back({"9-custom", [v] { Look({v[0], v[1], v[2]}, v[3], v[4]); }, 2});
    }
    for (const Shot& shot : shots) {
        shot.before();
        if (!tools::SaveShot("durak_dugoutview", run, out, shot.name, shot.frames)) return 1;
    }
    return 0;
}
