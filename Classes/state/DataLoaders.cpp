/*
 * Turns JSON text into the shape table and the splice level list. The load functions read a file
 * and hand its text to the parse functions, which check the root array and then read it element by
 * element. A bad element is logged and stays in the table as an empty or partly filled entry, so
 * the position of every other entry still matches its place in the file. Output tables are cleared
 * before anything can fail, so a failed load never leaves old data behind.
 */
#include "state/DataLoaders.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "state/EngineGlue.h"

namespace DataLoaders {
namespace {

constexpr int kMaxShapeCells = 9;
constexpr int kMaxFigureSide = 11;

bool readDocument(const std::string& text, rapidjson::Document& doc) {
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        glue::log("get json data err!");
        return false;
    }
    return true;
}

bool readFileText(const std::string& path, std::string& text) {
    if (!glue::fileExists(path)) {
        glue::log("json file is not find [%s]", path.c_str());
        return false;
    }
    // The file can exist and still fail to read; both cases log the same line.
    if (!glue::readFile(path, text)) {
        glue::log("json file is not find [%s]", path.c_str());
        return false;
    }
    return true;
}

// One element [e0, n, x0, y0, ...]; false (and a log line) when it cannot be a shape.
bool readShape(const rapidjson::Value& e, int id, const std::string& path, RowSign sign,
               ShapeCells& shape) {
    if (!e.IsArray() || e.Size() < 2 || !e[1].IsInt()) {
        glue::log("shape %d in [%s] has no cell count, left empty", id, path.c_str());
        return false;
    }
    const int n = e[1].GetInt();
    // A count below 1 is accepted as an empty shape, without a log line.
    if (n < 1) {
        return true;
    }
    if (n > kMaxShapeCells) {
        glue::log("shape %d in [%s] has %d cells (at most %d), left empty", id, path.c_str(), n,
                  kMaxShapeCells);
        return false;
    }
    // Each cell takes two numbers after the two leading ones, so 3 cells need at least 8 elements;
    // further ones are ignored. This check must come before the loop, which indexes without
    // testing the size.
    if (e.Size() < static_cast<rapidjson::SizeType>(2 + 2 * n)) {
        glue::log("shape %d in [%s] lists %d cells but holds %u numbers, left empty", id,
                  path.c_str(), n, e.Size() - 2);
        return false;
    }
    shape.resize(n);
    for (int j = 0; j < n; ++j) {
        const auto& x = e[2 + 2 * j];
        const auto& y = e[3 + 2 * j];
        if (!x.IsInt() || !y.IsInt()) {
            glue::log("shape %d in [%s] has a cell that is not a number pair, left empty", id,
                      path.c_str());
            // Cells before the bad one are already stored, so clearing keeps a half-read shape out
            // of the table.
            shape.clear();
            return false;
        }
        shape[j].col = x.GetInt();
        shape[j].row = sign == RowSign::CountedUpward ? -y.GetInt() : y.GetInt();
    }
    // Must follow the loop, because offsetY is derived from rows that already have their sign
    // applied.
    centreShape(shape);
    return true;
}

// A missing key is a silent 0, while a value of another type is logged first. IsInt also rejects
// 3.0 and numbers beyond 32 bits.
int readInt(const rapidjson::Value& level, const char* key, int index, const std::string& path) {
    auto it = level.FindMember(key);
    if (it == level.MemberEnd()) {
        return 0;
    }
    if (!it->value.IsInt()) {
        glue::log("level %d in [%s]: \"%s\" is not an integer, read as 0", index, path.c_str(),
                  key);
        return 0;
    }
    return it->value.GetInt();
}

std::string readString(const rapidjson::Value& level, const char* key, int index,
                       const std::string& path) {
    auto it = level.FindMember(key);
    if (it == level.MemberEnd() || !it->value.IsString()) {
        glue::log("level %d in [%s]: string \"%s\" is missing, read as empty", index,
                  path.c_str(), key);
        return {};
    }
    // Passing the length keeps any zero bytes inside the string.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

void readLevel(const rapidjson::Value& v, int index, const std::string& path,
               SpliceLevelData& level) {
    if (!v.IsObject()) {
        glue::log("level %d in [%s] is not an object, left empty", index, path.c_str());
        return;
    }
    level.Width_ = readInt(v, "Width_", index, path);
    level.Height_ = readInt(v, "Height_", index, path);
    level.FillNumber = readInt(v, "FillNumber", index, path);
    level.Name_ = readString(v, "Name_", index, path);
    level.SelectModes_ = readString(v, "SelectModes_", index, path);
    level.AllModes_ = readString(v, "AllModes_", index, path);
    level.blockStartXY = readString(v, "blockStartXY", index, path);
    level.SelectBlockStartXY = readString(v, "SelectBlockStartXY", index, path);
    level.DataString = readString(v, "DataString", index, path);
    auto fill = v.FindMember("IsFillBox");
    // Only a JSON true sets the flag; 1 or "true" reads as false.
    level.IsFillBox = fill != v.MemberEnd() && fill->value.IsTrue();

    // Checked before the figure is allocated, since a negative side would become a huge vector
    // size. One bad side empties both: 12 x 5 becomes 0 x 0, while the text fields stay as read.
    if (level.Width_ < 0 || level.Height_ < 0 || level.Width_ > kMaxFigureSide ||
        level.Height_ > kMaxFigureSide) {
        glue::log("level %d in [%s]: figure %d x %d is outside 0..%d, left empty", index,
                  path.c_str(), level.Width_, level.Height_, kMaxFigureSide);
        level.Width_ = 0;
        level.Height_ = 0;
    }
    // Starts the whole figure at 0, so short, missing or unreadable columns simply leave zeros.
    level.DataArray_.assign(level.Height_, std::vector<int32_t>(level.Width_, 0));
    auto data = v.FindMember("DataArray_");
    if (data == v.MemberEnd()) {
        return;
    }
    if (!data->value.IsArray()) {
        glue::log("level %d in [%s]: \"DataArray_\" is not an array, figure left empty", index,
                  path.c_str());
        return;
    }
    // Limits the log to one line per level for bad columns and cells together.
    bool reported = false;
    const auto& columns = data->value;
    // Columns beyond Width_ are ignored, as are rows beyond Height_ below.
    const int colCount = std::min<int>(columns.Size(), level.Width_);
    for (int x = 0; x < colCount; ++x) {
        const auto& column = columns[x];
        if (!column.IsArray()) {
            if (!reported) {
                glue::log("level %d in [%s]: column %d of \"DataArray_\" is not an array", index,
                          path.c_str(), x);
                reported = true;
            }
            continue;
        }
        const int rowCount = std::min<int>(column.Size(), level.Height_);
        for (int y = 0; y < rowCount; ++y) {
            if (column[y].IsInt()) {
                // The file stores the figure by column and the level by row, so the indices swap:
                // columns[2][5] lands in DataArray_[5][2].
                level.DataArray_[y][x] = column[y].GetInt();
            } else if (!reported) {
                glue::log("level %d in [%s]: a cell of \"DataArray_\" is not an integer, read as 0",
                          index, path.c_str());
                reported = true;
            }
        }
    }
}

}  // namespace

// The extents start at 0, so cell 0 counts even when the shape does not use it: columns 1 to 2
// give offsetX = -(0 + 2) / 2 = -1, not -1.5. Every cell gets the same pair, and only the column
// offset is negated.
void centreShape(ShapeCells& shape) {
    int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
    for (const auto& c : shape) {
        minCol = std::min(minCol, c.col);
        maxCol = std::max(maxCol, c.col);
        minRow = std::min(minRow, c.row);
        maxRow = std::max(maxRow, c.row);
    }
    const float offsetX = -static_cast<float>(minCol + maxCol) / 2.0f;
    const float offsetY = static_cast<float>(minRow + maxRow) / 2.0f;
    for (auto& c : shape) {
        c.offsetX = offsetX;
        c.offsetY = offsetY;
    }
}

bool parseShapes(const std::string& text, const std::string& path, ShapeTable& table,
                 RowSign sign) {
    table.clear();
    rapidjson::Document doc;
    if (!readDocument(text, doc)) {
        return false;
    }
    const int count = static_cast<int>(doc.Size());
    if (count <= 1) {
        return true;
    }
    table.resize(count - 1);
    // Element 0 of the root is not a shape, so shape id 0 comes from element 1. The result of
    // readShape is ignored on purpose: a bad shape stays empty and later ids do not shift.
    for (int k = 1; k < count; ++k) {
        readShape(doc[k], k - 1, path, sign, table[k - 1]);
    }
    return true;
}

bool parseSpliceLevels(const std::string& text, const std::string& path,
                       std::vector<SpliceLevelData>& levels) {
    levels.clear();
    rapidjson::Document doc;
    if (!readDocument(text, doc)) {
        return false;
    }
    levels.resize(doc.Size());
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        readLevel(doc[i], static_cast<int>(i), path, levels[i]);
    }
    return true;
}

bool loadShapes(const std::string& path, ShapeTable& table, RowSign sign) {
    table.clear();
    std::string text;
    if (!readFileText(path, text)) {
        return false;
    }
    return parseShapes(text, path, table, sign);
}

bool loadSpliceLevels(const std::string& path, std::vector<SpliceLevelData>& levels) {
    levels.clear();
    std::string text;
    if (!readFileText(path, text)) {
        return false;
    }
    return parseSpliceLevels(text, path, levels);
}

}  // namespace DataLoaders
