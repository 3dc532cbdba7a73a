#pragma once
// One round of the main puzzle as plain data and the rules that change it: placing a piece,
// clearing and scoring lines, dealing, the game-over test with its hint, the revive and its
// fill, turning a piece. No nodes: the scene shows and animates what these operations report,
// the simulator plays them as they are, and the save files read and write the data.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "puzzle/BoardModel.h"
#include "puzzle/GameOverRules.h"
#include "puzzle/GenerationPolicy.h"
#include "puzzle/Landing.h"
#include "puzzle/LineRules.h"
#include "puzzle/Placements.h"
#include "puzzle/RoundSave.h"
#include "puzzle/ScoreRules.h"

namespace puzzle {

// A piece as dealt: its shape, colour 1..6 and diamond cells (bit i: cell i).
struct Piece {
    int shape = 0;
    int color = 1;
    std::uint16_t diamondMask = 0;
    bool operator==(const Piece&) const = default;
};

struct TrayPiece {
    bool present = false;
    Piece piece;
    int angle = 0;  // 0, 90, 180, 270
    bool operator==(const TrayPiece&) const = default;
};

// Everything a round reads from outside: randomness, the remote values, the clock and the
// quests. Empty functions read as 0 / false / "no reward".
struct RoundInputs {
    RemoteValues remote;
    std::function<int(int)> randomInt;                      // 0 .. n-1 (the C generator)
    std::function<std::int64_t()> now;                      // seconds since the epoch
    std::function<int()> week;                              // the week number the weekly best belongs to
    std::function<std::optional<Piece>(int shape)> reward;  // a quest's variant of a dealt shape
    std::function<bool()> dealHeld;                         // a script holds the next deal back
    // Spin mode turns itself on when only a turn fits (the scene leaves that to its props).
    bool autoSpin = true;
    // Diamonds of cleared lines become spin props at once (the scene credits them when their
    // flight to the spin button lands).
    bool creditDiamonds = true;
};

// The round's data. Plain and copyable: a copy is a snapshot.
struct RoundData {
    int size = 10;                                 // rows = cols: 10, or 8 on the small board
    std::array<int, kGridCells> ids{};             // cell state ids, index row * 10 + col
    std::array<bool, kGridCells> diamond{};        // diamond marks
    std::array<TrayPiece, 3> tray{};
    int score = 0;
    int highScore = 0;
    int weekBest = 0;
    int currWeek = 0;
    Milestones milestones;
    int colorBase = 0;                             // shape k has colour (k + colorBase) mod 6 + 1
    int teachIndex = 4;                            // tutorial step (4: finished)
    // the generation policy's inputs
    int todayPlayTimes = 0;
    int policyStartTime = 0;
    int revivePolicyScore = 0;
    bool reviveAvailable = true;
    States states{};                               // the deal's and the revive fill's scratch grid
    // the game-over state and the revive
    bool gameOver = false;
    int reviveFillIndex = 0;
    // lines found by the last placement, cleared by clearLines()
    bool clearing = false;
    std::array<std::uint8_t, 20> lineFlags{};      // row r at r, column c at size + c
    // props and diamonds as they touch the rules
    int spinCount = 0;
    bool spinMode = false;
    int diamondsCollected = 0;

    bool operator==(const RoundData&) const = default;
    int at(int row, int col) const { return ids[row * kGridStride + col]; }
};

struct DealResult {
    bool usePolicy = false;
    bool special = false;
    bool byReviveBonus = false;
    std::array<int, 3> shapes{};
    // a policy deal found no shape that fits anywhere for a slot (it deals shape 0 there)
    int nothingFits = 0;
};

struct PlaceResult {
    bool placed = false;
    int cells = 0;
    int lines = 0;
    int points = 0;
    bool usedSpin = false;
    bool milestone = false;  // the score passed its next milestone
    bool dealt = false;      // the tray was empty and a new one was dealt
    DealResult deal;
    bool gameOver = false;  // decided at once (no lines waiting to clear)
    GameOverResult test;    // the game-over test after the drop (also while lines wait)
};

struct ClearResult {
    int lines = 0;
    int points = 0;  // only the revive's clear scores here; a placement scored its lines already
    bool milestone = false;
    std::array<std::uint8_t, 20> flags{};  // the lines cleared: row r at r, column c at size + c
    int cellsCleared = 0;
    int diamonds = 0;
    bool dealt = false;  // the revive's clear deals a fresh tray
    DealResult deal;
    bool gameOver = false;
};

class Round {
public:
    Round(const PlacementTable& placements, RoundInputs inputs);
    // A round over no shapes yet (the main board's, before its scene binds the catalogue).
    Round();

