/*
 * Chooses a placement by enumerating legal moves on a bitboard copy of the round, where cell (row,
 * col) is bit row * N + col. Each choose switches on the board size to code compiled for 8, or for
 * 10 with any other size, so masks and shifts have a fixed N. Two bots walk the moves through
 * forEachMove: one draws from the list, the other scores each move with Search::apply. The
 * look-ahead bot chains several placements with apply and ranks the resulting boards by evaluate.
 */
#include "Bots.h"

#include <algorithm>
#include <array>
#include <vector>

#include "puzzle/LineRules.h"

namespace sim {

namespace {

using namespace puzzle;

// The round's board as the search sees it: one word of filled cells (a piece may cover only
// empty ones; hint cells are empty for both).
template <int N>
struct Search {
    using B = Bits<N>;
    using Word = typename B::Word;

    static Word filled(const Round& round) { return round.takenBits<N>(); }

    // Cells after placing `mask` and clearing the lines it completed; the points it scores.
    static Word apply(Word board, Word mask, int cells, int& points) {
        board |= mask;
        Word clear = 0;
        int lines = 0;
        // Rows and columns are both tested before anything is cleared, so a cell at a crossing can
        // complete two lines at once. Lines the piece doesn't touch are left out of the count.
        for (int i = 0; i < N; ++i) {
            const Word row = kLines<N>.rows[i], col = kLines<N>.cols[i];
            if ((mask & row) && (board & row) == row) {
                clear |= row;
                ++lines;
            }
            if ((mask & col) && (board & col) == col) {
                clear |= col;
                ++lines;
            }
        }
        points = placementScore(cells, lines);
        return board & ~clear;
    }

    static constexpr Word walls(bool rows, bool first) {
        return rows ? (first ? B::row(0) : B::row(N - 1)) : (first ? B::col(0) : B::col(N - 1));
    }

    // Anchors of a full h x w rectangle of empty cells.
    static Word rectAnchors(Word empty, int h, int w) {
        // Limiting the anchors first keeps the rectangle on the board and stops the shifted tests
        // from wrapping into the next row. For a 1 x 5 bar on a board 8 wide, the last anchor
        // column is 8 - 5 = 3.
        Word ok = B::rect(0, N - h, 0, N - w) & empty;
        for (int dr = 0; dr < h; ++dr)
            for (int dc = 0; dc < w; ++dc) ok &= B::toAnchor(empty, dr * N + dc);
        return ok;
    }

    // Higher is better: many empty cells, few isolated holes, smooth edges, and room for the
    // shapes that are hardest to place (the 3 x 3 square and the bars of five, each way).
    static int evaluate(Word board) {
        const Word empty = B::all() & ~board;
        // Each of these four words holds, at a cell's own bit, whether its neighbour on that side
        // is filled, with the border counted as filled. The sideways shifts carry bits across row
        // ends, so the edge column is masked off before the wall is put in.
        const Word up = (board << N) | walls(true, true);
        const Word down = (board >> N) | walls(true, false);
        const Word left = ((board << 1) & ~walls(false, true)) | walls(false, true);
        const Word right = ((board >> 1) & ~walls(false, false)) | walls(false, false);
        const int holes = popcount(empty & up & down & left & right);
        // filled/empty boundaries inside the board
        const Word horiz = (board ^ (board >> 1)) & ~walls(false, false);
        const Word vert = (board ^ (board >> N)) & ~walls(true, false);
        const int edges = popcount(horiz) + popcount(vert);
        int room = 0;
        if (!rectAnchors(empty, 3, 3)) room -= 150;
        if (!rectAnchors(empty, 1, 5)) room -= 80;
        if (!rectAnchors(empty, 5, 1)) room -= 80;
        // On an 8 x 8 board, a single filled cell in the middle has four edges and gives 630 - 12
        // = 618; in a corner it has two and gives 624, so pieces are drawn to the border.
        return 10 * popcount(empty) - 30 * holes - 3 * edges + room;
    }
};

template <int N>
const ShapeBits<N>* shapeAt(const Round& round, int slot, int angle) {
    const TrayPiece& t = round.data().tray[slot];
    if (!t.present) return nullptr;
    return round.placements().of<N>().get(t.piece.shape, angle);
}

// The angles the player may place a slot at: its own, or any while spin mode is on.
int angleCount(const Round& round) {
    return round.data().spinMode ? 4 : 1;
}
int angleAt(const Round& round, int slot, int k) {
    return round.data().spinMode ? angleOf(k) : round.data().tray[slot].angle;
}

template <int N, typename F>
void forEachMove(const Round& round, typename Bits<N>::Word board, F&& f) {
    for (int slot = 0; slot < 3; ++slot) {
        for (int k = 0; k < angleCount(round); ++k) {
            const int angle = angleAt(round, slot, k);
            const ShapeBits<N>* s = shapeAt<N>(round, slot, angle);
            if (!s) continue;
            // The extra mask demands that the anchor cell itself is empty, whether or not the
            // shape covers it.
            forEachBit(s->freeAnchors(board) & ~board, [&](int a) {
                f(Move{slot, angle, a / N, a % N}, *s, a);
            });
        }
    }
}

class RandomBot final : public Bot {
public:
    const char* name() const override { return "random"; }
    std::optional<Move> choose(const Round& round, std::mt19937& rng) override {
        return round.data().size == 8 ? pick<8>(round, rng) : pick<10>(round, rng);
    }

private:
    template <int N>
    std::optional<Move> pick(const Round& round, std::mt19937& rng) {
        moves_.clear();
        forEachMove<N>(round, Search<N>::filled(round),
                       [&](Move m, const ShapeBits<N>&, int) { moves_.push_back(m); });
        // Must come before the draw, since size() - 1 wraps round on an empty list. Each listed
        // move has the same chance, so a piece with more free anchors is played more often.
        if (moves_.empty()) return std::nullopt;
        return moves_[std::uniform_int_distribution<size_t>(0, moves_.size() - 1)(rng)];
    }
    std::vector<Move> moves_;
};

class GreedyBot final : public Bot {
public:
    const char* name() const override { return "greedy"; }
    std::optional<Move> choose(const Round& round, std::mt19937&) override {
        return round.data().size == 8 ? pick<8>(round) : pick<10>(round);
    }

private:
    template <int N>
    std::optional<Move> pick(const Round& round) {
        using S = Search<N>;
        const auto board = S::filled(round);
        std::optional<Move> best;
        // Starting below zero lets a placement worth 0 points still be taken; the strict
        // comparison keeps the first of equal moves.
        int bestPoints = -1;
        forEachMove<N>(round, board, [&](Move m, const ShapeBits<N>& s, int a) {
            int points = 0;
            S::apply(board, s.mask[a], s.count, points);
            if (points > bestPoints) {
                bestPoints = points;
                best = m;
            }
        });
        return best;
    }
};

// Tries every order of the tray's pieces; for each, keeps the best few boards after each piece
// (by points so far plus the board's evaluation) and follows them with the next piece.
class LookAheadBot final : public Bot {
public:
    const char* name() const override { return "lookahead"; }
    std::optional<Move> choose(const Round& round, std::mt19937&) override {
        return round.data().size == 8 ? pick<8>(round) : pick<10>(round);
    }

private:
    static constexpr int kBeam = 12;
    // evaluate gives at most 10 per empty cell, 1000 on a 10 x 10 board, so leaving a piece
    // unplaced outweighs any difference in board quality.
    static constexpr int kUnplacedPenalty = 100000;

