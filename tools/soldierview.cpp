// durak_soldierview: renders the opponent soldier at a lamp-lit table in each of his poses, on the
// offscreen GL backend with a fixed 1/60 s clock, and writes for each pose the full frame and the frame as
// the game's 144-row pixelation would show it (box-averaged to 256 x 144, blown up again). For tuning his
// looks; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_soldierview OUT_DIR [DATA_DIR] [--play | --camera X,Y,Z,PITCH,YAW] [--cards N]
//
// --play views from the player's seat at the play pose instead of looking straight across at him;
// --camera puts the camera anywhere (metres, degrees), to look at him from the side or from above;
// --cards sets how many cards his row holds (6).
#include "content/meshes/MeshLibrary.h"
#include "content/meshes/SoldierModel.h"
#include "content/textures/TextureLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture.h"
#include "game/shared/CardRow.h"
#include "game/shared/SoldierAnimation.h"
#include "tools/support/OffscreenTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector3;
using Vorlo::Root::Durak::SoldierAnimation;

engine::SceneObject* Solid(engine::Scene& scene, const char* name, engine::MeshData mesh, const Vector3& at,
                           std::shared_ptr<engine::Material> material) {
    engine::SceneObject* o = scene.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Create(std::move(mesh), name);
    r->SetMaterial(std::move(material));
    return o;
}

content::AnimatedSoldier g_soldier;

struct View {
    Vector3 position{0, 1.2f, 0.0f};
    Vector3 euler{8, 0, 0};
    int cards{6}; // in his row
};

void BuildView(engine::Scene& scene, const View& view) {
    scene.renderSettings.ambientLight = Color(0.10f, 0.075f, 0.06f);
    scene.renderSettings.backgroundColor = Color(0.02f, 0.015f, 0.01f);
    auto wood = engine::Texture::FromImage(content::MakeWoodTexture(128, 3));
    auto canvas = engine::Texture::FromImage(content::MakeCanvasTexture(128, 5));
    Solid(scene, "Floor", content::MakePlane(4, 4, 1), {0, 0, 0.8f},
          engine::Material::Create(engine::ShaderNames::STANDARD, Color(0.35f, 0.28f, 0.2f), canvas));
    Solid(scene, "Wall", content::MakeBox({4, 2.2f, 0.1f}), {0, 1.1f, 2.1f},
          engine::Material::Create(engine::ShaderNames::STANDARD, Color(0.55f, 0.45f, 0.32f), canvas));
    Solid(scene, "TableTop", content::MakeBox({1.3f, 0.04f, 0.8f}), {0, 0.75f, 0.55f},
          engine::Material::Create(engine::ShaderNames::STANDARD, Color(0.8f, 0.65f, 0.5f), wood));
    // Cards on the table and in his row, as plain pale slips, to judge his reach against.
    auto paper = engine::Material::Create(engine::ShaderNames::STANDARD, Color(0.85f, 0.8f, 0.7f));
    Solid(scene, "TableCard", content::MakeBox({0.063f, 0.002f, 0.088f}), {0, 0.772f, 0.55f}, paper);

    engine::SceneObject* lamp = scene.CreateObject("Lamp");
    lamp->GetTransform().SetPosition({0.1f, 1.55f, 0.45f});
    auto* light = lamp->AddComponent<engine::Light>();
    light->color = Color(1.0f, 0.72f, 0.42f);
    light->intensity = 1.6f;
    light->range = 3.5f;

    engine::SceneObject* spot = scene.CreateObject("SoldierSpot");
    spot->GetTransform().SetPosition({0, 0, 1.2f});
    spot->GetTransform().SetEulerAngles({0, 180, 0});
    g_soldier = content::BuildAnimatedSoldier(scene, &spot->GetTransform());
    auto back = engine::Material::Create(engine::ShaderNames::STANDARD, Color(0.45f, 0.18f, 0.15f));
    // His row, laid out at its anchor and told to it as the match's layout does, so that his hands hold it
    // and it goes down with him.
    auto* row = g_soldier.joints.cardRow->Object().GetComponent<Vorlo::Root::Durak::CardRow>();
    std::vector<engine::SceneObject*> cards;
    for (int i = 0; i < view.cards; ++i) {
        engine::SceneObject* card = Solid(scene, "RowCard", content::MakeBox({0.063f, 0.088f, 0.002f}), {}, back);
        const engine::Transform& anchor = *g_soldier.joints.cardRow;
        card->GetTransform().SetPositionAndRotation(anchor.TransformPoint(row->Centre(i)), anchor.Rotation());
        cards.push_back(card);
    }
    row->Lay(cards);

    engine::SceneObject* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPosition(view.position);
    cam->GetTransform().SetEulerAngles(view.euler);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->nearClipPlane = 0.01f;
    camera->fieldOfView = 60;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: durak_soldierview OUT_DIR [DATA_DIR] [--play | --camera X,Y,Z,PITCH,YAW] [--cards N]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    View view;
    std::filesystem::path data;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--play") {
            view.position = {0, 1.25f, 0.02f}, view.euler = {20, 0, 0};
        } else if (arg == "--cards" && i + 1 < argc) {
            view.cards = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--camera" && i + 1 < argc) {
            float v[5] = {0, 0, 0, 0, 0};
            if (std::sscanf(argv[++i], "%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) {
                std::fprintf(stderr, "durak_soldierview: --camera wants X,Y,Z,PITCH,YAW\n");
                return 2;
            }
            view.position = {v[0], v[1], v[2]}, view.euler = {v[3], v[4], 0};
        } else {
            data = arg;
        }
    }
    std::filesystem::create_directories(out);

    engine::EngineOptions options;
    options.seed = 1;
    if (!data.empty()) options.paths.dataDir = data;
    tools::OffscreenTool run = tools::OpenOffscreen("durak_soldierview", options);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    engine.Scenes().Register("SoldierView", [view](engine::Scene& s) { BuildView(s, view); });
    if (!engine.Scenes().LoadSceneNow("SoldierView")) return 1;

    engine::Animator& a = *g_soldier.animator;
    struct Shot {
        const char* name;
        std::function<void()> before;
        int frames;
    };
    auto turn = [&a](bool player) {
        return [&a, player] {
            a.SetBool(SoldierAnimation::PLAYER_TURN, player);
            a.SetBool(SoldierAnimation::ENEMY_TURN, !player);
        };
    };
    const std::vector<Shot> shots = {
        {"1-idle", [] {}, 60},
        {"2-wait", turn(true), 100},
        {"3-ownturn", turn(false), 100},
        {"4-laycard", [&a] { a.Play(SoldierAnimation::LAY_CARD); }, 50},
        {"5-sweep", [&a] { a.Play(SoldierAnimation::SWEEP_TABLE); }, 18},
        {"6-pile", [&a] { a.Play(SoldierAnimation::BEATEN_PILE); }, 60},
        {"7-knife",
         [&a, turn] {
             turn(true)();
             a.Play(SoldierAnimation::KNIFE_TAP);
         },
         58},
        {"8-slump", [&a] { a.SetTrigger(SoldierAnimation::IS_DEAD); }, 55},
        {"9-dead", [] {}, 120},
    };
    for (const Shot& shot : shots) {
        shot.before();
        if (!tools::SaveShot("durak_soldierview", run, out, shot.name, shot.frames)) return 1;
    }
    return 0;
}