    // The catalogue and board size the round plays on from now.
    void usePlacements(const PlacementTable& placements);

    RoundData& data() { return data_; }
    const RoundData& data() const { return data_; }
    const PlacementTable& placements() const { return *placements_; }
    RoundInputs& inputs() { return inputs_; }

    int colorOf(int shape) const { return (shape + data_.colorBase) % 6 + 1; }
    BoardIds board() const;

    // A new round on an empty board: score 0, counters kept, a fresh tray dealt.
    void reset(int colorBase);
    // The same without the deal.
    void startOver(int colorBase);

    // The fit rule for the slot's piece at its angle, reference cell on (row, col).
    bool fits(int slot, int row, int col) const;
    // Where a held piece would land (the tutorial's extra conditions are the scene's).
    Landing landing(int slot, float px, float py, const BoardGeometry& geo, LandingMemory& memory) const;

    // Writes the piece, scores it and its lines, deals when the tray is empty (the tutorial
    // excepted) and tests for game over unless lines wait for clearLines().
    PlaceResult place(int slot, int row, int col);
    // place() without the deal and the game-over test: the piece written and scored, its lines
    // waiting for clearLines(). The scene deals and tests itself, as place() does.
    PlaceResult drop(int slot, int row, int col);
    // The lines the slot's piece would complete on (row, col), in the order they are met.
    LineDetection linesIfPlaced(int slot, int row, int col) const;
    // Clears the lines of the last placement, collects their diamonds, then tests for game over.
    ClearResult clearLines();
    // clearLines() without the game-over test (the scene runs its tutorial and scripts between).
    ClearResult removeLines();

    // Deals three pieces into the (empty) tray: by the policy or at random.
    DealResult deal();
    // Puts a piece into a slot (the tutorial's and a restored tray's pieces).
    void putPiece(int slot, const Piece& piece);
    void takePiece(int slot) { data_.tray[slot] = TrayPiece{}; }
    void emptyTray() { data_.tray = {}; }
    void setAngle(int slot, int angle) { data_.tray[slot].angle = angle; }

    // The game-over test: brightness, hint cells (id 7) and the turned-piece search.
    GameOverResult checkGameOver();
    // Spin mode turns itself on when spin props are held and no tray piece fits as it lies.
    bool autoSpinWanted(const GameOverResult& test) const;

    // The revive: the dialog opens (its one chance is taken), the video was watched (the fill
    // starts), one step of the fill, and the clear that ends it.
    void openRevive();
    void startRevive();
    FillStep reviveFillStep();
    ClearResult finishRevive();
    // The first step of finishRevive(): every full line cleared and scored.
    ClearResult clearFullLines();

    // Turns the slot's piece by 90 degrees.
    void spin(int slot);

    // The saved round (the round file's board and tray) and its restore: a saved cell comes back
    // with its diamond mark, a saved tray piece as the plain piece of its shape.
    SavedRound save() const;
    void restore(const SavedRound& saved);
    void restoreBoard(const BoardIds& grid);

    // Cells of the board that count for lines / that a piece may not cover, as bits.
    template <int N>
    typename Bits<N>::Word filledBits() const;
    template <int N>
    typename Bits<N>::Word takenBits() const;

private:
    template <int N>
    GameOverResult checkGameOverOn();
    bool scoreMilestoneAndBest();  // true when a milestone was passed
    // The game-over test after the board changed: sets gameOver, or spin mode when only a turn fits.
    bool testAfterChange();
    void applyTest(const GameOverResult& test);
    // Empties the cells of the flagged lines and collects their diamonds.
    void clearCells(const std::array<std::uint8_t, 20>& flags, ClearResult& out);
    int remoteInt(const char* key) const { return inputs_.remote.getInt ? inputs_.remote.getInt(key) : 0; }
    bool remoteBool(const char* key) const { return inputs_.remote.getBool ? inputs_.remote.getBool(key) : false; }
    int randomInt(int n) const { return inputs_.randomInt ? inputs_.randomInt(n) : 0; }

    const PlacementTable* placements_;
    RoundInputs inputs_;
    RoundData data_;
};

}  // namespace puzzle
