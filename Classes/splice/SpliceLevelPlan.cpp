/*
 * Turns the raw fields of a level into a plan whose grid and piece list agree with each other. The
 * size is clamped and the grid copied first, then the two text lists are split and matched entry
 * by entry. A bad entry costs only its piece or its tip, and adds a line to the problem list
 * instead of stopping the plan.
 */
#include "splice/SpliceLevelPlan.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "splice/SpliceBoard.h"

namespace {

// Accepts a token only if strtol consumes all of it, so "12a" gives nullopt. errno is cleared
// first because strtol does not reset it on success; the INT range test matters where long is
// wider than int.
std::optional<int> parseInt(const std::string& token) {
    if (token.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token.c_str(), &end, 10);
    if (errno != 0 || end == token.c_str() || *end != '\0' || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Drops spaces and keeps empty entries in the middle, so positions still line up: "3__12" gives
// "3", "", "12". Only one trailing empty entry is removed, and empty text gives an empty list.
std::vector<std::string> splitTokens(const std::string& text, char separator) {
    std::vector<std::string> tokens;
    std::string current;
    for (char ch : text) {
        if (ch == separator) {
            tokens.push_back(current);
            current.clear();
        } else if (ch != ' ') {
            current.push_back(ch);
        }
    }
    tokens.push_back(current);
    // a trailing separator is not an extra entry
    if (!tokens.empty() && tokens.back().empty()) tokens.pop_back();
    return tokens;
}

// "2,1" gives {2, 1}; one number alone, or a part that is not an integer, gives nullopt.
std::optional<SpliceGridPos> parsePosition(const std::string& entry) {
    const auto parts = spliceSplitInts(entry, ',');
    if (parts.size() != 2 || !parts[0] || !parts[1]) return std::nullopt;
    return SpliceGridPos{*parts[0], *parts[1]};
}

}  // namespace

// A bad token stays in its place as nullopt, so later values keep their index.
std::vector<std::optional<int>> spliceSplitInts(const std::string& text, char separator) {
    std::vector<std::optional<int>> values;
    for (const auto& token : splitTokens(text, separator)) values.push_back(parseInt(token));
    return values;
}

SplicePlan planSpliceLevel(const SpliceLevelFields& level, const std::vector<SpliceShapeCells>& shapes) {
    SplicePlan plan;
    constexpr int kMax = SpliceBoard::kMaxSide;
    if (level.width > kMax || level.height > kMax || level.width < 0 || level.height < 0) {
        plan.problems.push_back("splice level is " + std::to_string(level.width) + " x " +
                                std::to_string(level.height) + ", board shows at most 11 x 11");
    }
    plan.cols = std::clamp(level.width, 0, kMax);
    plan.rows = std::clamp(level.height, 0, kMax);
    // Starts as all zeros, so whatever a smaller source grid does not cover stays empty.
    plan.grid.assign(static_cast<std::size_t>(plan.rows),
                     std::vector<int>(static_cast<std::size_t>(plan.cols), 0));
    if (level.grid != nullptr) {
        const SpliceGrid& src = *level.grid;
        for (int r = 0; r < plan.rows && static_cast<std::size_t>(r) < src.size(); ++r) {
            const auto& line = src[static_cast<std::size_t>(r)];
            for (int c = 0; c < plan.cols && static_cast<std::size_t>(c) < line.size(); ++c) {
                plan.grid[r][c] = line[static_cast<std::size_t>(c)];
            }
        }
    }

    const auto modes = spliceSplitInts(level.selectModes, '_');
    const auto tips = splitTokens(level.selectBlockStartXY, '_');
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const int entry = static_cast<int>(i);
        const std::optional<int>& shape = modes[i];
        // The order matters: the value must exist before it is read, and be non-negative before
        // the cast to an index.
        if (!shape || *shape < 0 || static_cast<std::size_t>(*shape) >= shapes.size() ||
            shapes[static_cast<std::size_t>(*shape)].empty()) {
            plan.problems.push_back("splice piece " + std::to_string(entry) + " has no shape (" +
                                    (shape ? std::to_string(*shape) : std::string("not a number")) +
                                    "), skipped");
            continue;
        }
        SplicePiecePlan piece;
        piece.shape = *shape;
        // Keeps the index in the level's list, which differs from the index in plan.pieces once an
        // entry is skipped: "3_x_12" can give entries 0 and 2.
        piece.entry = entry;
        piece.cells = shapes[static_cast<std::size_t>(*shape)];
        if (i < tips.size()) piece.tip = parsePosition(tips[i]);
        if (!piece.tip) {
            plan.problems.push_back("splice piece " + std::to_string(entry) +
                                    " has no solution position, no tip");
        }
        plan.pieces.push_back(std::move(piece));
    }
    return plan;
}

SplicePlan planSpliceLevel(const SpliceLevelData& level, const std::vector<SpliceShapeCells>& shapes) {
    return planSpliceLevel(
        {level.Width_, level.Height_, &level.DataArray_, level.SelectModes_, level.SelectBlockStartXY},
        shapes);
}
