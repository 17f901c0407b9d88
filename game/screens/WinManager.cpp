/*
 * Runs the end of a match, from recording the result to asking for the next scene. Win, Lose and
 * Draw each show the group, record the result and start ShowPopup, which carries the rest of the
 * sequence as one task. Without the story that task ends once the texts begin to appear, and a
 * button goes on through FadeToScene. With the story it waits for OnUpdate to report a key and
 * changes the scene itself.
 */
#include "game/screens/WinManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Publisher.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/review/MatchArchive.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/MatchRecord.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/GameStart.h"
#include "game/stats/PlayerStatistics.h"
#include "game/stats/SteamLeaderboardDatabase.h"

namespace Vorlo::Root::Durak {

namespace {
engine::TweenHandle FadeText(engine::ui::Text& text, float alpha, float duration) {
    engine::ui::Text* t = &text;
    return engine::To([t] { return t->color.a; }, [t](float a) { t->color.a = a; }, alpha, duration, t, t)
        .SetUnscaled();
}

// The image is also handed to the tween, and ShowPopup later stops the prompt's fades by that same
// pointer.
engine::TweenHandle FadeImage(engine::ui::Image& image, float alpha, float duration) {
    engine::ui::Image* i = &image;
    return engine::To([i] { return i->color.a; }, [i](float a) { i->color.a = a; }, alpha, duration, i, i)
        .SetUnscaled();
}

bool StoryOn() {
    return Assets::Game::Scripts::Localization::UserSettings::Current().StoryOn();
}
} // namespace

void WinManager::Validate(engine::Validation& v) const {
    v.Require(_group, "_group");
    v.Require(_winText, "_winText");
    v.Require(_loseText, "_loseText");
    v.Require(_drawText, "_drawText");
    v.Require(_arcImage, "_arcImage");
    v.Require(_fingerImage, "_fingerImage");
    v.Require(_fingerAnimate, "_fingerAnimate");
}

void WinManager::OnCreate() {
    // RecordStatistics subtracts this from the scaled time at the end: a start at 12 and an end at
    // 259 give a match of 247 seconds.
    _matchStart = GetEngine().GetTime().ScaledTime();
    _group->Object().SetActive(false);
}

void WinManager::OnUpdate() {
    // Keys count only while the prompt shows, so one pressed during the titles or the soldier's
    // scene does not skip ahead.
    if (_fingerShown && GetEngine().GetInput().AnyKeyDown()) _skipAllTriggered = true;
}

void WinManager::Win() {
    engine::CurrentPublisher().ShowInterstitial(engine::AdPlacement::First);
    _group->Object().SetActive(true);
    RecordStatistics(PlayerStatistics::Result::Win, 0);
    StartTask(ShowPopup(Outcome::Win, POPUP_DELAY));
}

void WinManager::Lose() {
    engine::CurrentPublisher().ShowInterstitial(engine::AdPlacement::First);
    _group->Object().SetActive(true);
    // The same constant goes to the leaderboard and into the statistics, which keeps the two in
    // step.
    SteamLeaderboardDatabase::UpdatePTS(LOSS_POINTS);
    RecordStatistics(PlayerStatistics::Result::Loss, LOSS_POINTS);
    StartTask(ShowPopup(Outcome::Loss, POPUP_DELAY));
}

void WinManager::Draw() {
    // As after a win, no points change.
    _group->Object().SetActive(true);
    RecordStatistics(PlayerStatistics::Result::Draw, 0);
    StartTask(ShowPopup(Outcome::Draw, POPUP_DELAY));
}

void WinManager::RecordStatistics(PlayerStatistics::Result result, int points) {
    // The archive and the statistics are independent: a match record is kept even when no
    // statistics are loaded.
    if (LastMatch::Record) Review::MatchArchive::Keep(*LastMatch::Record);
    if (PlayerStatistics* stats = PlayerStatistics::Current())
        stats->Record(result, float(GetEngine().GetTime().ScaledTime() - _matchStart), GameRules::Toose, points);
}

engine::Task WinManager::ShowPopup(Outcome outcome, float delay) {
    // Held in a local so that the form, the waits and the exit agree even if the setting changes
    // while the task is suspended.
    const bool story = StoryOn();
    ShowForm(story);
    // Blocked before the first wait, so the player cannot go on acting during the popup delay.
    PlayerConfig::BlockPlayer = true;
    PlayerConfig::BlockOutline = true;
    PlayerConfig::BlockInteraction = true;
    MainEventBus::GameEnded.Raise();

    if (!story) co_await engine::RealSeconds(delay);
    for (engine::ui::Text* t : _winText)
        t->Object().SetActive(outcome == Outcome::Win);
    for (engine::ui::Text* t : _loseText)
        t->Object().SetActive(outcome == Outcome::Loss);
    for (engine::ui::Text* t : _drawText)
        t->Object().SetActive(outcome == Outcome::Draw);

    engine::ui::CanvasGroup* group = _group;
    if (story) {
        group->alpha = 1.0f;
    } else {
        co_await engine::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                            PANEL_FADE_TIME, group, group)
            .SetUnscaled()
            .Completion();
    }
    // Input opens only now, after the awaited fade, so a half-visible panel takes no clicks.
    group->interactable = true;
    group->blocksRaycasts = true;

