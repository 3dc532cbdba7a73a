/*
 * Counts the placements the tray pieces still have and derives the bright slots, the hint and the
 * game-over flag from that. The board form packs the free cells into a bitboard, runs the bit test
 * on it, then swaps the old hint cells for the new ones in the board. If nothing fits as it lies
 * and spinCount is positive, the test also tries other angles, using the tray as working space and
 * restoring it before it returns.
 */
#include "puzzle/GameOverRules.h"

namespace puzzle {

template <int N>
GameOverResult testGameOver(typename Bits<N>::Word freeCells, std::array<TraySlot, 3>& tray,
                            const Placements<N>& placements, int spinCount, int teachIndex) {
    using Word = typename Bits<N>::Word;
    const Word taken = Bits<N>::all() & ~freeCells;
    auto fitting = [&](const TraySlot& slot) -> Word {
        if (!slot.hasPiece) return 0;
        const ShapeBits<N>* s = placements.get(slot.shapeIndex, slot.angle);
        if (!s) return 0;
        return s->freeAnchors(taken) & freeCells;
    };
    auto cellOf = [](int index) { return CellOffset{index / N, index % N}; };

    GameOverResult out;
    for (int t = 0; t < 3; ++t) {
        Word f = fitting(tray[t]);
        if (!f) continue;
        out.fits[t] = 1;
        int last = lowestBit(f);
        // Clears the lowest set bit, so what remains are the later anchors. With f = 0b10100 the
        // first anchor is bit 2, and f becomes 0b10000, which is a second fit.
        f &= f - 1;
        if (f) {  // the scan stops counting at two; it remembers the second
            out.fits[t] = 2;
            last = lowestBit(f);
        }
        out.anchor[t] = cellOf(last);
    }
    out.total = out.fits[0] + out.fits[1] + out.fits[2];

    int rememberedAngle = 0;
    for (int t = 0; t < 3; ++t) {
        if (!tray[t].hasPiece) continue;
        out.bright[t] = out.fits[t] > 0;
        // Turning is tried only while no slot fits at all. The first success sets total to 1, so
        // later slots are skipped and at most one slot is ever turned. Its bright flag stays
        // false, having been set from the unturned fit.
        if (out.bright[t] || out.total != 0 || spinCount <= 0) continue;
        const int a = tray[t].angle;
        for (int k = 0; k < 4; ++k) {
            tray[t].angle = angleOf(k);
            if (const Word f = fitting(tray[t])) {
                out.anchor[t] = cellOf(lowestBit(f));
                // Set to 1 without counting further anchors at this angle, so that the single-fit
                // branch below handles the turned piece.
                out.fits[t] = 1;
                out.total = 1;
                out.rotatedSlot = t;
                rememberedAngle = a;
                break;
            }
        }
        // A successful angle stays in the tray for now, because the hint below looks up the
        // footprint by tray[chosen].angle.
        if (out.rotatedSlot != t) tray[t].angle = a;
    }

    if (out.total == 1) {
        int chosen = -1;
        for (int t = 0; t < 3 && chosen < 0; ++t)
            if (tray[t].hasPiece && out.fits[t] == 1) chosen = t;
        if (chosen >= 0 && teachIndex == 4) {
            if (const ShapeBits<N>* s = placements.get(tray[chosen].shapeIndex, tray[chosen].angle)) {
                for (int i = 0; i < s->count; ++i)
                    out.hint.push({out.anchor[chosen].row + s->cells[i].row, out.anchor[chosen].col + s->cells[i].col});
            }
        }
        // The tray piece keeps the orientation the player sees; only the hint shows the turn.
        if (out.rotatedSlot >= 0) tray[out.rotatedSlot].angle = rememberedAngle;
        return out;
    }
    out.over = out.total == 0 && teachIndex > 3;
    return out;
}

template GameOverResult testGameOver<8>(uint64_t, std::array<TraySlot, 3>&, const Placements<8>&, int, int);
template GameOverResult testGameOver<10>(u128, std::array<TraySlot, 3>&, const Placements<10>&, int, int);

namespace {

template <int N>
GameOverResult onBoard(BoardIds& board, std::array<TraySlot, 3>& tray, const Placements<N>& placements,
                       int spinCount, int teachIndex) {
    typename Bits<N>::Word freeCells = 0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (isFreeForPlacement(board.at(r, c))) freeCells |= Bits<N>::cell(r, c);
    GameOverResult out = testGameOver<N>(freeCells, tray, placements, spinCount, teachIndex);
    // Old hints are cleared before the new ones are written; the other way round, this loop would
    // erase the new hint. A cell in both hints is listed in clearedHints and in hintCells.
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (board.at(r, c) == kCellHint) {
                board.at(r, c) = kCellEmpty;
                out.clearedHints.push_back({r, c});
            }
    for (const CellOffset& k : out.hint) {
        board.at(k.row, k.col) = kCellHint;
        out.hintCells.push_back(k);
    }
    return out;
}

}  // namespace

GameOverResult checkGameOver(BoardIds& board, std::array<TraySlot, 3>& tray, const PlacementTable& placements,
                             int spinCount, int teachIndex) {
    if (placements.boardSize() == 8) return onBoard<8>(board, tray, placements.eight(), spinCount, teachIndex);
    return onBoard<10>(board, tray, placements.ten(), spinCount, teachIndex);
}

GameOverResult checkGameOver(BoardIds& board, std::array<TraySlot, 3>& tray, const ShapeCatalogue& shapes,
                             int spinCount, int teachIndex) {
    return checkGameOver(board, tray, PlacementTable(shapes, board.rows), spinCount, teachIndex);
}

}  // namespace puzzle
