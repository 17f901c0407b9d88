/*
 * Runs colour and fade tweens on sprite and mesh renderers frame by frame, checking values midway
 * and at the end, then the two ways a tween stops early: killed by its renderer, or its object
 * destroyed.
 */
#include "engine/gfx/GfxTweens.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

class GfxTweensTest : public testing_support::EngineTest {};

TEST_F(GfxTweensTest, SpriteAndMaterialColoursReachTheirTargetsAndStopWithTheirRenderer) {
    SpriteRenderer* sprite = Make("card")->AddComponent<SpriteRenderer>();
    sprite->color = Color(1, 0, 0, 1);
    DOColor(*sprite, Color(0, 1, 0, 1), 0.5f);
    SpriteRenderer* faded = Make("back")->AddComponent<SpriteRenderer>();
    DOFade(*faded, 0.0f, 0.5f);
    MeshRenderer* mesh = Make("lamp")->AddComponent<MeshRenderer>();
    mesh->materials.push_back(std::make_shared<Material>());
    // Keeps hold of the original material, so that it can be compared later with the instance the
    // tween writes to.
    auto shared = mesh->materials.front();
    DOColor(*mesh, Color(2, 1.5f, 1, 1), 0.5f, "_EmissionColor");

    Frames(15); // halfway
    EXPECT_GT(sprite->color.g, 0.1f);
    EXPECT_LT(sprite->color.g, 1.0f);
    // With 15 frames being half of 0.5 s, the tween takes 30; 35 in total carry it past its end,
    // where the colour must equal the target exactly, without overshoot.
    Frames(20);
    EXPECT_EQ(sprite->color, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(faded->color.a, 0.0f);
    EXPECT_FLOAT_EQ(faded->color.r, 1.0f); // a fade leaves the colour alone
    EXPECT_EQ(mesh->MaterialInstance().GetColor("_EmissionColor"), Color(2, 1.5f, 1, 1));
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color(0, 0, 0, 0)); // the shared material is untouched

    // Killing by renderer stops where it stands; a destroyed renderer ends its tween quietly.
    TweenHandle t = DOColor(*sprite, Color(0, 0, 1, 1), 1.0f);
    Frames(10);
    KillTweensOf(sprite);
    const Color stopped = sprite->color;
    Frames(10);
    EXPECT_EQ(sprite->color, stopped);
    TweenHandle gone = DOFade(*faded, 1.0f, 1.0f);
    Destroy(&faded->Object());
    // The handle is asked only after some frames have run, with its target already destroyed.
    Frames(3);
    EXPECT_FALSE(gone.IsActive());
    EXPECT_FALSE(t.IsActive());
}
