// The shape tables ("ModesRowCol.json", "SpliceRowCol.json") and the splice levels
// ("Splicedata.json"). The first byte chooses the reader; the rest is the file.
#include "FuzzSupport.h"
#include "splice/SpliceLevelPlan.h"
#include "splice/SpliceRound.h"
#include "state/DataLoaders.h"

namespace {

// The shipped splice shapes, which the levels index.
const std::vector<SpliceShapeCells>& spliceShapes() {
    static const std::vector<SpliceShapeCells> table = [] {
        ShapeTable shapes;
        DataLoaders::loadShapes("data/SpliceRowCol.json", shapes, DataLoaders::RowSign::CountedDownward);
        std::vector<SpliceShapeCells> out;
        for (const auto& shape : shapes) {
            SpliceShapeCells cells;
            for (const auto& cell : shape) cells.push_back({cell.row, cell.col});
            out.push_back(std::move(cells));
        }
        return out;
    }();
    return table;
}

// A level as play starts it: the plan, the board, the tips in turn.
void play(const SpliceLevelData& level) {
    const SplicePlan plan = planSpliceLevel(level, spliceShapes());
    SpliceRound round;
    round.start(plan, {1, 2, 3, 4, 5, 6});
    while (round.takeTip()) {
    }
    round.solved();
    round.stars(90, 70, 50);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    fuzzsupport::Choice choice;
    if (!fuzzsupport::choose(data, size, 3, choice)) return 0;
    const std::string& text = choice.text;
    switch (choice.which) {
        case 0: {
            ShapeTable table;
            DataLoaders::parseShapes(text, "fuzz", table, DataLoaders::RowSign::CountedUpward);
            for (auto& shape : table) DataLoaders::centreShape(shape);
            break;
        }
        case 1: {
            ShapeTable table;
            DataLoaders::parseShapes(text, "fuzz", table, DataLoaders::RowSign::CountedDownward);
            for (auto& shape : table) DataLoaders::centreShape(shape);
            break;
        }
        default: {
            std::vector<SpliceLevelData> levels;
            DataLoaders::parseSpliceLevels(text, "fuzz", levels);
            for (const auto& level : levels) play(level);
            break;
        }
    }
    return 0;
}
