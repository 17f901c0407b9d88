#pragma once
// The end test: once the deck is empty, the side that has no cards left has won. It declares the result at
// most once. When both hands are found empty in the same test nobody is left holding cards, so nobody is
// the fool: the player has not lost, and the match ends as the player's win (no points are taken).
namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {

class WinCondition final {
public:
    enum class Result { None, Win, Lose }; // what Update declared

    Result Update(CardDealerManager& _dealer);
    [[nodiscard]] bool AlreadyEnded() const { return _alreadyEnd; }

private:
    bool _alreadyEnd{false}; // the result was declared
};

} // namespace Vorlo::Root::Durak
