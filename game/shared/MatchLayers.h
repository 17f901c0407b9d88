#pragma once
// The scene layers the match names, in one place. Ray casts and trigger tests compare layer numbers, so
// the names are given numbers once (Register, from the gameplay scene's builder) and looked up from then on.
namespace Vorlo::Root::Durak {

struct MatchLayers final {
    static constexpr const char* CARD = "Card";                 // the player's hand: the pointer picks here
    static constexpr const char* CAN_BEAT_CARD = "CanBeatCard"; // attack cards the player may cover
    static constexpr const char* DEFAULT = "Default";
    static constexpr const char* STOPKA = "Stopka"; // the deck
    static constexpr const char* KNIFE = "Knife";
    static constexpr const char* LAMP = "Lamp";
    static constexpr const char* UI = "UI"; // the beaten pile: out of the pointer's reach
    static constexpr const char* MEDICAMENTS = "Medicaments";

    static void Register(); // names the game's layers (8 upward) unless they already have numbers

    [[nodiscard]] static int Card();
    [[nodiscard]] static int CanBeatCard();
    [[nodiscard]] static int Default();
    [[nodiscard]] static int Stopka();
    [[nodiscard]] static int Knife();
    [[nodiscard]] static int Lamp();
    [[nodiscard]] static int Ui();
    [[nodiscard]] static int Medicaments();
};

} // namespace Vorlo::Root::Durak
