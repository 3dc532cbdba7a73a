/*
 * Reads the shape file from the assets directory fixed at build time and turns each table entry
 * into a Shape.
 */
#pragma once
// The shipped shape catalogue ("data/ModesRowCol.json") in rule form.

#include <fstream>
#include <sstream>

#include "puzzle/BoardModel.h"
#include "state/DataLoaders.h"

namespace puzzle::testing {

inline ShapeCatalogue shippedShapes() {
    const std::string path = std::string(POLYBLOCK_ASSETS_DIR) + "/data/ModesRowCol.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ShapeTable table;
    DataLoaders::parseShapes(text.str(), path, table, DataLoaders::RowSign::CountedUpward);
    ShapeCatalogue out;
    // Table order is kept, so an index means the same shape in the table and in the catalogue.
    for (const auto& cells : table) {
        Shape s;
        for (const RowColData& c : cells) s.push({c.row, c.col});
        out.push_back(s);
    }
    return out;
}

}  // namespace puzzle::testing
