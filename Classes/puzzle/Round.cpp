/*
 * Plays one round on the plain data in data_, where board ids, tray and score change together.
 * place() runs drop(), which writes the piece, scores it and flags completed lines; it then deals
 * if the tray is empty and tests for game over. When lines were flagged, data_.clearing stays set
 * and the end of the round is left open until clearLines() empties them and tests again. A revive
 * runs in a fixed order: openRevive(), startRevive(), reviveFillStep() until it reports finished,
 * then finishRevive().
 */
#include "puzzle/Round.h"

#include "puzzle/LineRules.h"

namespace puzzle {

namespace {

constexpr int kReviveFillStart = 38;

// Reduces the tray to what the game-over test and the save need. Colour and diamond mask are
// dropped here, and an absent piece leaves its slot at the TraySlot default.
std::array<TraySlot, 3> slotsOf(const std::array<TrayPiece, 3>& tray) {
    std::array<TraySlot, 3> t{};
    for (int i = 0; i < 3; ++i)
        if (tray[i].present) t[i] = {true, tray[i].piece.shape, tray[i].angle};
    return t;
}

}  // namespace

Round::Round(const PlacementTable& placements, RoundInputs inputs)
    : placements_(&placements), inputs_(std::move(inputs)) {
    data_.size = placements.boardSize();
}

Round::Round() {
    // Static because placements_ is a bare pointer: the table has to outlive every round built
    // this way. Its catalogue is empty, so the shape range checks below turn down any piece until
    // usePlacements() is called.
    static const PlacementTable kNoShapes(ShapeCatalogue{}, 10);
    placements_ = &kNoShapes;
}

// Keeps only the address, so the table must live as long as the round uses it. Board and tray are
// not touched; their shape indices are read against the new catalogue from here on.
void Round::usePlacements(const PlacementTable& placements) {
    placements_ = &placements;
    data_.size = placements.boardSize();
}

BoardIds Round::board() const {
    BoardIds b;
    b.rows = b.cols = data_.size;
    b.id = data_.ids;
    return b;
}

template <int N>
typename Bits<N>::Word Round::filledBits() const {
    typename Bits<N>::Word w = 0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            const int id = data_.at(r, c);
            // The same two exclusions as full() in drop(), so a row of these bits is complete
            // exactly when drop() would flag it.
            if (id != kCellEmpty && id != kCellFiller) w |= Bits<N>::cell(r, c);
        }
    return w;
}

namespace {

// One pass over the board: the cells a piece may not cover and the hint cells, as bits.
template <int N>
void boardBits(const std::array<int, kGridCells>& ids, typename Bits<N>::Word& taken, typename Bits<N>::Word& hints) {
    taken = hints = 0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            const int id = ids[r * kGridStride + c];
            if (id == kCellHint) hints |= Bits<N>::cell(r, c);
            else if (id != kCellEmpty) taken |= Bits<N>::cell(r, c);
        }
}

}  // namespace

template <int N>
typename Bits<N>::Word Round::takenBits() const {
    typename Bits<N>::Word taken, hints;
    boardBits<N>(data_.ids, taken, hints);
    return taken;
}

// The template bodies live in this source file, so other files can link only the sizes listed
// here. Another board size needs its own lines here and a branch in checkGameOver().
template uint64_t Round::filledBits<8>() const;
template u128 Round::filledBits<10>() const;
template uint64_t Round::takenBits<8>() const;
template u128 Round::takenBits<10>() const;

void Round::reset(int colorBase) {
    // The colour base has to be set before the deal, because deal() colours its pieces through
    // colorOf().
    startOver(colorBase);
    deal();
}

// Best score, weekly best, spin props and tutorial step are left alone, since they outlast a
// single round.
void Round::startOver(int colorBase) {
    data_.ids.fill(0);
    data_.diamond.fill(false);
    data_.tray = {};
    data_.states.fill(0);
    data_.colorBase = colorBase;
    data_.score = 0;
    data_.milestones.reset();
    data_.gameOver = false;
    data_.clearing = false;
    data_.lineFlags = {};
    data_.reviveAvailable = true;
    data_.revivePolicyScore = 0;
    data_.reviveFillIndex = 0;
    data_.spinMode = false;
}

