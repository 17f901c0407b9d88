// What the GL renderer puts on screen, read back from SDL's offscreen driver.
#include "content/meshes/MeshLibrary.h"
#include "content/scenes/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/ImageCompare.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using namespace engine;
using Renderer = testing_support::RenderTest;

// A pixel passes only with strong red and blue and weak green, so white, whose green is 255,
// fails; a little shading or rounding on magenta still counts.
bool IsMagenta(const std::uint8_t* p) {
    return p[0] > 200 && p[1] < 60 && p[2] > 200;
}
// The mean of the three channels, rounded down: 12, 13 and 13 sum to 38 and give 12, which a ">
// 12" test rejects. The bytes are added as ints, so 765 for white does not overflow.
int Brightness(const std::uint8_t* p) {
    return (p[0] + p[1] + p[2]) / 3;
}

Camera* AddCamera(Scene& scene, Vector3 position, Vector3 lookAt) {
    SceneObject* o = scene.CreateObject("Camera");
    o->GetTransform().SetPosition(position);
    o->GetTransform().LookAt(lookAt);
    auto* camera = o->AddComponent<Camera>();
    camera->isMain = true;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 50.0f;
    return camera;
}

// A square, opaque texture of one colour. Point filtering keeps texels unmixed, which the exact
// colour checks rely on.
std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int size = 4) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.Set(x, y, r, g, b, 255);
    return Texture::FromImage(std::move(image), FilterMode::Point);
}

// Makes the object at its parent's origin, or as a root when `parent` is null; callers place and
// turn it through the returned renderer. The width is in world units, and the height follows from
// the picture's shape.
SpriteRenderer* AddSprite(Scene& scene, const char* name, std::shared_ptr<Texture> texture, float width, int order,
                          Transform* parent = nullptr) {
    auto* r = scene.CreateObject(name, parent)->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::CreateWithWidth(std::move(texture), width);
    r->sortingOrder = order;
    return r;
}

// Judges the demo by shares of lit, bright and magenta pixels instead of a stored picture, then
// checks the renderer's own counts for the frame it read.
TEST_F(Renderer, DemoFrameShowsTheSceneWithNothingMissing) {
    OPEN_OR_SKIP(640, 360);
    // The capture starts before the load, so warnings raised while the scene is being built count
    // towards the zero expected below, not just those raised while drawing.
    LogCapture log;
    Load([](Scene& s) { content::BuildDemoScene(s); });
    // Frame reads the screen after each of the ten steps and keeps the last reading, the same
    // frame that LastFrame describes below.
    const Image frame = Frame(10);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    // A dim, lamp-lit room: most of it above the near-black background, and some bright parts (cards,
    // the flame, the text).
    int lit = 0, bright = 0, magenta = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            lit += Brightness(frame.Pixel(x, y)) > 12;
            bright += Brightness(frame.Pixel(x, y)) > 112;
            magenta += IsMagenta(frame.Pixel(x, y));
        }
    // 640 x 360 is 230400 pixels, so more than 138240 must be lit and more than 3456 bright.
    // Integer arithmetic multiplies first; 6 / 10 on its own would be 0.
    const int all = frame.width * frame.height;
    EXPECT_GT(lit, all * 6 / 10) << "the demo frame is mostly black";
    EXPECT_GT(bright, all * 15 / 1000) << "nothing bright in the demo frame";
    EXPECT_EQ(magenta, 0) << "a shader or texture of the demo is missing";
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    const RenderStats& stats = sdl->Renderer()->LastFrame();
    EXPECT_GE(stats.meshes, 5);
    EXPECT_EQ(stats.sprites, 2 * content::DemoLayout::CARD_COUNT + 1);
    EXPECT_GT(stats.particles, 0);
    EXPECT_EQ(stats.lights, 2);
}

