/*
 * Drives the game's scene changes and checks which scene is active at the end. The fixture
 * registers nearly empty builders but keeps the real entry points in the menu, title and gameplay
 * scenes, because they take part in the flow. Launch loads a scene directly and then calls
 * AutostartGame, as a program start does; later changes go through ChangeScene on the shared
 * GameStart instance. A change takes several frames, so the tests step the engine before they look
 * at the result.
 */
#include "game/shell/GameStart.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tests/TestEngine.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;
namespace EP = Vorlo::Root::EntryPoint;

namespace {

// Stands in for the match controller: records that the entry point activated it.
class MatchMarker final : public Component {
public:
    // Static, so a test can read the count after the scene holding the component is gone. It
    // carries over between tests unless it is reset, which the fixture's constructor does.
    static inline int started = 0;

protected:
    // Runs when the owning object becomes active, not when the component is added to an inactive
    // one, so the count rises only if the entry point switched the object on.
    void OnCreate() override { ++started; }
};

class GameStartTest : public testing_support::EngineTest {
protected:
    GameStartTest() {
        MatchMarker::started = 0;
        auto& s = eng->Scenes();
        s.Register(Scenes::GameEntry, [](Scene&) {});
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene& sc) { sc.CreateObject("entry")->AddComponent<EP::MenuEntryPoint>(); });
        s.Register(Scenes::TITLE, [](Scene& sc) { sc.CreateObject("entry")->AddComponent<EP::TitleEntryPoint>(); });
        s.Register(Scenes::INTRO, [](Scene&) {});
        s.Register(Scenes::STATISTICS, [](Scene&) {});
        s.Register(Scenes::REVIEW, [](Scene&) {});
        s.Register(Scenes::GAMEPLAY, [](Scene& sc) {
            SceneObject* manager = sc.CreateObject("DurakManager");
            // Must come before the marker is added; on an active object the marker would count a
            // start as soon as the scene was built.
            manager->SetActive(false);
            manager->AddComponent<MatchMarker>();
            sc.CreateObject("entry")->AddComponent<EP::GameplayEntryPoint>()->durakManager = manager;
        });
    }
    // This body runs before the base fixture is destroyed, so GameStart is shut down while the
    // engine still exists.
    ~GameStartTest() override { GameStart::Shutdown(); }

    void Launch(const std::string& scene) {
        // A failed load leaves Launch before AutostartGame is called, but the calling test itself
        // goes on.
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(scene));
        GameStart::AutostartGame();
    }
    std::string Active() { return eng->Scenes().ActiveScene().Name(); }
};

} // namespace

TEST_F(GameStartTest, LaunchScenesLeadToTheMenu) {
    for (const std::string& launch : {Scenes::GameEntry, Scenes::BOOT, Scenes::MENU}) {
        SCOPED_TRACE(launch);
        // Each launch needs a clean start: the shared instance is shut down, its persistent
        // objects are destroyed and a frame passes. Otherwise the objects of the launch before
        // would be included in the count below.
        GameStart::Shutdown();
        for (auto& o : eng->Scenes().PersistentScene().Objects())
            Destroy(o.get());
        Frames(1);
        // A scale other than 1 is set first, so the check at the end shows that the way to the
        // menu restores it.
        eng->GetTime().SetTimeScale(0.5f);
        Launch(launch);
        EXPECT_EQ(eng->Scenes().PersistentScene().ObjectCount(), 2u); // [STEAMMANAGER] and [COROUTINES]
        Frames(6);
        EXPECT_EQ(Active(), Scenes::MENU);
        EXPECT_FLOAT_EQ(eng->GetTime().TimeScale(), 1.0f);
    }
}

TEST_F(GameStartTest, GameplayLaunchReloadsThroughBootAndStartsTheMatch) {
    Launch(Scenes::GAMEPLAY);
    EXPECT_EQ(MatchMarker::started, 0); // the launch copy's controller stays inactive
    // Set after the launch copy was loaded, so it is the reload that has to clear it.
    Vorlo::Root::Durak::PlayerConfig::GamePaused = true;
    Frames(6);
    EXPECT_EQ(Active(), Scenes::GAMEPLAY);
    EXPECT_EQ(MatchMarker::started, 1); // the reloaded scene's entry point started the match
    EXPECT_FALSE(Vorlo::Root::Durak::PlayerConfig::GamePaused);
    EXPECT_TRUE(Vorlo::Root::Durak::PlayerConfig::FirstBlockEnded);
}

