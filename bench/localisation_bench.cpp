// Figures for the localisation: reading the game's table at start-up (the file once, then one cluster per
// language, as the localisation manager does), the same by one full parse per language, a lookup of a key
// near the end of the table, and a caption shrunk to its button (the layouts best fit tries).
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizationProcessor.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;

const std::string& TableText() {
    static const std::string text = [] {
        std::ifstream in(std::string(DURAK_DATA_DIR) + "/Resources/Localization/LocalizationVorlo.csv");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

void BM_ReadTableOnce(benchmark::State& state) {
    const LocalizationProcessor processor;
    for (auto _ : state) {
        LanguageData data;
        const std::vector<std::string> lines = LocalizationProcessor::GetLines(TableText());
        for (int position = 1; position < LocalizationProcessor::CELLS; ++position)
            processor.ProcessLines(lines, position, data);
        benchmark::DoNotOptimize(data.Values.data());
    }
    state.counters["bytes"] = double(TableText().size());
}
BENCHMARK(BM_ReadTableOnce)->Unit(benchmark::kMillisecond);

void BM_ReadTableParsedPerLanguage(benchmark::State& state) {
    const LocalizationProcessor processor;
    for (auto _ : state) {
        LanguageData data;
        for (int position = 1; position < LocalizationProcessor::CELLS; ++position)
            processor.ProcessData(TableText(), position, data);
        benchmark::DoNotOptimize(data.Values.data());
    }
}
BENCHMARK(BM_ReadTableParsedPerLanguage)->Unit(benchmark::kMillisecond);

void BM_LookUpALateKey(benchmark::State& state) {
    LanguageData data;
    const LocalizationProcessor processor;
    for (int position = 1; position < LocalizationProcessor::CELLS; ++position)
        processor.ProcessData(TableText(), position, data);
    const LanguageCluster* german = data.ClusterOf(int(Language::Germany));
    for (auto _ : state)
        benchmark::DoNotOptimize(german->GetText("hud.soldier.passes"));
}
BENCHMARK(BM_LookUpALateKey)->Unit(benchmark::kMicrosecond);

// A German caption too wide for its button, laid out again as a language change would (the glyphs are in
// the atlas after the first round).
void BM_BestFitCaption(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine engine(std::make_unique<engine::NullBackend>());
    engine.Scenes().Register("Bench", [](engine::Scene&) {});
    engine.Scenes().LoadSceneNow("Bench");
    engine::Scene& scene = engine.Scenes().ActiveScene();
    engine::SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::SceneObject* object = scene.CreateObject("Caption", &canvas->GetTransform());
    object->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({416, 68});
    auto* text = object->AddComponent<engine::ui::Text>();
    text->SetFontSize(34);
    text->SetBold(true);
    text->SetBestFit(true, 18);
    const std::string captions[2] = {"Zurück zum Hauptmenü und aufgeben", "Zurück zum Hauptmenü, Partie aufgeben"};
    int k = 0;
    for (auto _ : state) {
        text->SetText(captions[k ^= 1]);
        benchmark::DoNotOptimize(text->Layout().width);
    }
    state.counters["px"] = double(text->LaidOutPixelSize());
}
BENCHMARK(BM_BestFitCaption)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
