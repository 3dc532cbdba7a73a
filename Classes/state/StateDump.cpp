/*
 * Writes the game state as one JSON object for the engine's state dump. registerSection() hands
 * write() to the engine, and write() expands the same field tables that declare uiData's fields,
 * so a field added there is dumped without a change here. The toJson overloads pick the JSON form
 * from the C++ type, while pools and data tables appear only as counts.
 */
#include "state/StateDump.h"

#include "engine/debug/StateReport.h"
#include "state/DayCounters.h"
#include "state/uiData.h"

namespace StateDump {
namespace {

using Alloc = rapidjson::Document::AllocatorType;

// The single-value overloads must stay above the container templates: for a plain int element, a
// template finds only the overloads declared before it.
rapidjson::Value toJson(int v, Alloc&) { return rapidjson::Value(v); }
rapidjson::Value toJson(bool v, Alloc&) { return rapidjson::Value(v); }
rapidjson::Value toJson(float v, Alloc&) { return rapidjson::Value(static_cast<double>(v)); }
rapidjson::Value toJson(uint8_t v, Alloc&) { return rapidjson::Value(static_cast<int>(v)); }
// Copied through the allocator, so the dump does not depend on the string's lifetime.
rapidjson::Value toJson(const std::string& v, Alloc& a) {
    return rapidjson::Value(v.c_str(), static_cast<rapidjson::SizeType>(v.size()), a);
}
template <typename T, size_t N>
rapidjson::Value toJson(const std::array<T, N>& v, Alloc& a) {
    rapidjson::Value arr(rapidjson::kArrayType);
    for (const auto& e : v) {
        arr.PushBack(toJson(e, a), a);
    }
    return arr;
}
// Nested vectors recurse through this template: gridData_ becomes an array of row arrays.
template <typename T>
rapidjson::Value toJson(const std::vector<T>& v, Alloc& a) {
    rapidjson::Value arr(rapidjson::kArrayType);
    for (const auto& e : v) {
        arr.PushBack(toJson(e, a), a);
    }
    return arr;
}

template <typename Grid>
int filledCells(const Grid& grid) {
    int n = 0;
    for (const auto& row : grid) {
        for (const auto* cell : row) {
            n += cell != nullptr ? 1 : 0;
        }
    }
    return n;
}

void write(rapidjson::Value& out, Alloc& a) {
    out.SetObject();
#define UIDATA_DUMP(type, name, init) out.AddMember(#name, toJson(uiData::name, a), a);
#define UIDATA_DUMP_ROUND(name, member, init) UIDATA_DUMP(int, name, init)
#define UIDATA_DUMP_ARRAY(type, name, size, init) out.AddMember(#name, toJson(uiData::name, a), a);
    UIDATA_SCALAR_FIELDS(UIDATA_DUMP, UIDATA_DUMP_ROUND)
    UIDATA_ARRAY_FIELDS(UIDATA_DUMP_ARRAY)
#undef UIDATA_DUMP
#undef UIDATA_DUMP_ROUND
#undef UIDATA_DUMP_ARRAY
    out.AddMember("gridData_", toJson(uiData::gridData_, a), a);
    out.AddMember("waitGroupData_", toJson(uiData::waitGroupData_, a), a);
    out.AddMember("userName", toJson(uiData::userName, a), a);
    out.AddMember("moduleMap", static_cast<int>(uiData::moduleMap.size()), a);
    out.AddMember("bgobjmap", filledCells(uiData::bgobjmap), a);
    out.AddMember("mainBgObjmap", filledCells(uiData::mainBgObjmap), a);
    out.AddMember("policyStartTime", policyStartTime, a);
    out.AddMember("todayPlayTimes", todayPlayTimes, a);
    rapidjson::Value tables(rapidjson::kObjectType);
    // getInstance() would build the instance and load its files, so without one the dump leaves
    // tables as an empty object.
    if (uiData::hasInstance()) {
        const uiData* d = uiData::getInstance();
        tables.AddMember("modeShapes", static_cast<int>(d->modeShapes.size()), a);
        tables.AddMember("spliceShapes", static_cast<int>(d->spliceShapes.size()), a);
        tables.AddMember("spliceLevels", static_cast<int>(d->spliceLevels.size()), a);
    }
    // AddMember moves the value out of tables, so the counts must be added first.
    out.AddMember("tables", tables, a);
}

}  // namespace

void registerSection() { engine::registerStateSection("state", write); }

}  // namespace StateDump
