#pragma once
// A gameplay scene on the null backend for the match's tests: the match rig with chosen settings, on plain
// stand-ins for the dugout (MatchStandIns.h) unless a test asks for the art, hints and story off unless a
// test says otherwise (without hints the hint display is left inactive, so that it does not write the
// blocks a test sets by hand), no shelling unless a test asks for it (a strike shakes the camera the pointer
// aims from, and locks the player), the texts in English, and helpers that make card objects and lay out a
// position directly (hands, deck, table) without playing up to it.
#include "content/scenes/MatchRig.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/settings/UserSettings.h"
#include "tests/TestEngine.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorlo {
class HintManager;
}

namespace testing_support {

class MatchFixture : public EngineTest {
protected:
    using CardHandler = Vorlo::Root::Durak::CardHandler;
    using CardTypes = Vorlo::Root::Durak::CardTypes;
    using MastTypes = Vorlo::Root::Durak::MastTypes;
    using RankSuit = std::pair<CardTypes, MastTypes>;

    MatchFixture();
    ~MatchFixture() override;

    // Builds the gameplay scene (hints and story settings as given); nothing is active yet. A null deck is a
    // fresh one of the classic 36, with the card pictures when the art is built.
    void Load(content::SampleSceneSettings settings = {}, bool hints = false, bool story = false);
    void StartMatch(); // the entry point's Run, as the scene change calls it: the opening starts next frame
    // Reads the hints on show as a player does (each typed out and shown long enough, then a key) until none
    // is shown or queued; returns how many were read and, when asked, their keys in order.
    int ReadHints(std::vector<std::string>* keys = nullptr);
    // Creates the controller, its states and the table, and lets one frame pass with state changes locked,
    // so the opening never starts: a test then sets a position up by hand and runs states itself.
    void ActivateController();
    // The camera at its play pose and the hand anchors hung in front of it as the opening hangs them, without
    // an opening.
    void PlacePlayView();

    // A card object for a new record, taken out of the deck map (it belongs nowhere until placed).
    CardHandler* MakeCard(CardTypes rank, MastTypes suit);
    std::vector<CardHandler*> MakeCards(std::initializer_list<RankSuit> cards);
    void GivePlayer(std::initializer_list<RankSuit> cards);
    void GiveEnemy(std::initializer_list<RankSuit> cards);
    void FillDeck(int count); // count card objects into the deck map (ranks cycle, suit CLUB)
    // Lays an attack card for the side that attacks (GameRules::PlayerAttack says who).
    CardHandler* Attack(CardTypes rank, MastTypes suit);
    CardHandler* Defend(CardHandler* attack, CardTypes rank, MastTypes suit);

    bool withArt{false};      // Load builds the game's scene, art and all: for the tests whose subject is the view
    bool withShelling{false}; // Load keeps the shelling on: for the tests of the shelling and of whole matches

    Vorlo::CardDealerManager* dealer{nullptr};
    Vorlo::Root::Durak::GameTable* table{nullptr};
    Vorlo::HintManager* hintManager{nullptr}; // the hint display of the rig
    engine::SceneObject* durakManager{nullptr};
    std::vector<std::shared_ptr<Vorlo::Root::Durak::Card>> records; // keep hand-made records alive
    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()}; // as the game loads them
};

} // namespace testing_support
