#pragma once
// The game's clips, synthesised: the five named effects, two artillery strikes and the night music loop.
// Each generator is deterministic and returns a mono signal at SAMPLE_RATE, peak below 0 dBFS, no DC.
//
// The mix is set here, by loudness rather than by peaks: an effect's level is the RMS of its loudest
// EFFECT_LEVEL_WINDOW (the ear sums a click over about that long), the music's the RMS of the whole loop.
// Both volumes of the game follow one slider, so these levels are what a player hears against each other.
#include "content/sounds/Synth.h"

namespace content {

// Effect and music names as the audio manager asks for them ("Audio/SFX/<name>", "Audio/BGM/<name>").
inline constexpr const char* SFX_CARD = "出牌";                     // a card moves, or a button is used
inline constexpr const char* SFX_MEDICAMENTS = "药壶";              // the medicament pot picked up and set down
inline constexpr const char* SFX_KNIFE = "刀子";                    // the soldier knocks by the knife
inline constexpr const char* SFX_LAMP_ON = "点灯";                  // the lamp switched on
inline constexpr const char* SFX_LAMP_OFF = "熄灯";                 // the lamp switched off
inline constexpr const char* SFX_EXPLOSION_FAR = "explosion_far";   // a shell landing some way off
inline constexpr const char* SFX_EXPLOSION_NEAR = "explosion_near"; // a shell landing close to the dugout
inline constexpr const char* MUSIC_BGM = "bgm";

inline constexpr double MUSIC_LOOP_SECONDS = 64.0; // 4 chords of 16 s; the last sample runs into the first
inline constexpr int CARD_TAKES = 4;               // takes of "出牌", played in turn at random

inline constexpr double EFFECT_LEVEL_WINDOW = 0.1; // seconds
inline constexpr float MUSIC_LEVEL_DB = -25.5f;    // RMS of the whole loop
// A card and the knock sit 5 dB over the music: a move is heard through it, and neither drowns the other.
inline constexpr float CARD_LEVEL_DB = -20.5f;
inline constexpr float KNIFE_LEVEL_DB = -20.5f;
inline constexpr float LAMP_LEVEL_DB = -21.0f;          // a switch, about as loud as a card
inline constexpr float EXPLOSION_FAR_LEVEL_DB = -16.0f; // a shell some way off (the near one peaks at -1 dBFS)

// The level of an effect as the mix above measures it, in dBFS.
[[nodiscard]] float EffectLevelDb(const Signal& effect);

// A short papery slap with a soft wooden knock; the takes differ in the card's flight, slap and landing.
[[nodiscard]] Signal MakeCardSound(int take);
[[nodiscard]] std::vector<Signal> MakeCardTakes(); // all CARD_TAKES of them, in order
[[nodiscard]] Signal MakeMedicamentsSound();       // a small pot lifted with a clink and set down on wood
[[nodiscard]] Signal MakeKnifeSound();             // the soldier's knuckles knock twice on the table, 0.2 s apart
[[nodiscard]] Signal MakeLampOnSound();            // a switch clicks and the bulb flares up with a buzzing hum
[[nodiscard]] Signal MakeLampOffSound();           // a switch clicks and the hum dies
[[nodiscard]] Signal MakeExplosionFarSound();      // a muffled boom, the timbers' whump, rumble, dust trickling
[[nodiscard]] Signal MakeExplosionNearSound();     // a heavy crack and boom, rumble, earth and splinters falling
// A slow, low, melancholic pad in D minor with a sparse plucked melody and distant rumble. Exactly
// MUSIC_LOOP_SECONDS long and periodic: played on a loop, the end joins the start without a click.
[[nodiscard]] Signal MakeMusicLoop();

} // namespace content
