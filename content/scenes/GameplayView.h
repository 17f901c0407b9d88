#pragma once
// Where the player's view of the match lies in the dugout: the camera rig's two poses, the lens, the hand
// anchors' tilt, the attack row's spot and the knife's place. Both the match rig (MatchRig.h) and the dugout's
// art (SampleSceneArt.h) are built around these.
//
// The view: the player sits low and close at the near end of the table, his eye 0.36 m above its top. In
// the play pose he sees the soldier's face at the top of the view and the row of cards in his hands, the
// attack row on the near half of the table just above his own hand, the deck with the turned-up trump to
// its right, the pot of medicaments and the beaten pile on the left, the knife beyond the deck, and his
// hand fanned along the bottom of the screen (lowered to the bottom edge while he waits, its corner indices
// still in view). The pixelated image has 144 rows whatever the screen, so every card is only as readable
// as the rows it covers: the pose is as close and low as the hand in front of the eye allows (the hand
// anchors hang at fixed offsets from it), the cards in play lie just above the hand on the screen, and
// the soldier's helmet just under the top edge. The overview pose, where a match with hints begins,
// stands higher and further back and looks down over the whole table.
//
// The knife lies along the table's right edge, blade towards the soldier, beyond the deck and not where
// the dugout puts it (across the table in front of the player's right hand): a card the player picks up
// jumps to the point of the table behind it on the screen, which is right there, and a card that touches
// the knife drops back into the hand.
#include "content/scenes/Dugout.h"
#include "engine/core/Math.h"

namespace content {

struct GameplayView final {
    // The camera rig's two poses, in the dugout's frame (metres, Euler degrees). The hand anchors follow
    // the play pose, so its pitch also decides where the fanned hand sits on the screen.
    static constexpr engine::Vector3 PLAY_POSITION{0.0f, 1.12f, -0.26f}; // 0.41 m back from the table's edge
    static constexpr engine::Vector3 PLAY_EULER{19.5f, 0.0f, 0.0f};
    static constexpr engine::Vector3 OVERVIEW_POSITION{0.0f, 1.55f, -0.42f};
    static constexpr engine::Vector3 OVERVIEW_EULER{36.0f, 0.0f, 0.0f};
    // The hand anchors' rotation. A card in the hand takes 30 degrees off its anchor's pitch, and the hand
    // hangs about 20 degrees below the middle of the view: an anchor pitched 40 degrees more than the play
    // pose leaves the cards 10 degrees short of square to the eye, so that they show nearly their whole
    // height instead of lying half flat.
    static constexpr engine::Vector3 HAND_EULER{PLAY_EULER.x + 40.0f, 0.0f, 0.0f};
    // Vertical, degrees. The hand hangs 16 to 27 degrees below the middle of the view while it is the
    // player's turn and 24 to 34 below while it waits: 56 shows the whole hand in play and the corner indices
    // of the waiting one, and keeps the indices about ten blocks tall at 144 rows.
    static constexpr float FIELD_OF_VIEW = 56.0f;
    // Holding "EnLarge" narrows the view by a third (a 60-degree view to 40), to read the cards on the table.
    static constexpr float ZOOMED_FIELD_OF_VIEW = FIELD_OF_VIEW * 40.0f / 60.0f;
    // The view is framed for a 4:3 screen: 4:3 and every wider one see the same 56 degrees from top to
    // bottom, so the cards cover as many of the 144 rows on a 4:3 screen as on a 16:9 one, and the wider
    // ones show more of the room at the sides; a 5:4 screen keeps the 4:3 width, the knife and the pot at
    // its edges, and opens the view a little upward and downward instead (engine::Camera::fitAspect), a
    // zoom included.
    static constexpr float FIT_ASPECT = 4.0f / 3.0f;
    static constexpr float NEAR_CLIP = 0.01f; // the hand hangs 0.47 m in front of the eye
    static constexpr float FAR_CLIP = 20.0f;  // the room is 3.2 m long

    // Where the attack row lies: on the near half of the table, as near the eye as it can lie with the near
    // edges of its covers still above the hand on the screen; just above the top so that no card shares
    // the top's depth (the defences lie a little higher still).
    static constexpr engine::Vector3 TABLE_CARDS_SPOT{0.0f, DugoutLayout::TABLE_SURFACE + 0.004f, 0.36f};
    // The knife: the middle of its box on the table top, and its yaw (the blade points along +X at 0).
    static constexpr engine::Vector3 KNIFE_CENTRE{0.48f, DugoutLayout::TABLE_SURFACE, 0.62f};
    static constexpr float KNIFE_YAW = 262.0f;
};

} // namespace content
