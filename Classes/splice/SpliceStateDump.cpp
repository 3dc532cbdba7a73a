/*
 * Writes the state of a splice game into a JSON value: general fields first, then the board ids
 * row by row, then one object for each piece. It only reads the round, and all nested values use
 * the allocator passed in, which has to be the one of the document that will own the output.
 */
#include "splice/SpliceStateDump.h"

void writeSpliceState(const SpliceDumpInput& in, rapidjson::Value& out,
                      rapidjson::Document::AllocatorType& alloc) {
    // Replaces whatever the value held before.
    out.SetObject();
    out.AddMember("level", in.level, alloc);
    out.AddMember("levelNumber", in.level + 1, alloc);
    out.AddMember("finished", in.finished, alloc);
    out.AddMember("stars", in.stars, alloc);
    out.AddMember("tips", in.tips, alloc);
    // Without a round the object ends here, so a reader must expect steps, board and pieces to be
    // absent.
    if (in.round == nullptr) return;
    const SpliceRound& round = *in.round;
    out.AddMember("steps", round.steps(), alloc);
    out.AddMember("pieceCount", round.pieceCount(), alloc);

    const SpliceBoard& board = round.board();
    out.AddMember("rows", board.rows(), alloc);
    out.AddMember("cols", board.cols(), alloc);
    rapidjson::Value ids(rapidjson::kArrayType);
    for (int r = 0; r < board.rows(); ++r) {
        rapidjson::Value line(rapidjson::kArrayType);
        for (int c = 0; c < board.cols(); ++c) line.PushBack(board.id(r, c), alloc);
        // rapidjson moves the value in and leaves line null, so each row builds a new one.
        ids.PushBack(line, alloc);
    }
    out.AddMember("board", ids, alloc);

    rapidjson::Value pieces(rapidjson::kArrayType);
    for (int i = 0; i < round.pieceCount(); ++i) {
        const SplicePieceState& p = round.pieces()[static_cast<std::size_t>(i)];
        rapidjson::Value piece(rapidjson::kObjectType);
        piece.AddMember("shape", p.shape, alloc);
        piece.AddMember("entry", p.entry, alloc);
        piece.AddMember("color", p.colorId, alloc);
        // The positions list may be shorter than the piece list; such pieces get no position
        // member.
        if (static_cast<std::size_t>(i) < in.positions.size()) {
            rapidjson::Value pos(rapidjson::kArrayType);
            pos.PushBack(in.positions[static_cast<std::size_t>(i)].x, alloc);
            pos.PushBack(in.positions[static_cast<std::size_t>(i)].y, alloc);
            piece.AddMember("position", pos, alloc);
        }
        piece.AddMember("placed", p.placed, alloc);
        // Written only while placed, since pickUp leaves the old row and column in the piece.
        if (p.placed) {
            piece.AddMember("row", p.placeRow, alloc);
            piece.AddMember("col", p.placeCol, alloc);
        }
        piece.AddMember("tipped", p.tipped, alloc);
        if (p.tip) {
            rapidjson::Value tip(rapidjson::kArrayType);
            tip.PushBack(p.tip->x, alloc);
            tip.PushBack(p.tip->y, alloc);
            piece.AddMember("solution", tip, alloc);
        }
        pieces.PushBack(piece, alloc);
    }
    out.AddMember("pieces", pieces, alloc);
}