bool Round::fits(int slot, int row, int col) const {
    const TrayPiece& t = data_.tray[slot];
    if (!t.present) return false;
    const ShapeCatalogue& shapes = placements_->shapes();
    // The index is checked before the catalogue is read; the empty catalogue of a default round
    // would otherwise be read out of bounds. The slot itself is not checked here, so callers pass
    // 0..2.
    if (t.piece.shape < 0 || t.piece.shape >= static_cast<int>(shapes.size())) return false;
    return fitsAt(board(), shapes[t.piece.shape], t.angle, row, col);
}

Landing Round::landing(int slot, float px, float py, const BoardGeometry& geo, LandingMemory& memory) const {
    const TrayPiece& t = data_.tray[slot];
    const ShapeCatalogue& shapes = placements_->shapes();
    if (!t.present || t.piece.shape < 0 || t.piece.shape >= static_cast<int>(shapes.size())) return {};
    return findLanding(board(), shapes[t.piece.shape], t.angle, px, py, geo, memory);
}

bool Round::scoreMilestoneAndBest() {
    const bool stepped = data_.milestones.step(data_.score);
    if (data_.score > data_.highScore) data_.highScore = data_.score;
    return stepped;
}

// A preview on a copy of the board: ids stay as they are and the piece is laid over them as shadow
// colour. Cells off the board get no shadow but are still handed to detectLines(). Whether the
// piece fits is not tested, so ask fits() for that.
LineDetection Round::linesIfPlaced(int slot, int row, int col) const {
    const TrayPiece& t = data_.tray[slot];
    const ShapeCatalogue& shapes = placements_->shapes();
    if (!t.present || t.piece.shape < 0 || t.piece.shape >= static_cast<int>(shapes.size())) return {};
    LineBoard cells{};
    for (int i = 0; i < kGridCells; ++i) cells[i].id = data_.ids[i];
    std::vector<CellOffset> pieceCells;
    for (const CellOffset& k : shapes[t.piece.shape]) {
        const CellOffset o = rotate_(k, t.angle);
        const CellOffset c{row + o.row, col + o.col};
        pieceCells.push_back(c);
        if (c.row >= 0 && c.row < data_.size && c.col >= 0 && c.col < data_.size)
            cells[c.row * kGridStride + c.col].shadow = t.piece.color;
    }
    return detectLines(cells, data_.size, data_.size, pieceCells);
}

PlaceResult Round::place(int slot, int row, int col) {
    PlaceResult out = drop(slot, row, col);
    if (!out.placed) return out;
    const bool empty = !data_.tray[0].present && !data_.tray[1].present && !data_.tray[2].present;
    // Dealing comes before the test below, so that the test judges the new tray and not an empty
    // one. A held deal leaves the tray empty for the caller to fill.
    if (empty && data_.teachIndex > 3 && !(inputs_.dealHeld && inputs_.dealHeld())) {
        out.deal = deal();
        out.dealt = true;
    }
    // The pieces dim at once; the round ends only once waiting lines are cleared.
    out.test = checkGameOver();
    // With lines waiting, the result is reported but not applied: clearing them may make room for
    // a piece that does not fit now. clearLines() then decides.
    if (!data_.clearing) {
        applyTest(out.test);
        out.gameOver = out.test.over;
    }
    return out;
}