// Red and green sprites in one plane, turned so that depth varies across them: whichever has the higher
// order covers the other at every pixel, whatever order they were made in, and a sprite lying exactly on
// an opaque surface is drawn over it.
TEST_F(Renderer, HigherOrderCoversCoplanarSpriteExactlyAndSpritesLieOnSurfaces) {
    // The engine and the backend exist only once this has succeeded, so it comes before anything
    // that uses them. On failure it marks the test skipped and returns from the body.
    OPEN_OR_SKIP(320, 240);
    SpriteRenderer* red = nullptr;
    SpriteRenderer* green = nullptr;
    Load([&](Scene& s) {
        // The camera sits at height 0, above the floor's top at -0.25, so it sees the sprite lying
        // there.
        AddCamera(s, {0, 0, -1}, {0, 0, 0});
        SceneObject* plane = s.CreateObject("Plane");
        // With a 55 degree turn, the edges of a sprite 0.4 wide lie about 0.16 nearer and farther
        // than its middle. Any depth mismatch between the two sprites would then show as patches
        // of the wrong colour.
        plane->GetTransform().SetEulerAngles({0, 55, 0});
        // Green is made before red and keeps order 3 throughout. Red goes from 5 to 1, so the
        // second half puts the later-made sprite underneath, which creation order alone could not
        // produce.
        green = AddSprite(s, "Green", Solid(0, 255, 0), 0.4f, 3, &plane->GetTransform());
        red = AddSprite(s, "Red", Solid(255, 0, 0), 0.4f, 5, &plane->GetTransform());
        // A floor box whose top face is the plane y = -0.25, and a blue sprite lying in that plane.
        SceneObject* floor = s.CreateObject("Floor");
        // The centre at -0.3 plus half the 0.1 height puts the top face at -0.25. In depth the box
        // runs from -0.5 to 2.5, so the blue sprite at 0.1 is well inside its edges.
        floor->GetTransform().SetPosition({0, -0.3f, 1});
        auto* mesh = floor->AddComponent<MeshRenderer>();
        mesh->mesh = Mesh::Create(content::MakeBox({3, 0.1f, 3}));
        mesh->SetMaterial(Material::Create(ShaderNames::UNLIT, Color(0.5f, 0.5f, 0.5f)));
        SpriteRenderer* blue = AddSprite(s, "Blue", Solid(0, 0, 255), 0.3f, 0);
        blue->GetTransform().SetPosition({0.45f, -0.25f, 0.1f});
        // A pitch of 90 degrees lays the sprite flat in the floor's top plane, so the two have
        // equal depth there and the sprite must win.
        blue->GetTransform().SetEulerAngles({90, 20, 0});
    });
    // Counts pixels whose channels each differ from the wanted colour by less than 8. An even mix
    // of red and green, about 128 in both, matches neither.
    auto count = [](const Image& f, int r, int g, int b) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const std::uint8_t* p = f.Pixel(x, y);
                n += std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
            }
        return n;
    };
    Image frame = Frame();
    EXPECT_GT(count(frame, 255, 0, 0), 1000);
    EXPECT_EQ(count(frame, 0, 255, 0), 0) << "the lower sprite shows through the higher one";
    EXPECT_GT(count(frame, 0, 0, 255), 500) << "a sprite lying on a surface is lost in it";

    // The sprite is changed in place and the scene is not reloaded, so the next frame also shows
    // that the order is read anew rather than fixed at creation.
    red->sortingOrder = 1; // now below green
    frame = Frame();
    EXPECT_GT(count(frame, 0, 255, 0), 1000);
    EXPECT_EQ(count(frame, 255, 0, 0), 0);
}

