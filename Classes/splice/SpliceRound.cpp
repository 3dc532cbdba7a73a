/*
 * Holds the state of one attempt and changes a piece and the board cells under it together, so the
 * two stay in step. start comes first; after it a piece alternates between drop and pickUp.
 */
#include "splice/SpliceRound.h"

#include "splice/SpliceFrame.h"
#include "splice/SpliceStars.h"

void SpliceRound::start(const SplicePlan& plan, const std::vector<int>& colors) {
    board_.build(plan.grid, plan.rows, plan.cols);
    pieces_.clear();
    steps_ = 0;
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        const SplicePiecePlan& src = plan.pieces[i];
        SplicePieceState piece;
        piece.shape = src.shape;
        piece.entry = src.entry;
        piece.colorId = i < colors.size() ? colors[i] : 1;
        piece.cells = src.cells;
        piece.tip = src.tip;
        pieces_.push_back(std::move(piece));
    }
}

SpliceDrop SpliceRound::drop(int i, SplicePoint reference, int originX, int originY, float pitch) {
    // A piece already placed is refused too, with a default result; it must be picked up before it
    // can be dropped again.
    if (!valid(i) || pieces_[i].placed) return {};
    SplicePieceState& piece = pieces_[i];
    const SpliceDrop result = spliceDropTest(board_, piece.cells, reference, originX, originY, pitch);
    if (!result.accepted) return result;
    piece.placeRow = result.row;
    piece.placeCol = result.col;
    piece.placed = true;
    board_.paint(piece.cells, result.row, result.col, piece.colorId);
    ++steps_;
    return result;
}

bool SpliceRound::pickUp(int i) {
    if (!valid(i) || !pieces_[i].placed) return false;
    SplicePieceState& piece = pieces_[i];
    // Clears the cells recorded by drop. The step count is not lowered, so placing, lifting and
    // placing again costs two steps.
    board_.paint(piece.cells, piece.placeRow, piece.placeCol, kSpliceIdOpen);
    piece.placed = false;
    return true;
}

std::optional<int> SpliceRound::takeTip() {
    for (int i = 0; i < pieceCount(); ++i) {
        SplicePieceState& piece = pieces_[i];
        if (piece.placed || piece.tipped || !piece.tip) continue;
        // pickUp leaves this mark set, so a piece is tipped at most once until the next start.
        piece.tipped = true;
        return i;
    }
    return std::nullopt;
}

bool SpliceRound::solved() const {
    for (const auto& piece : pieces_)
        if (!piece.placed) return false;
    return true;
}

int SpliceRound::stars(int p3, int p2, int p1) const {
    return spliceStarNum(steps_, pieceCount(), p3, p2, p1);
}
