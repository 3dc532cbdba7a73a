/*
 * Parses a scripted round and hands out its steps one at a time. Loading appends steps and rewinds
 * to the start; nextVideoStep and videoDealHeld both empty the script once its index reaches the
 * end.
 */
#include "puzzle/features/VideoScript.h"

#include <rapidjson/document.h>

#include "state/EngineGlue.h"

namespace features {

int VideoStep::cellAt(int row, int col, int cols) const {
    const int k = row * cols + col;
    // The column test stops a read from wrapping: column 10 of row 0 on a ten-column board would
    // give k = 10, the first cell of row 1.
    if (row < 0 || col < 0 || col >= cols || k >= static_cast<int>(cells.size())) return 0;
    return cells[k];
}

bool loadVideoScript(VideoScript& script, const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        if (!json.empty()) glue::log("get json data err!");
        return false;
    }
    // Steps are gathered apart, so a file without a usable step leaves the script as it was.
    std::vector<VideoStep> loaded;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) {
            glue::log("video-mode.json: a step that is not an object is skipped");
            continue;
        }
        VideoStep step;
        auto id = e.FindMember("modeId");
        if (id != e.MemberEnd() && id->value.IsInt()) step.shapeIndex = id->value.GetInt();
        auto map = e.FindMember("map");
        if (map != e.MemberEnd() && map->value.IsArray()) {
            for (const auto& v : map->value.GetArray()) {
                if (static_cast<int>(step.cells.size()) >= kMaxVideoCells) break;
                const int value = v.IsInt() ? v.GetInt() : 0;
                // Keeps the low byte as a signed value: 257 becomes 1 and 200 becomes -56.
                step.cells.push_back(static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF)));
            }
        }
        loaded.push_back(std::move(step));
    }
    if (loaded.empty()) return false;
    for (auto& s : loaded) script.steps.push_back(std::move(s));
    script.stepIndex = 0;
    script.on = true;
    return true;
}

const VideoStep* nextVideoStep(VideoScript& script) {
    if (script.stepIndex >= static_cast<int>(script.steps.size())) {
        endVideoScript(script);
        return nullptr;
    }
    if (!script.on) return nullptr;
    // The pointer refers into `steps`, so it is valid until the script is loaded again or ended.
    return &script.steps[script.stepIndex++];
}

bool videoDealHeld(VideoScript& script) {
    if (script.stepIndex >= static_cast<int>(script.steps.size())) {
        endVideoScript(script);
        return false;
    }
    return script.on;
}

void endVideoScript(VideoScript& script) {
    script.on = false;
    script.steps.clear();
    script.stepIndex = 0;
}

}  // namespace features