// Compares two independent routes to the same corners: the camera's projection of the card's world
// corners, and the outermost bright pixels in the frame. They must agree within one pixel on each
// axis.
TEST_F(Renderer, CardCornersAreDrawnWhereWorldToScreenPointPutsThem) {
    OPEN_OR_SKIP(640, 480);
    Camera* camera = nullptr;
    SpriteRenderer* card = nullptr;
    Load([&](Scene& s) {
        // The camera is about 0.25 from the origin, so the small card covers enough pixels for a
        // one-pixel limit to mean something, and its perspective is strong.
        camera = AddCamera(s, {0.02f, 0.15f, -0.2f}, {0, 0, 0});
        card = AddSprite(s, "Card", Solid(255, 255, 255, 63), 0.063f, 50);
        card->GetTransform().SetEulerAngles({70, 25, 10}); // lying almost flat, turned and rolled
        card->GetTransform().SetPosition({0.01f, 0, 0.02f});
    });
    const Image frame = Frame();
    const auto corners = card->WorldCorners();
    // The centre is the average of the four projected corners, a quarter of each. It serves only
    // as the origin for directions, so it need not be the projection of the card's own middle.
    Vector2 centre(0);
    std::array<Vector2, 4> screen;
    for (std::size_t i = 0; i < 4; ++i) {
        screen[i] = Vector2(camera->WorldToScreenPoint(corners[i]));
        centre += screen[i] * 0.25f;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // The covered pixel farthest towards this corner from the card's centre is the drawn corner.
        const Vector2 towards = glm::normalize(screen[i] - centre);
        // Starts far below any distance on this screen, so the first covered pixel is taken. If no
        // pixel is covered, `drawn` stays at (0, 0) and the comparison below reports it.
        float best = -1e9f;
        Vector2 drawn(0);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // Pixels darker than half brightness count as background, which leaves out edge
                // pixels that the white card barely touches.
                if (Brightness(At(frame, x, y)) < 128) continue;
                // A pixel is measured at its middle: pixel (10, 20) stands for the point (10.5,
                // 20.5). Without the half, each corner would be off by half a pixel, using up part
                // of the one-pixel allowance.
                const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
                // `towards` has length one, so the dot product is the distance in pixels from the
                // centre along that direction, and the greatest one belongs to the corner.
                if (const float d = glm::dot(p - centre, towards); d > best) best = d, drawn = p;
            }
        EXPECT_LE(std::abs(drawn.x - screen[i].x), 1.0f) << "corner " << i;
        EXPECT_LE(std::abs(drawn.y - screen[i].y), 1.0f) << "corner " << i;
    }
}

// Checks each demo line twice: its layout must have a glyph for each character, and the frame must
// hold bright pixels where the line stands. The layout alone would not notice text that was laid
// out but not drawn.
TEST_F(Renderer, EveryLanguageLineDrawsItsGlyphs) {
    OPEN_OR_SKIP(1280, 720);
    Load([](Scene& s) { content::BuildDemoScene(s); });
    const Image frame = Frame(2);
    for (const content::DemoLine& line : content::DemoLines()) {
        SceneObject* o = eng->Scenes().ActiveScene().FindObject("Line_" + std::string(line.language));
        // Stops the test here if the line's object is absent, since the next line dereferences it.
        ASSERT_NE(o, nullptr) << line.language;
        auto* text = o->GetComponent<ui::Text>();
        const LaidOutText& laid = text->Layout();
        EXPECT_EQ(laid.missingGlyphs, 0) << line.language << ": characters drawn as boxes";
        EXPECT_GE(laid.quads.size(), std::size_t(10)) << line.language;
        // Light text on a dark panel: the line's rectangle holds its glyphs' pixels.
        const ui::Rect rect = o->GetComponent<ui::RectTransform>()->WorldRect();
        // The rectangle is in screen pixels from the bottom left, the same origin At uses. The
        // loop tests each pixel against the frame's bounds because a rectangle reaching past the
        // screen would otherwise read outside the image.
        int inked = 0;
        for (int y = int(rect.min.y); y < int(rect.max.y); ++y)
            for (int x = int(rect.min.x); x < int(rect.max.x); ++x)
                if (x >= 0 && y >= 0 && x < frame.width && y < frame.height) inked += Brightness(At(frame, x, y)) > 150;
        EXPECT_GT(inked, 60) << line.language << ": no glyph pixels on screen";
    }
}

