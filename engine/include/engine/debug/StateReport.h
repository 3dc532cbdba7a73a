#pragma once
// Named sections of the headless state dump (--state OUT.json). Each subsystem of the game
// registers a writer once; the desktop program calls every writer when it writes the dump and
// places each section under "game" -> name.

#include <functional>
#include <string>

#include <rapidjson/document.h>

namespace engine {

using StateSectionWriter =
    std::function<void(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc)>;

// Registering the same name again replaces the earlier writer.
void registerStateSection(const std::string& name, StateSectionWriter writer);
void unregisterStateSection(const std::string& name);

// Fills `out` (made an object) with one member per registered section, in name order.
void writeStateSections(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc);

}  // namespace engine
