#pragma once
// Readers of the game's JSON data files. A missing file logs "json file is not find [%s]", an
// unparsable one (or one whose root is not an array) "get json data err!"; both leave the table
// empty and return false. Bad entries inside a good file are skipped with a log line and the
// rest of the table loads.

#include <string>
#include <vector>

#include "state/RowColData.h"
#include "state/SpliceLevelData.h"

namespace DataLoaders {

enum class RowSign {
    CountedUpward,    // main puzzle: row = -y
    CountedDownward,  // splice mode: row = y
};

bool loadShapes(const std::string& path, ShapeTable& table, RowSign sign);
bool loadSpliceLevels(const std::string& path, std::vector<SpliceLevelData>& levels);

// The same from text already read; `path` only names the source in log lines.
bool parseShapes(const std::string& text, const std::string& path, ShapeTable& table,
                 RowSign sign);
bool parseSpliceLevels(const std::string& text, const std::string& path,
                       std::vector<SpliceLevelData>& levels);

// Fills offsetX/offsetY of every cell from the shape's extent (with 0 included).
void centreShape(ShapeCells& shape);

}  // namespace DataLoaders