TEST_F(GameStartTest, OtherLaunchScenesStartNoChangeAndUnknownNamesAreIgnored) {
    Launch(Scenes::TITLE);
    Frames(6);
    EXPECT_EQ(Active(), Scenes::TITLE);
    // BOOT and GameEntry are registered scenes, yet a request for them is ignored just like an
    // unknown name.
    for (const std::string& ignored : {Scenes::BOOT, Scenes::GameEntry, std::string("Nowhere")}) {
        GameStart::GetInstance()->ChangeScene(ignored);
        Frames(6);
        EXPECT_EQ(Active(), Scenes::TITLE);
    }
}

TEST_F(GameStartTest, TheStatisticsAndTheReviewAreReachedThroughBoot) {
    Launch(Scenes::MENU);
    Frames(6);
    std::vector<std::string> loaded;
    // Replaces the builders once the menu is reached, so the launch's own pass through boot is not
    // recorded. The name is captured by value because the builder is kept after the loop variable
    // has gone.
    for (const std::string& name : {Scenes::BOOT, Scenes::STATISTICS, Scenes::REVIEW})
        eng->Scenes().Register(name, [&loaded, name](Scene&) { loaded.push_back(name); });
    for (const std::string& target : {Scenes::STATISTICS, Scenes::REVIEW}) {
        SCOPED_TRACE(target);
        loaded.clear();
        GameStart::GetInstance()->ChangeScene(target);
        Frames(6);
        EXPECT_EQ(Active(), target);
        // The exact list shows that boot was loaded once, before the target, and that the target
        // was built a single time.
        EXPECT_EQ(loaded, (std::vector<std::string>{Scenes::BOOT, target}));
    }
}

TEST_F(GameStartTest, NoTweenSurvivesASceneChange) {
    Launch(Scenes::MENU);
    Frames(6);
    // The target lives in the persistent scene and so outlasts the change; the tween cannot have
    // ended merely because its object was destroyed.
    SceneObject* survivor = eng->Scenes().PersistentScene().Objects().front().get();
    // At 100 seconds the tween is far from done after six frames, so it can be inactive below only
    // because it was stopped.
    TweenHandle t = DOMove(survivor->GetTransform(), {0, 10, 0}, 100.0f);
    EXPECT_TRUE(t.IsActive());
    GameStart::GetInstance()->ChangeScene(Scenes::GAMEPLAY);
    Frames(6);
    EXPECT_EQ(Active(), Scenes::GAMEPLAY);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(GameStartTest, ASceneThatCannotBeLoadedLeadsOnInsteadOfLeavingThePlayerInBoot) {
    struct Case {
        const char* what;
        std::string asked;
        std::function<void(SceneManager&)> breakIt;
        std::string endsIn;
    };
    // A builder that leaves a required reference unset fails to load.
    const auto failing = [](Scene& sc) { sc.CreateObject("entry")->AddComponent<EP::GameplayEntryPoint>(); };
    // The order matters, because a broken builder stays registered for the cases after it. The two
    // intro cases end in the match and so must come before the one that breaks it; the later ones
    // fall back to the menu, which is never broken.
    const Case cases[] = {
        {"an intro without its entry point", Scenes::INTRO, [](SceneManager&) {}, Scenes::GAMEPLAY}, // as registered
        {"an intro that fails to build", Scenes::INTRO, [&](SceneManager& s) { s.Register(Scenes::INTRO, failing); },
         Scenes::GAMEPLAY},
        {"a match that fails to build", Scenes::GAMEPLAY,
         [&](SceneManager& s) { s.Register(Scenes::GAMEPLAY, failing); }, Scenes::MENU},
        {"credits that fail to build", Scenes::TITLE, [&](SceneManager& s) { s.Register(Scenes::TITLE, failing); },
         Scenes::MENU},
        {"statistics that fail to build", Scenes::STATISTICS,
         [&](SceneManager& s) { s.Register(Scenes::STATISTICS, failing); }, Scenes::MENU},
        {"a review that fails to build", Scenes::REVIEW, [&](SceneManager& s) { s.Register(Scenes::REVIEW, failing); },
         Scenes::MENU},
    };
    Launch(Scenes::MENU);
    Frames(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchMarker::started = 0;
        c.breakIt(eng->Scenes());
        // Made anew for each case, so a message from an earlier one cannot satisfy the check
        // below.
        LogCapture log;
        GameStart::GetInstance()->ChangeScene(c.asked);
        // Twice the usual six frames, as the failed change is followed by a second one to the
        // fallback scene.
        Frames(12);
        EXPECT_EQ(Active(), c.endsIn);
        EXPECT_EQ(MatchMarker::started, c.endsIn == Scenes::GAMEPLAY ? 1 : 0);
        // Two messages are accepted because an intro without its entry point does load; it is not
        // a failed load but still has to lead on.
        EXPECT_TRUE(log.Contains("could not be loaded") || log.Contains("no story intro"));
    }
}
