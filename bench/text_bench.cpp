// Figures for text: laying out a wrapped paragraph once the atlas holds its glyphs (what the UI pays when a
// text changes), and the first layout of a paragraph, which also rasterises every glyph.
#include "engine/core/Log.h"
#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/TextLayout.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* ENGLISH =
    "The attacker leads with any card. The defender beats it with a higher card of the same suit or with a "
    "trump, or takes every card on the table. Other players may throw in cards of a rank already shown, up "
    "to six, and never more than the defender holds. When the deck runs out the game goes on until only one "
    "player still has cards: that player is the fool.";
constexpr const char* RUSSIAN =
    "Атакующий ходит любой картой. Защищающийся бьёт её старшей картой той же масти или козырем, либо "
    "забирает все карты со стола. Остальные игроки могут подкидывать карты того же достоинства, но не "
    "больше шести и не больше, чем карт у защищающегося. Когда колода кончается, игра идёт до тех пор, пока "
    "карты не останутся только у одного игрока: он и есть дурак.";
constexpr const char* CHINESE =
    "进攻方可以出任意一张牌。防守方用同花色更大的牌或王牌打掉它，或者收走桌上所有的牌。其他玩家可以添加已经出现过的点数"
    "的牌，最多六张，且不超过防守方手中的牌数。牌堆用完后，游戏继续，直到只剩一名玩家手中还有牌：他就是傻瓜。";

// Keeps a text together with its language tag, so that one index picks both and the style names
// the language the text is written in.
struct Paragraph {
    const char* language;
    const char* text;
};
// The benchmarks' range argument indexes this table: DenseRange(0, 2) covers these three rows and
// has to be widened when a row is added.
constexpr Paragraph PARAGRAPHS[] = {{"en", ENGLISH}, {"ru", RUSSIAN}, {"zh", CHINESE}};

// Both benchmarks take their style from here, so the warm and the cold figures are for the same
// layout.
engine::TextStyle ParagraphStyle(const char* language) {
    engine::TextStyle style;
    style.language = language;
    style.pixelSize = 20;
    style.wrap = true;
    style.boxWidth = 480;
    style.boxHeight = 400;
    style.horizontal = engine::HorizontalAlignment::Centre;
    style.vertical = engine::VerticalAlignment::Middle;
    return style;
}

void BM_LayoutParagraphWarm(benchmark::State& state) {
    const Paragraph& p = PARAGRAPHS[state.range(0)];
    engine::Log::SetQuiet(true);
    engine::FontLibrary fonts;
    engine::GlyphAtlas atlas(fonts);
    engine::TextLayout layout(fonts, atlas);
    const engine::TextStyle style = ParagraphStyle(p.language);
    // This untimed layout puts the paragraph's glyphs in the atlas before the loop starts.
    engine::LaidOutText text = layout.Layout(p.text, style);
    for (auto _ : state) {
        // The last result stays in text after the loop, where the label and the item count read
        // it.
        text = layout.Layout(p.text, style);
        benchmark::DoNotOptimize(text.quads.data());
    }
    state.SetLabel(std::string(p.language) + ", " + std::to_string(text.quads.size()) + " glyphs, " +
                   std::to_string(text.lines.size()) + " lines, missing " + std::to_string(text.missingGlyphs));
    // An item is one glyph quad, so 200 quads over 1000 iterations count as 200000 items.
    state.SetItemsProcessed(state.iterations() * std::int64_t(text.quads.size()));
}
BENCHMARK(BM_LayoutParagraphWarm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A fresh atlas each time: rasterising and packing dominate. The font library (fontconfig start-up, faces
// opened) is kept, as the game keeps it.
void BM_LayoutParagraphCold(benchmark::State& state) {
    const Paragraph& p = PARAGRAPHS[state.range(0)];
    engine::Log::SetQuiet(true);
    engine::FontLibrary fonts;
    {
        // This atlas dies with the block, so its glyphs do not reach the loop, while the faces
        // opened for the paragraph stay in fonts.
        engine::GlyphAtlas warmup(fonts);
        engine::TextLayout layout(fonts, warmup);
        (void)layout.Layout(p.text, ParagraphStyle(p.language));
    }
    for (auto _ : state) {
        // Building and destroying the atlas and the layout is timed too, as both live inside the
        // loop body.
        engine::GlyphAtlas atlas(fonts);
        engine::TextLayout layout(fonts, atlas);
        // The temporary result lives to the end of the full expression, so the pointer is still
        // valid when DoNotOptimize takes it.
        benchmark::DoNotOptimize(layout.Layout(p.text, ParagraphStyle(p.language)).quads.data());
    }
    state.SetLabel(p.language);
}
BENCHMARK(BM_LayoutParagraphCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
