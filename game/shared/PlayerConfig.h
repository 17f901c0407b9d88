#pragma once
// What blocks the player, the camera and the outlines, and whether a hint or the pause menu shows. Written
// by the gameplay entry, the hints, the pause menu, the shelling and the result screen; read by the table
// input, the camera and the props. One copy for the whole run; the initialisers are its values at program
// start.
namespace Vorlo::Root::Durak {

struct PlayerConfig final {
    static inline bool CameraBubble = true;              // the camera's idle sway runs
    static inline bool CameraControl = true;             // the player may zoom (and turn) the camera
    static inline bool BlockOutline = false;             // prop outlines hidden, knife mark not taken
    static inline bool BlockInteraction = false;         // clicks on cards and props are ignored
    static inline bool GamePaused = false;               // the pause menu is open
    static inline bool HintShows = false;                // a tutorial hint is on screen
    static inline bool BlockPlayer = false;              // the controller's per-frame input is skipped
    static inline bool EnableBlockerInteraction = false; // closing a hint gives input back
    static inline bool ArtilleryShock = false;           // a direct hit is shaking the dugout
    static inline bool FirstBlockEnded = false;          // the opening block of the first match is over

    // The start of a match, as the gameplay entry puts it before the controller starts: nothing blocked or
    // paused, no hint or shock, the camera free, closing a hint gives input back, and no opening block (the
    // opening raises it again when the match shows hints). Every flag is written, so nothing carries over
    // from the match before.
    static void ResetForMatch() {
        CameraBubble = true;
        CameraControl = true;
        BlockOutline = false;
        BlockInteraction = false;
        GamePaused = false;
        HintShows = false;
        BlockPlayer = false;
        EnableBlockerInteraction = true;
        ArtilleryShock = false;
        FirstBlockEnded = true;
    }
};

} // namespace Vorlo::Root::Durak
