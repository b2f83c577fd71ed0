// The standard table's pairings and the judging of each goal on its own measured figure.
#include "goals.h"

#include <algorithm>
#include <cstdio>

namespace tournament {

namespace {

// Bounds in percent of decided rounds, both included.
struct Band {
    double low;
    double high;
};

// A pairing's A against B, and the band its share of decided rounds must fall in.
struct ShareGoal {
    // Indexes both StandardPairings and the results JudgeGoals gets, as the two run in the same
    // order.
    std::size_t pairing;
    Band band;
};

constexpr double MostDrawsPercent = 25.0;  // of the rounds of each arena, between two of one level
constexpr double LeastAceConcedes = 3.0;   // hits a round the tracker scores on the ace, on average
constexpr Band EvenSides{40.0, 60.0};      // the left side's share between two of one level

// Indices into StandardPairings.
enum : std::size_t {
    // The order must follow StandardPairings entry by entry. The static_assert in JudgeGoals
    // compares only the lengths, so two names swapped here would still compile and have the wrong
    // pairing judged.
    RookieWanderer,
    CadetTracker,
    VeteranTracker,
    AceTracker,
    CadetRookie,
    VeteranCadet,
    AceVeteran,
    RookieRookie,
    CadetCadet,
    VeteranVeteran,
    AceAce,
    PairingCount
};

constexpr ShareGoal ShareGoals[] = {
    {RookieWanderer, {0.0, 35.0}}, {CadetTracker, {35.0, 65.0}}, {VeteranTracker, {65.0, 100.0}},
    {AceTracker, {90.0, 100.0}},   {CadetRookie, {60.0, 85.0}},  {VeteranCadet, {60.0, 85.0}},
    {AceVeteran, {60.0, 85.0}},
};

std::string Name(Opponent o) {
    return std::string(NameOf(o));
}

// Takes doubles only, so each conversion in the format must be a floating one: counts and arena
// numbers go through %.0f. Arguments the format does not use are ignored, and text past 199
// characters is cut.
std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char line[200];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

}  // namespace

// Raises exactly one of aWon, bWon and draws, which keeps Rounds() equal to the number of rounds
// counted; 0:0 raises draws and scoreless together.
void Tally::Count(int a, int b) {
    aHits += a;
    bHits += b;
    if (a > b) {
        ++aWon;
    } else if (b > a) {
        ++bWon;
    } else {
        ++draws;
        if (a == 0) ++scoreless;
    }
}

void Tally::Add(const Tally& other) {
    aWon += other.aWon;
    bWon += other.bWon;
    draws += other.draws;
    scoreless += other.scoreless;
    aHits += other.aHits;
    bHits += other.bHits;
}

// Draws stay out of the sum: 6 won, 2 lost and 5 drawn give 75.
double Tally::AShare() const {
    return aWon + bWon == 0 ? 0.0 : 100.0 * aWon / (aWon + bWon);
}

std::vector<Judgement> JudgeGoals(const std::vector<PairingResult>& results) {
    std::vector<Judgement> out;
    const auto& pairings = StandardPairings;
    static_assert(StandardPairings.size() == PairingCount);
    if (results.size() != PairingCount) return out;
    for (std::size_t i = 0; i < PairingCount; ++i) {
        if (results[i].a != pairings[i].a || results[i].b != pairings[i].b) return out;
    }
    for (const ShareGoal& goal : ShareGoals) {
        const PairingResult& r = results[goal.pairing];
        const double share = r.all.AShare();
        // With nothing decided AShare gives 0, which would lie inside the rookie's band of 0 to 35
        // against the wanderer, so that case has to fail by itself.
        const bool decided = r.all.aWon + r.all.bWon > 0;
        std::string text =
            Name(r.a) + " beats " + Name(r.b) +
            Format(" in %.1f %% of decided rounds (%.0f to %.0f)", share, goal.band.low, goal.band.high);
        out.push_back({"", decided && share >= goal.band.low && share <= goal.band.high, text});
        if (goal.pairing == AceTracker) {
            const int rounds = r.all.Rounds();
            const double conceded = rounds > 0 ? static_cast<double>(r.all.bHits) / rounds : 0.0;
            out.push_back({"", rounds > 0 && conceded >= LeastAceConcedes,
                           Format("ace concedes %.2f hits a round to tracker (at least %.0f)", conceded,
                                  LeastAceConcedes)});
        }
    }
    for (std::size_t i : {RookieRookie, CadetCadet, VeteranVeteran, AceAce}) {
        const PairingResult& r = results[i];
        const std::string level = Name(r.a);
        double mostDraws = 0.0;
        int worstArena = 0;
        for (const ArenaTally& arena : r.arenas) {
            const int rounds = arena.tally.Rounds();
            // An arena without rounds counts as all draws and so misses the goal. Otherwise 6
            // draws in 20 rounds, say, make 30 %, over the bound of 25.
            const double draws = rounds > 0 ? 100.0 * arena.tally.draws / rounds : 100.0;
            // A worstArena of 0 means none is taken yet: the first arena is taken even at 0 %
            // draws, so the text names an arena from the results.
            if (draws > mostDraws || worstArena == 0) {
                mostDraws = draws;
                worstArena = arena.arena;
            }
        }
        // Without arenas mostDraws would still be 0 and pass, hence the check for an empty list.
        out.push_back({"", !r.arenas.empty() && mostDraws <= MostDrawsPercent,
                       level + " vs " + level +
                           Format(": at most %.1f %% draws in an arena (arena %.0f; at most %.0f)", mostDraws,
                                  worstArena, MostDrawsPercent)});
        out.push_back({"", r.all.scoreless == 0,
                       level + " vs " + level + Format(": %.0f rounds 0:0 (none)", r.all.scoreless)});
        // A's share is the left side's here, because PlayTable does not swap sides between two of
        // one level.
        const double left = r.all.AShare();
        const bool decided = r.all.aWon + r.all.bWon > 0;
        out.push_back({"", decided && left >= EvenSides.low && left <= EvenSides.high,
                       level + " vs " + level +
                           Format(": the left side wins %.1f %% of decided rounds (%.0f to %.0f)", left,
                                  EvenSides.low, EvenSides.high)});
    }
    return out;
}

}  // namespace tournament
