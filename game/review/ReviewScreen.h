#pragma once
// The review of a match, round by round, once it is over: the round's number, who attacked, the attacks with
// their covers as they lay when the round ended, who took or that it was beaten, what each side drew after
// it, and both hands face up as the round began (the soldier's cards are shown only here, after the end).
// The arrows (buttons, the arrow keys, A and D) step through the rounds; Back or Escape leads to the menu.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/review/MatchTimeline.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Vorlo::Review {

class ReviewScreen final : public engine::Component {
public:
    struct CardSlot {
        engine::ui::RectTransform* rect{nullptr};
        engine::ui::Image* face{nullptr};
        engine::ui::Text* label{nullptr}; // the corner index: rank over suit
        engine::ui::Text* pip{nullptr};   // the suit, large, in the middle
    };

    // Set by the scene builder.
    std::vector<CardSlot> soldierHand; // as many slots as a hand may hold
    std::vector<CardSlot> playerHand;
    std::vector<CardSlot> attacks; // the table's attacks, and their covers laid over them
    std::vector<CardSlot> covers;
    engine::ui::Text* roundLine{nullptr};    // "Round 3 of 12", with the trump
    engine::ui::Text* attackerLine{nullptr}; // who attacked
    engine::ui::Text* outcomeLine{nullptr};  // taken, beaten, or the end of the match
    engine::ui::Text* refillLine{nullptr};   // what each side drew, and the deck left
    engine::ui::Text* emptyNote{nullptr};    // no match to show
    engine::ui::Button* previousButton{nullptr};
    engine::ui::Button* nextButton{nullptr};
    engine::ui::Button* backButton{nullptr};
    float handStep{64.0f};      // reference pixels between the middles of two hand cards
    float handWidth{1500.0f};   // a long hand closes up to stay within this
    float tableStep{120.0f};    // between two attacks
    engine::Vector2 coverShift; // a cover lies this far from its attack
    engine::Color redSuit;      // hearts and diamonds
    engine::Color blackSuit;

    void Show(const MatchTimeline* timeline); // the first round (null: nothing to review)
    void Step(int delta);                     // to another round, within the match
    void Back();

    [[nodiscard]] int Round() const { return _round; } // 0-based; -1 with nothing to show
    [[nodiscard]] int Rounds() const { return _timeline ? int(_timeline->Rounds().size()) : 0; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void ShowRound();
    void Lay(std::vector<CardSlot>& slots, const std::vector<Root::RecordedCard>& cards, float step, float width);
    void Paint(CardSlot& slot, Root::RecordedCard card);

    std::optional<MatchTimeline> _owned;
    const MatchTimeline* _timeline{nullptr};
    int _round{-1};
    bool _leaving{false};
    std::vector<engine::Subscription> _clicks;
};

// The review's texts in the current language, "{}" filled in; the English text when the table lacks one.
[[nodiscard]] std::string ReviewText(const char* key, const char* english);

} // namespace Vorlo::Review