    if (story && outcome == Outcome::Loss) co_await engine::RealSeconds(STORY_LOSS_WAIT);
    AppearAllText();
    if (!story) co_return; // the buttons lead on

    // Counted from the moment the texts start to fade in, as AppearAllText does not wait for them:
    // after a loss that is 13.497 + 2.5 = 15.997 seconds from the start.
    co_await engine::RealSeconds(outcome == Outcome::Win    ? STORY_WIN_PROMPT_WAIT
                                 : outcome == Outcome::Loss ? STORY_LOSS_PROMPT_WAIT
                                                            : STORY_DRAW_PROMPT_WAIT);
    FadeImage(*_arcImage, 1.0f, PROMPT_FADE_IN_TIME);
    FadeImage(*_fingerImage, 1.0f, PROMPT_FADE_IN_TIME);
    // Set without waiting for the two fades, so a key is accepted as soon as the prompt starts to
    // appear.
    _fingerShown = true;
    while (!_skipAllTriggered) {
        _fingerAnimate->Animate(true);
        co_await engine::NextPhysicsStep();
    }

    // The key may come within the 1.5 s fade in, which would otherwise still be raising the alpha
    // while the fades below lower it.
    engine::KillTweensOf(_arcImage);
    engine::KillTweensOf(_fingerImage);
    _fingerShown = false;
    FadeImage(*_arcImage, 0.0f, PROMPT_FADE_OUT_TIME);
    // Both fades last 0.3 s, so waiting for the finger's covers the arc's as well.
    co_await FadeImage(*_fingerImage, 0.0f, PROMPT_FADE_OUT_TIME).Completion();
    FadeAllText();
    // As long as the text fade, 1 second, so the texts are gone when the scene changes.
    co_await engine::RealSeconds(LEAVE_WAIT);
    // The story ends in the credits once somebody is the fool; after a draw it goes on from the menu.
    ChangeScene(outcome == Outcome::Draw ? Scenes::MENU : Scenes::TITLE);
}

void WinManager::ShowForm(bool story) {
    for (engine::SceneObject* o : _choiceForm)
        o->SetActive(!story);
    for (engine::SceneObject* o : _storyForm)
        o->SetActive(story);
}

void WinManager::AppearAllText() {
    for (engine::ui::Text* t : _lowerText)
        FadeText(*t, 1.0f, TEXT_FADE_TIME);
    // All three titles can be faded without asking for the outcome, because ShowPopup has already
    // switched off the objects of the other two. Only the first text of each list fades in; the
    // rest keep the alpha they have.
    if (!_winText.empty()) FadeText(*_winText.front(), 1.0f, TEXT_FADE_TIME);
    if (!_loseText.empty()) FadeText(*_loseText.front(), 1.0f, TEXT_FADE_TIME);
    if (!_drawText.empty()) FadeText(*_drawText.front(), 1.0f, TEXT_FADE_TIME);
}

void WinManager::FadeAllText() {
    // Unlike the fade in, this covers whole lists, since the later title texts are visible too and
    // have to go.
    for (auto* list : {&_lowerText, &_winText, &_loseText, &_drawText})
        for (engine::ui::Text* t : *list)
            FadeText(*t, 0.0f, TEXT_FADE_TIME);
}

void WinManager::MenuButtonPressed() {
    if (!_isTranslate) StartTask(FadeToScene(Scenes::MENU));
}

void WinManager::ReviewButtonPressed() {
    if (!_isTranslate) StartTask(FadeToScene(Scenes::REVIEW));
}

void WinManager::RestartButtonPressed() {
    if (!_isTranslate) StartTask(FadeToScene(Scenes::GAMEPLAY));
}

engine::Task WinManager::FadeToScene(std::string scene) {
    // From here on the three button handlers ignore clicks, so a second one cannot start another
    // change during the wait.
    _isTranslate = true;
    FadeAllText();
    co_await engine::RealSeconds(LEAVE_WAIT);
    ChangeScene(scene);
}

void WinManager::ChangeScene(const std::string& scene) {
    // Noted before the lookup, so RequestedScene reports the choice even where no GameStart
    // exists.
    _requestedScene = scene;
    if (GameStart* start = GameStart::GetInstance()) start->ChangeScene(scene);
}

} // namespace Vorlo::Root::Durak
