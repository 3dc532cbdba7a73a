/*
 * Keeps a table of named writers through which other code adds its own sections to the state dump,
 * in name order.
 */
#include "engine/debug/StateReport.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, StateSectionWriter>& sections() {
    static std::map<std::string, StateSectionWriter> table;
    return table;
}
}  // namespace

void registerStateSection(const std::string& name, StateSectionWriter writer) {
    // Registering a name again replaces its writer.
    sections()[name] = std::move(writer);
}

void unregisterStateSection(const std::string& name) { sections().erase(name); }

void writeStateSections(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) {
    out.SetObject();
    for (const auto& [name, writer] : sections()) {
        rapidjson::Value section(rapidjson::kObjectType);
        // The loop holds an iterator into the table, so a writer must not unregister its own
        // section.
        writer(section, alloc);
        out.AddMember(rapidjson::Value(name.c_str(), alloc), section, alloc);
    }
}

}  // namespace engine