PlaceResult Round::drop(int slot, int row, int col) {
    PlaceResult out;
    // The slot range must be tested first, because fits() indexes the tray with it. A refused drop
    // returns with placed false and changes nothing.
    if (slot < 0 || slot > 2 || !fits(slot, row, col)) return out;
    TrayPiece& t = data_.tray[slot];
    const Shape& shape = placements_->shapes()[t.piece.shape];
    out.placed = true;
    out.cells = shape.count;

    std::array<CellOffset, kMaxShapeCells> covered{};
    for (int i = 0; i < shape.count; ++i) {
        const CellOffset o = rotate_(shape.cells[i], t.angle);
        covered[i] = {row + o.row, col + o.col};
        const int idx = covered[i].row * kGridStride + covered[i].col;
        // Bit i belongs to cell i of the unturned shape, so a diamond travels with its cell when
        // the piece is turned. Mask 4 marks cells[2] at any angle.
        const bool diamond = (t.piece.diamondMask >> i) & 1u;
        data_.ids[idx] = diamond ? t.piece.color + kCellDiamondBase : t.piece.color;
        data_.diamond[idx] = diamond;
    }

    // Only the rows and columns through the piece can have been completed.
    data_.lineFlags = {};
    const int n = data_.size;
    auto full = [&](bool isRow, int line) {
        for (int k = 0; k < n; ++k) {
            const int id = isRow ? data_.at(line, k) : data_.at(k, line);
            if (id == kCellEmpty || id == kCellFiller) return false;
        }
        return true;
    };
    // Rows use flags 0..n-1 and columns n..2n-1: on a board of 8, row 2 is flag 2 and column 3 is
    // flag 11. Several cells may share a line, but its flag is only ever 1, so the sum below
    // counts each line once.
    for (int i = 0; i < shape.count; ++i) {
        const CellOffset c = covered[i];
        if (!data_.lineFlags[c.row] && full(true, c.row)) data_.lineFlags[c.row] = 1;
        if (!data_.lineFlags[n + c.col] && full(false, c.col)) data_.lineFlags[n + c.col] = 1;
    }
    for (int i = 0; i < 2 * n; ++i) out.lines += data_.lineFlags[i];
    data_.clearing = out.lines > 0;
    // Lines are paid for here, while their cells are still on the board. That is why removeLines()
    // reports no points.
    out.points = placementScore(out.cells, out.lines);

    data_.score += out.points;
    // Without a week function the stored week stands in for the current one, so no change of week
    // is ever seen.
    const int week = inputs_.week ? inputs_.week() : data_.currWeek;
    if (week != data_.currWeek) data_.weekBest = 0;
    else if (data_.weekBest < data_.score) data_.weekBest = data_.score;
    data_.currWeek = week;
    out.milestone = scoreMilestoneAndBest();

    t.angle = 0;
    // A spin prop is paid when a piece is dropped in spin mode, not when it is turned; spin()
    // costs nothing. One drop ends the mode however often the piece was turned.
    if (data_.spinMode) {
        data_.spinMode = false;
        data_.spinCount -= 1;
        out.usedSpin = true;
    }
    takePiece(slot);
    return out;
}

// A lost round takes precedence, so spin mode is never turned on by a test that ended the round.
void Round::applyTest(const GameOverResult& test) {
    if (test.over)
        data_.gameOver = true;
    else if (inputs_.autoSpin && autoSpinWanted(test))
        data_.spinMode = true;
}

bool Round::testAfterChange() {
    const GameOverResult test = checkGameOver();
    applyTest(test);
    return test.over;
}

// One pass over the cells, so the crossing of a cleared row and column counts once: a full row and
// a full column on a board of 10 give 19 cells, not 20. Diamonds are counted in the result even
// when they are not credited here, which lets the caller credit them later.
void Round::clearCells(const std::array<std::uint8_t, 20>& flags, ClearResult& out) {
    const int n = data_.size;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (!flags[r] && !flags[n + c]) continue;
            const int idx = r * kGridStride + c;
            if (data_.ids[idx] == kCellEmpty) continue;
            if (data_.diamond[idx]) ++out.diamonds;
            data_.ids[idx] = kCellEmpty;
            data_.diamond[idx] = false;
            ++out.cellsCleared;
        }
    if (!inputs_.creditDiamonds) return;
    data_.spinCount += out.diamonds;  // collected diamonds turn into spin props one for one
    data_.diamondsCollected += out.diamonds;
}

ClearResult Round::clearLines() {
    if (!data_.clearing) return {};
    ClearResult out = removeLines();
    out.gameOver = testAfterChange();
    return out;
}

ClearResult Round::removeLines() {
    ClearResult out;
    if (!data_.clearing) return out;
    for (int i = 0; i < 2 * data_.size; ++i) out.lines += data_.lineFlags[i];
    // The flags are copied out before they are reset, as the caller has no other way to learn
    // which lines went. A second call finds clearing false and returns an empty result.
    out.flags = data_.lineFlags;
    clearCells(data_.lineFlags, out);
    data_.clearing = false;
    data_.lineFlags = {};
    return out;
}

