// How long the opponents take to decide, and how fast the headless match plays: the veteran's answer at the
// opening of a deal and in the middle of one (the slow case: many cards unseen and many candidate moves),
// and whole arena matches of soldier against soldier.
#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/SimpleOpponents.h"
#include "game/opponents/SoldierOpponent.h"
#include "game/opponents/Veteran.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace Vorlo::Opponents;

HeadlessMatch Deal(std::uint64_t seed, int decisions) {
    std::vector<CardFace> deck = FullDeck(CardTypes::SIX);
    std::mt19937_64 random(seed);
    std::shuffle(deck.begin(), deck.end(), random);
    HeadlessMatch m(deck, 1);
    GreedyOpponent greedy;
    while (m.phase != HeadlessMatch::Phase::Over && (m.Decisions() < decisions || m.ToMove() != 1)) {
        const PublicView v = m.ViewFor(m.ToMove());
        if (m.phase == HeadlessMatch::Phase::Attack)
            m.ApplyAttack(greedy.Attack(v));
        else
            m.ApplyDefence(greedy.Defend(v));
    }
    return m;
}

void VeteranDecision(benchmark::State& state) {
    const HeadlessMatch m = Deal(7, int(state.range(0)));
    const PublicView view = m.ViewFor(1);
    Veteran veteran(1);
    for (auto _ : state) {
        if (m.phase == HeadlessMatch::Phase::Attack)
            benchmark::DoNotOptimize(veteran.Attack(view));
        else
            benchmark::DoNotOptimize(veteran.Defend(view));
    }
}
BENCHMARK(VeteranDecision)->Arg(0)->Arg(5)->Arg(11)->Arg(16)->Unit(benchmark::kMillisecond);

void SoldierMatch(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        std::vector<CardFace> deck = FullDeck(CardTypes::SIX);
        std::mt19937_64 random(seed);
        std::shuffle(deck.begin(), deck.end(), random);
        HeadlessMatch m(deck, int(seed % 2));
        SoldierOpponent a(seed), b(seed + 1);
        std::string error;
        benchmark::DoNotOptimize(m.Play(a, b, 2000, error));
        ++seed;
    }
}
BENCHMARK(SoldierMatch)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
