#pragma once
// The end test: once the deck is empty, the side that has no cards left has won. It declares the result at
// most once. When both hands are found empty in the same test nobody is left holding cards, so nobody is
// the fool: the match ends in a draw, which takes no points and has the result screen's own form.
namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {

class WinCondition final {
public:
    enum class Result { None, Win, Lose, Draw }; // what Update declared

    Result Update(CardDealerManager& _dealer);
    [[nodiscard]] bool AlreadyEnded() const { return _alreadyEnd; }
    [[nodiscard]] Result Declared() const { return _declared; } // None until the match has ended

private:
    bool _alreadyEnd{false}; // the result was declared
    Result _declared{Result::None};
};

} // namespace Vorlo::Root::Durak