void Round::putPiece(int slot, const Piece& piece) { data_.tray[slot] = TrayPiece{true, piece, 0}; }

DealResult Round::deal() {
    DealResult out;
    const BoardIds ids = board();
    statesFromBoard(data_.states, ids);
    PolicyInputs in;
    in.emptyCells = emptyCellCount(ids);
    in.reviveAvailable = data_.reviveAvailable;
    in.curScore = data_.score;
    in.todayPlayTimes = data_.todayPlayTimes;
    in.policyStartTime = data_.policyStartTime;
    in.now = inputs_.now ? inputs_.now() : 0;
    in.revivePolicyScore = data_.revivePolicyScore;
    in.rows = in.cols = data_.size;
    RemoteValues remote = inputs_.remote;
    if (!remote.getBool) remote.getBool = [](const std::string&) { return false; };
    if (!remote.getInt) remote.getInt = [](const std::string&) { return 0; };
    const PolicyChoice choice = selectPolicy(in, remote);
    const bool useRemote = remote.getBool("use_mode_policy");
    out.usePolicy = choice.usePolicy;
    out.special = choice.special;
    out.byReviveBonus = choice.byReviveBonus;
    if (choice.usePolicy) {
        const auto picks = dealPolicyShapes(data_.states, *placements_, choice.special);
        for (int i = 0; i < 3; ++i) {
            out.shapes[i] = picks[i].shape;
            if (picks[i].score == 0) ++out.nothingFits;
        }
    }
    // Draw and reward call alternate slot by slot; splitting this loop would change the order in
    // which the callbacks run. A reward replaces the whole piece, while out.shapes keeps the shape
    // that was drawn.
    for (int i = 0; i < 3; ++i) {
        if (!choice.usePolicy)
            out.shapes[i] = randomDealShape(useRemote, choice.special, [this](int n) { return randomInt(n); });
        const int s = out.shapes[i];
        std::optional<Piece> reward = inputs_.reward ? inputs_.reward(s) : std::nullopt;
        putPiece(i, reward ? *reward : Piece{s, colorOf(s), 0});
    }
    return out;
}

template <int N>
GameOverResult Round::checkGameOverOn() {
    typename Bits<N>::Word taken, hints;
    boardBits<N>(data_.ids, taken, hints);
    std::array<TraySlot, 3> slots = slotsOf(data_.tray);
    // Old hint cells are not in taken, so they count as free for this test.
    GameOverResult out = testGameOver<N>(Bits<N>::all() & ~taken, slots, placements_->of<N>(), data_.spinCount,
                                         data_.teachIndex);
    // Takes over whatever angles the test leaves in its slots, so a test can change the tray as
    // well as the hints.
    for (int t = 0; t < 3; ++t) data_.tray[t].angle = slots[t].angle;
    // Each round drops the lowest set bit. Bits are numbered by N but the board by its fixed
    // stride: for N = 8, bit 19 is row 2, column 3, which is id index 23. Old hints must go before
    // new ones are written, or a cell in both sets would end up empty.
    for (; hints; hints &= hints - 1) {
        const int k = lowestBit(hints);
        const int r = k / N, c = k % N;
        data_.ids[r * kGridStride + c] = kCellEmpty;
        out.clearedHints.push_back({r, c});
    }
    for (const CellOffset& k : out.hint) {
        data_.ids[k.row * kGridStride + k.col] = kCellHint;
        out.hintCells.push_back(k);
    }
    return out;
}

GameOverResult Round::checkGameOver() {
    return data_.size == 8 ? checkGameOverOn<8>() : checkGameOverOn<10>();
}

// Needs at least one piece in the tray and none of them bright; an empty tray gives false, so a
// held deal does not switch spin mode on.
bool Round::autoSpinWanted(const GameOverResult& test) const {
    if (data_.spinCount < 1 || data_.teachIndex != 4) return false;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!data_.tray[i].present) continue;
        any = true;
        if (test.bright[i]) return false;
    }
    return any;
}

