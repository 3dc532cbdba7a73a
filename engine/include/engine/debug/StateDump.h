#pragma once
// The headless state dump (--state OUT.json): the running scene, the frame number, the node
// tree, the host calls made, the settings store and the game's registered sections.
//
//   {"scene": "LayerHome", "sceneClass": "engine::Scene", "frame": 120,
//    "tree": {node}, "hostCalls": [...], "settings": {"key": value, ...}, "game": {...}}
//
// A node: {"name", "tag", "type", "class", "position": [x, y] (world position of the anchor
// point), "size": [w, h], "scale": [sx, sy], "rotation", "opacity", "visible", "z",
// "image" (what a sprite or image widget shows) or "text" (what a label shows),
// "touchEnabled" (widgets), "children": [...]}.

#include <functional>
#include <string>

#include <rapidjson/document.h>

namespace engine {

class Node;

using JsonWriter = std::function<void(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc)>;

struct StateDumpParts {
    unsigned frame = 0;
    JsonWriter hostCalls;  // fills an array; none gives []
    JsonWriter settings;   // fills an object; none reads the settings store
};

// One node and its subtree.
void writeNodeTree(const Node* node, rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc);
// The name the dump gives a scene: its own name, else the class of its first child (its
// layer), else its class.
std::string sceneDisplayName(const Node* scene);
// The settings store as an object of key -> value.
void writeSettings(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc);

// The whole dump of the running scene.
void buildStateDump(const StateDumpParts& parts, rapidjson::Document& doc);
// Writes it (pretty-printed) to `path`; false with a log line when it cannot be written.
bool writeStateDump(const StateDumpParts& parts, const std::string& path);

// The demangled class name of a node's dynamic type ("LayerMain", "engine::Sprite").
std::string nodeClassName(const Node* node);

}  // namespace engine
