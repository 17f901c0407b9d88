/*
 * Measures two opponents against each other by playing many deals on one or more threads. RunArena
 * checks the names, then lets the workers take deal numbers from a shared counter; PlayDeal
 * rebuilds a deal from the seed and its number, plays it twice and returns the counts for that
 * deal's own slot. Once the threads are joined, the slots are summed in deal order and
 * MeanInterval turns the per-deal scores into the rates that Lines prints.
 */
#include "game/arena/Arena.h"

#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/Veteran.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

namespace Vorlo::Arena {

using Opponents::CardFace;
using Opponents::HeadlessMatch;

namespace {
constexpr int MAX_DECISIONS = 2000; // far beyond any real match: a longer one is a stall
constexpr double Z95 = 1.959963984540054;

std::uint64_t Mix(std::uint64_t x) { // splitmix64: independent seeds from one seed and a counter
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The counts add up to 2 unless problem is set; then they cover just the matches finished before
// it.
struct DealResult {
    int firstWins{0}, secondWins{0}, draws{0};
    double slowest{0.0};
    std::string problem;
};

double Slowest(const Opponents::Opponent& o) {
    const auto* veteran = dynamic_cast<const Opponents::Veteran*>(&o);
    return veteran ? veteran->SlowestAnswer() : 0.0;
}

DealResult PlayDeal(const ArenaOptions& o, int index) {
    const Deal deal = DealOf(o.seed, index);
    const std::vector<CardFace> full = Opponents::FullDeck(Opponents::CardTypes::SIX);
    std::vector<CardFace> deck;
    for (std::uint8_t p : deal.order)
        deck.push_back(full[p]);
    DealResult r;
    for (int swap = 0; swap < 2; ++swap) {
        // The counter differs for every match: deal 3 gives 12 and 14, deal 4 gives 16 and 18. Mix
        // is one-to-one, so no two matches of a run share s.
        const std::uint64_t s = Mix(o.seed ^ Mix(std::uint64_t(index) * 4 + std::uint64_t(swap) * 2));
        auto first = Opponents::MakeOpponent(o.first, s);
        auto second = Opponents::MakeOpponent(o.second, Mix(s + 1));
        // The first opponent sits in seat 0 in the first match of the deal and in seat 1 in the second.
        const int firstSeat = swap;
        // The attacking seat stays while the opponents swap, so each of them attacks first once
        // per deal.
        HeadlessMatch match(deck, deal.firstAttacker);
        std::string error;
        const bool ok = firstSeat == 0 ? match.Play(*first, *second, MAX_DECISIONS, error)
                                       : match.Play(*second, *first, MAX_DECISIONS, error);
        if (!ok) {
            r.problem = fmt::format("deal {} ({} in seat {}): {}", index, o.first, firstSeat, error);
            return r;
        }
        // The winner is a seat, not an opponent: in the second match a win of seat 1 counts for
        // first.
        const int w = match.Winner();
        if (w == HeadlessMatch::DRAW)
            ++r.draws;
        else if (w == firstSeat)
            ++r.firstWins;
        else
            ++r.secondWins;
        r.slowest = std::max({r.slowest, Slowest(*first), Slowest(*second)});
    }
    return r;
}

std::string Percent(const Interval& i) {
    return fmt::format("{:.1f} % (95 % interval {:.1f} to {:.1f} %)", 100 * i.mean,
                       100 * std::max(0.0, i.mean - i.halfWidth), 100 * std::min(1.0, i.mean + i.halfWidth));
}
} // namespace

Interval MeanInterval(const std::vector<double>& scores) {
    Interval result;
    const std::size_t n = scores.size();
    if (n == 0) return result;
    double sum = 0;
    for (double s : scores)
        sum += s;
    result.mean = sum / double(n);
    if (n < 2) return result;
    double squares = 0;
    for (double s : scores)
        squares += (s - result.mean) * (s - result.mean);
    // The sample variance over n is the variance of the mean. Scores 0, 0.5, 0.5 and 1 have mean
    // 0.5 and squares 0.5, giving 1.96 * sqrt(0.5 / 3 / 4), about 0.40.
    result.halfWidth = Z95 * std::sqrt(squares / double(n - 1) / double(n));
    return result;
}

Deal DealOf(std::uint64_t seed, int index) {
    std::mt19937_64 random(Mix(seed ^ Mix(0x5eed0000ULL + std::uint64_t(index))));
    Deal deal;
    for (int p = 0; p < 36; ++p)
        deal.order.push_back(std::uint8_t(p));
    std::shuffle(deal.order.begin(), deal.order.end(), random);
    // Drawn after the shuffle from the same generator; moving it before the shuffle would change
    // the deals a seed stands for.
    deal.firstAttacker = int(random() % 2);
    return deal;
}

ArenaReport RunArena(const ArenaOptions& o) {
    ArenaReport report;
    // Checked before any thread starts, because PlayDeal dereferences what MakeOpponent returns
    // without testing it.
    for (const std::string& name : {o.first, o.second})
        if (!Opponents::MakeOpponent(name, 0)) {
            std::string names;
            for (std::string_view known : Opponents::OpponentNames())
                names += (names.empty() ? "" : ", ") + std::string(known);
            report.problem = "no opponent is named '" + name + "' (there are " + names + ")";
            return report;
        }
    std::vector<DealResult> results(std::size_t(std::max(0, o.deals)));
    std::atomic<int> next{0};
    const auto work = [&] {
        // Each index is handed out once and each slot has one writer, so results needs no lock.
        for (int i = next++; i < o.deals; i = next++)
            results[std::size_t(i)] = PlayDeal(o, i);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: 4 threads means 3 started here, 0 or 1
    // means none.
    for (int t = 1; t < std::max(1, o.threads); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();

    std::vector<double> first, second;
    for (const DealResult& r : results) {
        // The problem of the lowest deal number is kept, whichever thread finished first.
        if (!r.problem.empty() && report.problem.empty()) report.problem = r.problem;
        report.firstWins += r.firstWins;
        report.secondWins += r.secondWins;
        report.draws += r.draws;
        report.slowestAnswer = std::max(report.slowestAnswer, r.slowest);
        // A deal scores 0, 0.5 or 1 for a side; a drawn match adds to neither.
        first.push_back(r.firstWins / 2.0);
        second.push_back(r.secondWins / 2.0);
    }
    report.deals = o.deals;
    report.matches = 2 * o.deals;
    report.first = MeanInterval(first);
    report.second = MeanInterval(second);
    return report;
}

std::string ArenaReport::Lines(const ArenaOptions& o) const {
    std::string text = fmt::format("arena: {} against {}, {} deals ({} matches, seats swapped), seed {}\n", o.first,
                                   o.second, deals, matches, o.seed);
    text += fmt::format("arena: {} won {} matches, {}\n", o.first, firstWins, Percent(first));
    text += fmt::format("arena: {} won {} matches, {}\n", o.second, secondWins, Percent(second));
    text += fmt::format("arena: {} drawn ({:.1f} %)\n", draws, matches ? 100.0 * draws / matches : 0.0);
    if (slowestAnswer > 0) text += fmt::format("arena: the veteran's slowest answer took {:.3f} s\n", slowestAnswer);
    return text;
}

} // namespace Vorlo::Arena
