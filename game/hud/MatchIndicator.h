#pragma once
// A small, quiet panel in a corner of the table's screen that says what the cards cannot say at a glance:
// the trump suit (for the whole match, also once the trump card itself has been dealt), how many cards the
// deck still holds, whose move it is, and in a few words what the soldier did last, which fades after a
// while. It reads the match once a frame: the flag records, the controller's deck and current state, the
// table's rows. The match knows nothing of it, and nothing here changes the rules or the timing.
//
// The soldier's actions are read from the table: an attack card laid while he attacks (the first ones of
// a round, or one added after the player has covered), a defence card laid while the player attacks, the
// table's cards leaving during his turn while he defends (he takes), and his turn handing over to the
// beaten pile (he has nothing to add).
//
// Every line is a row of the localisation table and follows the language at once when it changes. A line
// is written again only when what it says or the language changes, not every frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/hud/MatchIndicatorTexts.h"

#include <cstddef>

namespace engine::ui {
class CanvasGroup;
class Text;
} // namespace engine::ui

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {
class State;
}

namespace Vorlo::Hud {

class MatchIndicator final : public engine::Component {
public:
    static constexpr float ACTION_HOLD = 3.0f; // real seconds the soldier's last action shows in full
    static constexpr float ACTION_FADE = 1.0f; // and then fades out over
    static constexpr float PANEL_FADE = 0.5f;  // seconds the panel takes to fade out when the match ends

    // Set by the scene builder.
    CardDealerManager* dealer{nullptr};         // the match it reads
    engine::ui::CanvasGroup* group{nullptr};    // the whole panel
    engine::ui::Text* trumpSign{nullptr};       // the trump's sign, in its suit's colour
    engine::ui::Text* trumpText{nullptr};       // "Trump: hearts"
    engine::ui::Text* deckText{nullptr};        // "Deck: 12 cards"
    engine::ui::Text* turnText{nullptr};        // "Your move: attack"
    engine::ui::Text* actionText{nullptr};      // "The soldier covers", fading
    engine::Color redSuit{0.8f, 0.2f, 0.18f};   // the sign of hearts and diamonds
    engine::Color blackSuit{0.9f, 0.87f, 0.8f}; // the sign of clubs and spades: light, on the dark panel

    // Reads the match and updates every line; every frame does it, a test may do it at will.
    void Refresh();

protected:
    void OnActivate() override;
    void OnDeactivate() override { _languageChanged = {}; }
    void OnUpdate() override { Refresh(); }

private:
    using Line = MatchIndicatorTexts::Line;

    [[nodiscard]] const Line& TurnLine() const; // whose move it is, by the current state
    void ReadSoldier();                         // the soldier's last action from what changed on the table
    void ShowAction(const Line& line);
    void WriteLines(); // the lines whose meaning or language changed since they were last written
    void Fade();       // the action line's and the panel's alpha, by the real time

    const Root::Durak::State* _lastState{nullptr};      // the current state at the last look
    std::size_t _attacks{0}, _defences{0}, _onTable{0}; // the table's rows at the last look
    double _actionShownAt{-1e9};                        // real time the last action was shown
    double _lastRefresh{-1.0};                          // real time of the last look (-1: none yet)
    float _actionAlpha{1.0f};                           // the action line's alpha as built

    // What the lines say now, to write each one again only when it changes.
    bool _linesStale{true};                // the language changed, or nothing written yet
    Root::Durak::MastTypes _shownTrump{};  // the trump the trump line names
    std::size_t _shownDeck{0};             // the deck count the deck line gives
    const Line* _shownTurn{nullptr};       // the turn line's text
    const Line* _action{nullptr};          // the soldier's last action (null: none yet)
    bool _actionWritten{false};            // the action line shows `_action`
    engine::Subscription _languageChanged; // while active
};

} // namespace Vorlo::Hud