// Four boxes facing the camera: one lit by a red point light in range, one only by the ambient light
// (the light's range stops short of it), a black one glowing green by emission, and one far off in fog;
// a fifth carries an outline material after its own.
TEST_F(Renderer, LightsAmbientEmissionFogAndOutlines) {
    // Each effect has its own box, and each box is probed at a single point on its camera-facing
    // side. Keep the probes in step with the positions and sizes below.
    OPEN_OR_SKIP(480, 240);
    Camera* camera = nullptr;
    Load([&](Scene& s) {
        // On a white surface this gives 0.2 x 255 = 51, the value expected wherever no light adds
        // anything.
        s.renderSettings.ambientLight = Color(0.2f, 0.2f, 0.2f);
        s.renderSettings.fog = true;
        s.renderSettings.fogColor = Color(0.0f, 0.0f, 1.0f);
        // Fog begins at 6 and is complete at 12. The near boxes are about 2 from the camera and
        // stay clear of it, while the far box's front is at z = 37, 39 in front of the camera, so
        // nothing but fog colour remains.
        s.renderSettings.fogStart = 6.0f;
        s.renderSettings.fogEnd = 12.0f;
        camera = AddCamera(s, {0, 0, -2}, {0, 0, 0});
        // The box is centred on `at`, so its front face is at z minus half the size: 0 - 0.15 =
        // -0.15 for the default size. The probes below use that depth.
        auto box = [&](const char* name, Vector3 at, std::shared_ptr<Material> m, float size = 0.3f) {
            SceneObject* o = s.CreateObject(name);
            o->GetTransform().SetPosition(at);
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Create(content::MakeBox({size, size, size}));
            r->SetMaterial(std::move(m));
            return r;
        };
        box("Lit", {-0.6f, 0, 0}, Material::Create(ShaderNames::STANDARD));
        box("Ambient", {0, 0, 0}, Material::Create(ShaderNames::STANDARD));
        // With a black base colour, ambient light and lamps have nothing to reflect, so the green
        // must come from emission and red must be exactly 0.
        auto glow = Material::Create(ShaderNames::STANDARD, Color::Black());
        glow->SetColor(MaterialProperties::EMISSION_COLOR, Color(0, 1, 0));
        box("Glow", {0.6f, 0, 0}, glow);
        box("Far", {-12, 6, 40}, Material::Create(ShaderNames::STANDARD), 6.0f);
        MeshRenderer* outlined =
            box("Outlined", {0.6f, 0.45f, 0}, Material::Create(ShaderNames::UNLIT, Color::White()), 0.2f);
        auto outline = Material::Create(ShaderNames::OUTLINE);
        outline->SetColor(MaterialProperties::OUTLINE_COLOR, Color(1, 0, 0));
        outline->SetFloat(MaterialProperties::OUTLINE_WIDTH, 0.02f);
        // Appended after the box's own material, so the mesh carries both: the first fills the box
        // and the second draws the rim around it.
        outlined->materials.push_back(outline);
        SceneObject* lamp = s.CreateObject("Lamp");
        // The lamp hangs 0.1 in front of the lit box's face, level with its centre, where the
        // probe is taken.
        lamp->GetTransform().SetPosition({-0.6f, 0, -0.25f});
        auto* light = lamp->AddComponent<Light>();
        light->color = Color(1, 0, 0);
        light->intensity = 3.0f;
        light->range = 0.5f; // reaches the lit box's face, not the middle box 0.6 m away
    });
    const Image frame = Frame();
    // Projects a world point and cuts it down to a whole pixel. The point must be on screen, as At
    // does no bounds check here.
    auto at = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return At(frame, int(p.x), int(p.y));
    };
    const std::uint8_t* lit = at({-0.6f, 0, -0.15f});
    EXPECT_GT(lit[0], 150);
    // The lamp is purely red, so it raises only the red channel and green stays at the ambient 51.
    EXPECT_NEAR(lit[1], 51, 3) << "green of the lit box: ambient only";
    // This probe is the middle of the face, about 0.61 from the lamp and beyond its range of 0.5.
    // The face's left edge, at x = -0.15, is only about 0.46 away, so moving the probe left could
    // pick up red.
    const std::uint8_t* ambient = at({0, 0, -0.15f});
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(ambient[ch], 51, 3) << "ambient 0.2 on white, no light";
    const std::uint8_t* glowing = at({0.6f, 0, -0.15f});
    EXPECT_EQ(glowing[0], 0);
    EXPECT_GT(glowing[1], 250);
    const std::uint8_t* far = at({-12, 6, 37});
    EXPECT_LT(far[0], 5);
    EXPECT_GT(far[2], 250) << "beyond the fog's end only fog colour is left";
    const std::uint8_t* inside = at({0.6f, 0.45f, -0.1f});
    EXPECT_GT(inside[1], 250) << "the outlined box keeps its own look";
    // The box ends 0.1 from its centre and the outline is 0.02 wide, so a point 0.11 out falls on
    // the rim.
    const std::uint8_t* rim = at({0.6f + 0.11f, 0.45f, -0.1f});
    EXPECT_GT(rim[0], 250);
    EXPECT_LT(rim[1], 5) << "the outline shows just outside the box";
}

