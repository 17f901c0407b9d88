#pragma once
// The game's clips, synthesised: the five named effects, two artillery strikes and the night music loop.
// Each generator is deterministic and returns a mono signal at SAMPLE_RATE, peak below 0 dBFS, no DC.
#include "content/sounds/Synth.h"

namespace content {

// Effect and music names as the audio manager asks for them ("Audio/SFX/<name>", "Audio/BGM/<name>").
inline constexpr const char* SFX_CARD = "出牌";                     // a card laid on the table
inline constexpr const char* SFX_MEDICAMENTS = "药壶";              // the medicament pot picked up and set down
inline constexpr const char* SFX_KNIFE = "刀子";                    // the knife stuck into the table
inline constexpr const char* SFX_LAMP_ON = "点灯";                  // the lamp switched on
inline constexpr const char* SFX_LAMP_OFF = "熄灯";                 // the lamp switched off
inline constexpr const char* SFX_EXPLOSION_FAR = "explosion_far";   // a shell landing some way off
inline constexpr const char* SFX_EXPLOSION_NEAR = "explosion_near"; // a shell landing close to the dugout
inline constexpr const char* MUSIC_BGM = "bgm";

inline constexpr double MUSIC_LOOP_SECONDS = 64.0; // 4 chords of 16 s; the last sample runs into the first

[[nodiscard]] Signal MakeCardSound();          // a short papery slap with a soft wooden knock
[[nodiscard]] Signal MakeMedicamentsSound();   // a small pot lifted with a clink and set down on wood
[[nodiscard]] Signal MakeKnifeSound();         // a blade driven into wood: a thunk and a short ring
[[nodiscard]] Signal MakeLampOnSound();        // a switch clicks and the bulb flares up with a hum
[[nodiscard]] Signal MakeLampOffSound();       // a switch clicks and the hum dies
[[nodiscard]] Signal MakeExplosionFarSound();  // a muffled boom and rumble, dust trickling
[[nodiscard]] Signal MakeExplosionNearSound(); // a heavy crack and boom, rumble, earth and splinters falling
// A slow, low, melancholic pad in D minor with a sparse plucked melody and distant rumble. Exactly
// MUSIC_LOOP_SECONDS long and periodic: played on a loop, the end joins the start without a click.
[[nodiscard]] Signal MakeMusicLoop();

} // namespace content