    // One board state in the search. first is the opening move of the sequence that led here, as
    // that is all choose returns; later moves are planned anew on the next call.
    template <int N>
    struct Node {
        typename Bits<N>::Word board = 0;
        int points = 0;
        int value = 0;
        Move first;
    };

    template <int N>
    std::optional<Move> pick(const Round& round) {
        using S = Search<N>;
        std::array<int, 3> order{};
        int present = 0;
        for (int i = 0; i < 3; ++i)
            if (round.data().tray[i].present) order[present++] = i;
        if (present == 0) return std::nullopt;

        std::optional<Move> best;
        int bestValue = 0;
        // next_permutation reaches all orders only when it starts from the ascending one.
        std::sort(order.begin(), order.begin() + present);
        do {
            std::vector<Node<N>> beam{Node<N>{S::filled(round), 0, 0, Move{}}};
            int placed = 0;
            for (int depth = 0; depth < present; ++depth) {
                const int slot = order[depth];
                std::vector<Node<N>> next;
                for (const Node<N>& node : beam) {
                    // only the first placement can use spin mode: it ends with that placement
                    const int angles = depth == 0 ? angleCount(round) : 1;
                    for (int k = 0; k < angles; ++k) {
                        const int angle =
                            depth == 0 ? angleAt(round, slot, k) : round.data().tray[slot].angle;
                        const ShapeBits<N>* s = shapeAt<N>(round, slot, angle);
                        if (!s) continue;
                        forEachBit(s->freeAnchors(node.board) & ~node.board, [&](int a) {
                            Node<N> child;
                            int points = 0;
                            child.board = S::apply(node.board, s->mask[a], s->count, points);
                            child.points = node.points + points;
                            // Points add up over the sequence, but the evaluation counts for the
                            // current board alone and is not carried on to the next depth.
                            child.value = child.points + S::evaluate(child.board);
                            child.first = depth == 0 ? Move{slot, angle, a / N, a % N} : node.first;
                            next.push_back(child);
                        });
                    }
                }
                // Leaves beam at the last depth that worked, so the steps below still have a
                // partial sequence to judge.
                if (next.empty()) break;
                ++placed;
                const size_t keep = std::min<size_t>(kBeam, next.size());
                // The descending order also puts the best node in front, which the comparison
                // between orders relies on.
                std::partial_sort(next.begin(), next.begin() + static_cast<long>(keep), next.end(),
                                  [](const Node<N>& a, const Node<N>& b) { return a.value > b.value; });
                next.resize(keep);
                beam = std::move(next);
            }
            // In a do-while, continue jumps to the condition, so the next order is still tried.
            if (placed == 0) continue;
            const int value = beam.front().value - (present - placed) * kUnplacedPenalty;
            if (!best || value > bestValue) {
                best = beam.front().first;
                bestValue = value;
            }
        } while (std::next_permutation(order.begin(), order.begin() + present));
        return best;
    }
};

}  // namespace

std::unique_ptr<Bot> makeBot(const std::string& name) {
    if (name == "random") return std::make_unique<RandomBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "lookahead") return std::make_unique<LookAheadBot>();
    return nullptr;
}

}  // namespace sim