// Meshes are drawn nearest first, whatever order they were made in: a near red box over a far green wall,
// a floor running from under the camera to beyond them, and an outlined box in front. Made near-to-far
// and far-to-near, the two frames match pixel for pixel; the near box covers the wall and the outline
// shows around its box.
TEST_F(Renderer, OpaqueMeshesGiveTheSamePictureWhateverOrderTheyWereMadeIn) {
    OPEN_OR_SKIP(256, 144);
    Camera* camera = nullptr;
    // Returns a scene builder for one creation order. `farFirst` is captured by value because it
    // is a parameter that is gone once `build` returns; `camera` belongs to the test and outlives
    // the builder, so a reference is fine.
    auto build = [&](bool farFirst) {
        return [&camera, farFirst](Scene& s) {
            // Each load overwrites `camera`, so after the second one it belongs to the near-first
            // scene, and the probes below read that scene's frame.
            camera = AddCamera(s, {0, 0.4f, -2}, {0, 0, 0});
            auto box = [&](const char* name, Vector3 at, Vector3 size, const Color& colour) {
                SceneObject* o = s.CreateObject(name);
                o->GetTransform().SetPosition(at);
                auto* r = o->AddComponent<MeshRenderer>();
                r->mesh = Mesh::Create(content::MakeBox(size));
                r->SetMaterial(Material::Create(ShaderNames::UNLIT, colour));
                return r;
            };
            auto wall = [&] { box("Wall", {0, 0, 2}, {4, 3, 0.1f}, Color(0, 1, 0)); };
            // The floor runs from z = -3 to 3, past the camera at -2 and the wall at 2, so its
            // depth overlaps that of the other meshes and sorting by distance alone cannot
            // separate them.
            auto floor = [&] { box("Floor", {0, -0.5f, 0}, {4, 0.1f, 6}, Color(0.3f, 0.3f, 0.3f)); };
            auto near = [&] {
                box("Near", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Color(1, 0, 0));
                MeshRenderer* outlined = box("Outlined", {-0.6f, 0, -0.5f}, {0.2f, 0.2f, 0.2f}, Color::White());
                auto outline = Material::Create(ShaderNames::OUTLINE);
                outline->SetColor(MaterialProperties::OUTLINE_COLOR, Color(0, 0, 1));
                outline->SetFloat(MaterialProperties::OUTLINE_WIDTH, 0.02f);
                outlined->materials.push_back(outline);
            };
            if (farFirst) {
                wall();
                floor();
                near();
            } else {
                near();
                floor();
                wall();
            }
        };
    };
    Load(build(true));
    // The picture is read out before the second load replaces the scene it shows.
    const Image farFirst = Frame();
    Load(build(false));
    const Image nearFirst = Frame();
    const ImageCompareResult same = CompareImages(farFirst, nearFirst);
    EXPECT_TRUE(same.withinLimits) << same.Summary();
    auto at = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return At(nearFirst, int(p.x), int(p.y));
    };
    const std::uint8_t* nearBox = at({0, 0, -0.25f});
    EXPECT_GT(nearBox[0], 250);
    EXPECT_LT(nearBox[1], 5) << "the near box covers the wall behind it";
    // The wall's front face is at 2 - 0.05 = 1.95. On the way to this point the line of sight
    // passes z = 0 at about x = 0.6, clear of the near box, which ends at 0.25.
    const std::uint8_t* wallBeside = at({1.2f, 0.5f, 1.95f});
    EXPECT_GT(wallBeside[1], 250) << "the wall shows beside the box";
    // Centre -0.6, half size 0.1 and another 0.01 outwards: just off the box but within the
    // outline's 0.02, at the depth of its front face.
    const std::uint8_t* rim = at({-0.6f - 0.11f, 0, -0.6f});
    EXPECT_GT(rim[2], 250) << "the outline shows just outside its box";
}

