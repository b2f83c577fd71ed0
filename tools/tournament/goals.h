// The tournament's tallies and the goals the computer pilots are tuned to: the standard table's pairings
// and each goal judged on its own figure.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "round_runner.h"

namespace tournament {

// The rounds of a pairing, A being the first named.
struct Tally {
    int aWon = 0;
    int bWon = 0;
    int draws = 0;      // equal hits, 0:0 included
    int scoreless = 0;  // 0:0
    long aHits = 0;
    long bHits = 0;
    void Count(int a, int b);
    void Add(const Tally& other);
    int Rounds() const { return aWon + bWon + draws; }
    // A's share of the decided rounds, in percent; 0 when none was decided.
    double AShare() const;
};

struct ArenaTally {
    int arena = 0;
    Tally tally;
};

struct PairingResult {
    Opponent a = Opponent::Ace;
    Opponent b = Opponent::Idle;
    std::vector<ArenaTally> arenas;
    Tally all;
};

struct GoalPairing {
    Opponent a;
    Opponent b;
};

// The pairings of the standard table, in the order JudgeGoals expects their results.
inline constexpr std::array<GoalPairing, 11> StandardPairings = {{
    {Opponent::Rookie, Opponent::Wanderer},
    {Opponent::Cadet, Opponent::Tracker},
    {Opponent::Veteran, Opponent::Tracker},
    {Opponent::Ace, Opponent::Tracker},
    {Opponent::Cadet, Opponent::Rookie},
    {Opponent::Veteran, Opponent::Cadet},
    {Opponent::Ace, Opponent::Veteran},
    {Opponent::Rookie, Opponent::Rookie},
    {Opponent::Cadet, Opponent::Cadet},
    {Opponent::Veteran, Opponent::Veteran},
    {Opponent::Ace, Opponent::Ace},
}};

struct Judgement {
    std::string size;  // the screen size the table was played at, filled in by the caller
    bool met = false;
    std::string text;  // the goal with its measured figure
};

// Every goal of the standard table from its results (in StandardPairings' order), each on its own figure:
// the rookie loses to the wanderer, the cadet is even with the tracker, the veteran and the ace beat it
// (the ace conceding hits), each level beats the one below but not always, and two pilots of one level
// neither stall nor favour a side. Results that do not match the pairings give no judgement.
std::vector<Judgement> JudgeGoals(const std::vector<PairingResult>& results);

}  // namespace tournament