void Round::openRevive() {
    data_.reviveAvailable = false;
    data_.revivePolicyScore = 0;
}

// Copies the board as occupancy, 1 for any id other than 0. The fill steps plan on this grid,
// while reviveFillStep() writes the visible cells to ids.
void Round::startRevive() {
    data_.revivePolicyScore = data_.score;
    data_.states.fill(0);
    for (int r = 0; r < data_.size; ++r)
        for (int c = 0; c < data_.size; ++c) data_.states[r * kGridStride + c] = data_.at(r, c) != 0 ? 1 : 0;
    data_.reviveFillIndex = kReviveFillStart;
}

FillStep Round::reviveFillStep() {
    // The qualifier is needed because this method hides the free function of the same name.
    FillStep step = puzzle::reviveFillStep(data_.states, placements_->shapes(), data_.reviveFillIndex, data_.size,
                                           data_.size);
    if (step.finished) return step;
    const Shape& shape = placements_->shapes()[step.shape];
    // The shape is stamped unturned at each anchor, and old diamond marks are wiped so that a
    // filled cell cannot later be collected as one.
    for (const CellOffset& a : step.anchors)
        for (const CellOffset& k : shape) {
            const int idx = (a.row + k.row) * kGridStride + a.col + k.col;
            data_.ids[idx] = colorOf(step.shape);
            data_.diamond[idx] = false;
        }
    return step;
}

ClearResult Round::clearFullLines() {
    ClearResult out;
    // The fill can complete lines anywhere, so the whole board is searched instead of the
    // lineFlags of a placement. Nobody has scored these lines yet, hence the points here.
    const BoardLines lines = findFullLines(board());
    out.lines = lines.count;
    out.points = lineScore(lines.count);
    out.flags = lines.flags;
    if (out.points > 0) {
        data_.score += out.points;
        out.milestone = scoreMilestoneAndBest();
    }
    clearCells(lines.flags, out);
    return out;
}

ClearResult Round::finishRevive() {
    ClearResult out = clearFullLines();
    // The results of this test and the next are dropped; they run for their effect on the board.
    // With the tray emptied in between, the second one removes the hint cells left by the first
    // before the deal looks at the board.
    checkGameOver();
    data_.tray = {};
    checkGameOver();
    if (data_.teachIndex >= 4 && !(inputs_.dealHeld && inputs_.dealHeld())) {
        out.deal = deal();
        out.dealt = true;
    }
    data_.gameOver = false;
    // the fresh tray may not fit either: the round ends without a second revive
    if (checkGameOver().over) {
        data_.gameOver = true;
        out.gameOver = true;
    }
    return out;
}

void Round::spin(int slot) {
    TrayPiece& t = data_.tray[slot];
    // Steps 0, 90, 180, 270 and back to 0. No test follows, so brightness and hints stay as they
    // were until the next checkGameOver().
    if (t.present) t.angle = (t.angle + 90) % 360;
}

SavedRound Round::save() const { return saveRound(board(), slotsOf(data_.tray), data_.gameOver); }

void Round::restoreBoard(const BoardIds& grid) {
    // The board is emptied before anything is read, so a cell that is not restored ends up empty
    // rather than keeping its old id. With different sizes only the common part is taken over.
    data_.ids.fill(0);
    data_.diamond.fill(false);
    for (int r = 0; r < data_.size && r < grid.rows; ++r)
        for (int c = 0; c < data_.size && c < grid.cols; ++c) {
            const RestoredCell cell = restoredCell(grid.at(r, c));
            if (!cell.set) continue;
            data_.ids[r * kGridStride + c] = cell.id;
            data_.diamond[r * kGridStride + c] = cell.diamond;
        }
}

void Round::restore(const SavedRound& saved) {
    restoreBoard(saved.grid);
    data_.tray = {};
    for (int i = 0; i < 3; ++i)
        if (saved.tray[i] >= 0 && saved.tray[i] < static_cast<int>(placements_->shapes().size()))
            putPiece(i, Piece{saved.tray[i], colorOf(saved.tray[i]), 0});
}

}  // namespace puzzle