// A 2 x 2 picture, red and green on top, blue and white below, shown by a sprite, a flipped sprite, a
// sprite seen from behind and a UI image; a half-filled image and a half-transparent group beside them.
TEST_F(Renderer, PicturesAreUprightFlipsMirrorAndUiFillAndGroupAlphaApply) {
    // Probes a quarter of a picture at a time, so a wrong flip or an upside-down upload shows as a
    // specific wrong colour.
    OPEN_OR_SKIP(960, 540);
    Image quad(2, 2);
    quad.Set(0, 0, 255, 0, 0);
    quad.Set(1, 0, 0, 255, 0);
    quad.Set(0, 1, 0, 0, 255);
    quad.Set(1, 1, 255, 255, 255);
    // Point filtering leaves four flat quarters that can be compared exactly. The test holds this
    // pointer until its end because the UI image below is given only the raw pointer.
    auto picture = Texture::FromImage(quad, FilterMode::Point);
    Camera* camera = nullptr;
    Load([&](Scene& s) {
        camera = AddCamera(s, {0, 0, -1}, {0, 0, 0});
        // The sprite is 0.3 wide, so each quarter is 0.15 across with its middle 0.075 from the
        // centre; the probes at 0.07 are well inside one.
        AddSprite(s, "Plain", picture, 0.3f, 0)->GetTransform().SetPosition({-0.35f, 0, 0});
        SpriteRenderer* flipped = AddSprite(s, "Flipped", picture, 0.3f, 0);
        flipped->GetTransform().SetPosition({0.05f, 0, 0});
        flipped->flipX = true;
        SpriteRenderer* turned = AddSprite(s, "SeenFromBehind", picture, 0.3f, 0);
        turned->GetTransform().SetPosition({-0.35f, 0.32f, 0});
        turned->GetTransform().SetEulerAngles({0, 180, 0});
        SceneObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // Makes a 200 x 200 element at an offset from the canvas centre; here that is 100 x 100
        // pixels on screen. Without a texture it draws plain white, which the fill and alpha
        // checks rely on.
        auto element = [&](const char* name, Vector2 at, Transform* parent) {
            SceneObject* o = s.CreateObject(name, parent);
            auto* rect = o->AddComponent<ui::RectTransform>();
            rect->SetSizeDelta({200, 200});
            rect->SetAnchoredPosition(at);
            return o->AddComponent<ui::Image>();
        };
        element("Picture", {600, 250}, &canvas->GetTransform())->texture = picture.get();
        ui::Image* half = element("Half", {600, -250}, &canvas->GetTransform());
        half->type = ui::ImageType::Filled;
        half->fillAmount = 0.5f;
        SceneObject* group = s.CreateObject("Group", &canvas->GetTransform());
        // The alpha is set on the parent while the image is its child, so the check proves that it
        // is passed down: white at 0.5 over black gives about 128.
        group->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
        element("Faded", {850, 0}, &group->GetTransform());
    });
    const Image frame = Frame();
    auto colourAt = [&](Vector2 screen) {
        const std::uint8_t* p = At(frame, int(screen.x), int(screen.y));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    using C = std::array<int, 3>;
    const C red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    auto world = [&](float x, float y) { return Vector2(camera->WorldToScreenPoint({x, y, 0})); };
    EXPECT_EQ(colourAt(world(-0.35f - 0.07f, 0.07f)), red);
    EXPECT_EQ(colourAt(world(-0.35f + 0.07f, 0.07f)), green);
    EXPECT_EQ(colourAt(world(-0.35f - 0.07f, -0.07f)), blue);
    EXPECT_EQ(colourAt(world(-0.35f + 0.07f, -0.07f)), white);
    EXPECT_EQ(colourAt(world(0.05f - 0.07f, 0.07f)), green) << "flipX mirrors the picture";
    EXPECT_EQ(colourAt(world(0.05f + 0.07f, -0.07f)), blue);
    // A half turn swaps left and right in the world, so red staying at the upper left means the
    // picture is also readable from its back.
    EXPECT_EQ(colourAt(world(-0.35f - 0.07f, 0.32f + 0.07f)), red) << "seen from behind, not mirrored";
    EXPECT_EQ(colourAt(world(-0.35f + 0.07f, 0.32f - 0.07f)), white);
    // UI: reference pixels from the canvas centre, half size on this 540-line screen.
    auto ui = [](float x, float y) { return Vector2(480 + x * 0.5f, 270 + y * 0.5f); };
    // The reference point (550, 300) lands at pixel (480 + 275, 270 + 150) = (755, 420), inside
    // the picture's upper left quarter.
    EXPECT_EQ(colourAt(ui(600 - 50, 250 + 50)), red);
    EXPECT_EQ(colourAt(ui(600 + 50, 250 + 50)), green);
    EXPECT_EQ(colourAt(ui(600 - 50, 250 - 50)), blue);
    EXPECT_EQ(colourAt(ui(600 - 50, -250)), white) << "the filled share";
    EXPECT_EQ(colourAt(ui(600 + 50, -250)), black) << "past the fill";
    const C faded = colourAt(ui(850, 0));
    for (int ch : faded)
        EXPECT_NEAR(ch, 128, 2) << "group alpha";
}

// Puts a mesh with an unknown shader on the left and a sprite with an unknown texture on the
// right, so each half of the frame shows its own fallback.
TEST_F(Renderer, MissingShaderAndTextureWarnOnceAndDrawMagenta) {
    OPEN_OR_SKIP(320, 240);
    // Must exist before the load, since the texture is asked for while the scene is being built.
    LogCapture log;
    Load([](Scene& s) {
        AddCamera(s, {0, 0, -1}, {0, 0, 0});
        SceneObject* box = s.CreateObject("Box");
        box->GetTransform().SetPosition({-0.2f, 0, 0});
        auto* mesh = box->AddComponent<MeshRenderer>();
        mesh->mesh = Mesh::Create(content::MakeBox({0.2f, 0.2f, 0.2f}));
        mesh->SetMaterial(Material::Create("Custom/NoSuchShader"));
        SpriteRenderer* sprite = AddSprite(s, "Sprite", Texture::Load("Textures/NoSuchPicture"), 0.2f, 0);
        sprite->GetTransform().SetPosition({0.2f, 0, 0});
    });
    // Five frames are drawn so that a warning repeated per frame would be counted five times
    // instead of once.
    const Image frame = Frame(5);
    // Counts over columns from `x0` up to but not including `x1`, so the two calls split the 320
    // columns at 160 with no overlap.
    auto magentaIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = x0; x < x1; ++x)
                n += IsMagenta(frame.Pixel(x, y));
        return n;
    };
    EXPECT_GT(magentaIn(0, 160), 500) << "the mesh with the missing shader";
    EXPECT_GT(magentaIn(160, 320), 300) << "the sprite with the missing texture";
    int shaderWarnings = 0, textureWarnings = 0;
    // An entry counts only if it is a warning and names the missing item, so unrelated messages do
    // not disturb the two totals.
    for (const auto& e : log.Entries()) {
        shaderWarnings += e.level == LogLevel::Warning && e.text.find("Custom/NoSuchShader") != std::string::npos;
        textureWarnings += e.level == LogLevel::Warning && e.text.find("Textures/NoSuchPicture") != std::string::npos;
    }
    EXPECT_EQ(shaderWarnings, 1);
    EXPECT_EQ(textureWarnings, 1);
}

