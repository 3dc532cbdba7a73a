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

// The main shapes count rows upward, the splice shapes downward.
template <DataLoaders::RowSign sign>
void readShapes(const std::string& text) {
    ShapeTable table;
    DataLoaders::parseShapes(text, "fuzz", table, sign);
    for (auto& shape : table) DataLoaders::centreShape(shape);
}

void readSpliceLevels(const std::string& text) {
    std::vector<SpliceLevelData> levels;
    DataLoaders::parseSpliceLevels(text, "fuzz", levels);
    for (const auto& level : levels) play(level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzsupport::readWithChosen(data, size,
                                       {readShapes<DataLoaders::RowSign::CountedUpward>,
                                        readShapes<DataLoaders::RowSign::CountedDownward>, readSpliceLevels});
}