// Shrinks the window to the smallest size and grows it again, checking that frames are still
// counted and that a full picture returns.
TEST_F(Renderer, ResizedToOnePixelTheLoopKeepsRunning) {
    OPEN_OR_SKIP(320, 240);
    Load([](Scene& s) { content::BuildDemoScene(s); });
    Frame(2);
    sdl->SetWindowSize(1, 1);
    const Image tiny = Frame(3);
    EXPECT_EQ(eng->ScreenSize(), Vector2(1, 1));
    EXPECT_EQ(tiny.width, 1);
    // The two frames before the resize plus the three after it make 5: none was dropped at one
    // pixel. This check must stay ahead of the next Frame call, which adds two more.
    EXPECT_EQ(eng->GetTime().FrameCount(), 5u);
    sdl->SetWindowSize(400, 300);
    const Image back = Frame(2);
    ASSERT_EQ(back.width, 400);
    ASSERT_EQ(back.height, 300);
    int lit = 0;
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x)
            lit += Brightness(back.Pixel(x, y)) > 12;
    // More than half of the 120000 pixels must be lit, which a target left at one pixel or a blank
    // screen would not give.
    EXPECT_GT(lit, 400 * 300 / 2) << "the frame after the window grew back is mostly black";
}

// A still scene (a lit box, a sprite, a line of text) drawn at one size, then at 1 x 1, then at the first
// size again: the same picture, so the camera target and the UI follow the window both ways.
TEST_F(Renderer, AfterAOnePixelWindowTheSameSizeDrawsTheSamePicture) {
    // Nothing in this scene moves, so any difference between the two pictures comes from the
    // resizing and not from the frames that passed in between.
    OPEN_OR_SKIP(320, 240);
    Load([](Scene& s) {
        s.renderSettings.ambientLight = Color(0.3f, 0.3f, 0.3f);
        AddCamera(s, {0, 0.3f, -1}, {0, 0, 0});
        SceneObject* box = s.CreateObject("Box");
        auto* mesh = box->AddComponent<MeshRenderer>();
        mesh->mesh = Mesh::Create(content::MakeBox({0.4f, 0.2f, 0.4f}));
        mesh->SetMaterial(Material::Create(ShaderNames::STANDARD, Color(0.8f, 0.6f, 0.3f)));
        auto* light = s.CreateObject("Light")->AddComponent<Light>();
        light->GetTransform().SetPosition({0.2f, 0.5f, -0.3f});
        AddSprite(s, "Card", Solid(230, 230, 210), 0.063f, 50)->GetTransform().SetPosition({-0.3f, 0.1f, -0.2f});
        SceneObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        SceneObject* label = s.CreateObject("Label", &canvas->GetTransform());
        label->AddComponent<ui::RectTransform>()->SetSizeDelta({800, 120});
        label->AddComponent<ui::Text>()->SetText("Козырь — черви");
        label->GetComponent<ui::Text>()->SetFontSize(60);
    });
    const Image before = Frame(2);
    // Frames are stepped at this size before growing back, so that drawing really happens at 1 x
    // 1; two immediate resizes could leave the targets untouched.
    sdl->SetWindowSize(1, 1);
    (void)Frame(2);
    sdl->SetWindowSize(320, 240);
    const Image after = Frame(2);
    const ImageCompareResult same = CompareImages(before, after);
    EXPECT_TRUE(same.withinLimits) << same.Summary();
}

} // namespace
