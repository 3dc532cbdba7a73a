/*
 * Takes a JSON snapshot of the running game and writes it to a file. The file writer has the
 * document filled first: scene facts, the node tree by recursion, host calls, settings, then the
 * registered game sections. Nested values draw on the document's allocator, so they are valid only
 * as long as the document. Host calls and settings can come from writers the caller supplies;
 * without them the calls stay an empty array and the settings are read from the database.
 */
#include "engine/debug/StateDump.h"

#include <cxxabi.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/debug/StateReport.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "ui/NodeImage.h"

namespace engine {
namespace {

// Passing the allocator makes RapidJSON copy the characters, so a temporary string is fine here.
// The explicit size keeps embedded zero bytes.
rapidjson::Value str(const std::string& s, rapidjson::Document::AllocatorType& a) {
    return rapidjson::Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

rapidjson::Value pair(float x, float y, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value v(rapidjson::kArrayType);
    v.PushBack(x, a).PushBack(y, a);
    return v;
}

}  // namespace

std::string nodeClassName(const Node* node) {
    if (!node) return {};
    // Dereferencing makes typeid look up the dynamic type, so a subclass reports its own name even
    // through a Node pointer.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // raw mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

// Tries the scene's own name, then the class of its first child, then its own class. An unnamed
// scene whose first child is a game::Menu is shown as "game::Menu".
std::string sceneDisplayName(const Node* scene) {
    if (!scene) return {};
    if (!scene->getName().empty()) return scene->getName();
    if (!scene->getChildren().empty()) return nodeClassName(scene->getChildren().front());
    return nodeClassName(scene);
}

// The node must not be null, since it is dereferenced at once. The call recurses once per child,
// so stack depth follows the depth of the tree.
void writeNodeTree(const Node* node, rapidjson::Value& out, rapidjson::Document::AllocatorType& a) {
    out.SetObject();
    out.AddMember("name", str(node->getName(), a), a);
    out.AddMember("tag", node->getTag(), a);
    out.AddMember("type", str(node->getTypeName(), a), a);
    out.AddMember("class", str(nodeClassName(node), a), a);
    // The position is in world space, while scale and rotation are the node's own values, not
    // combined with those of its parents.
    Vec2 world = node->convertToWorldSpaceAR(Vec2::ZERO);
    out.AddMember("position", pair(world.x, world.y, a), a);
    out.AddMember("size", pair(node->getContentSize().width, node->getContentSize().height, a), a);
    out.AddMember("scale", pair(node->getScaleX(), node->getScaleY(), a), a);
    out.AddMember("rotation", node->getRotation(), a);
    out.AddMember("opacity", static_cast<int>(node->getOpacity()), a);
    out.AddMember("visible", node->isVisible(), a);
    out.AddMember("z", node->getLocalZOrder(), a);

    if (auto* w = dynamic_cast<const ui::Widget*>(node)) {
        std::string shown = w->getShownContent();
        bool isText = dynamic_cast<const ui::Text*>(node) || dynamic_cast<const ui::TextAtlas*>(node);
        // A text widget gets its "text" member even when the string is empty, so an empty label
        // can be told from a node with no text. An image name is written only when there is one.
        if (isText || !shown.empty()) out.AddMember(rapidjson::StringRef(isText ? "text" : "image"), str(shown, a), a);
        out.AddMember("touchEnabled", w->isTouchEnabled(), a);
    } else {
        std::string text = nodeText(node);
        std::string image = nodeImageName(node);
        if (!image.empty()) out.AddMember("image", str(image, a), a);
        if (isTextNode(node)) out.AddMember("text", str(text, a), a);
    }

    rapidjson::Value children(rapidjson::kArrayType);
    for (const Node* child : node->getChildren()) {
        rapidjson::Value c;
        writeNodeTree(child, c, a);
        // PushBack moves the value and leaves c null, so each child needs a fresh one.
        children.PushBack(c, a);
    }
    out.AddMember("children", children, a);
}

void writeSettings(rapidjson::Value& out, rapidjson::Document::AllocatorType& a) {
    out.SetObject();
    // read through a second, read-only connection: every set is committed, so all are visible
    std::string path = UserDefault::getInstance()->getPath();
    sqlite3* db = nullptr;
    if (path.empty() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        // The caller is left with an empty object.
        if (db) sqlite3_close(db);
        return;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key;", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // A JSON member needs a string name, so a row with a NULL key is skipped.
            if (!key) continue;
            rapidjson::Value v;
            // The type is asked for before the value is read, because sqlite3_column_text may
            // convert the column. Stored types survive: the integer 5 is written as 5, the text
            // "5" as a string.
            switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: v.SetInt64(sqlite3_column_int64(st, 1)); break;
            case SQLITE_FLOAT: v.SetDouble(sqlite3_column_double(st, 1)); break;
            case SQLITE_NULL: v.SetNull(); break;
            // Text and blobs both end up here as C strings, so a value is cut at its first zero
            // byte.
            default: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                v = str(text ? text : "", a);
            }
            }
            out.AddMember(str(key, a), v, a);
        }
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare. It must come
    // before the close, which SQLite refuses while a statement is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void buildStateDump(const StateDumpParts& parts, rapidjson::Document& doc) {
    doc.SetObject();
    auto& a = doc.GetAllocator();
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    doc.AddMember("scene", str(sceneDisplayName(scene), a), a);
    doc.AddMember("sceneClass", str(scene ? nodeClassName(scene) : std::string(), a), a);
    doc.AddMember("frame", parts.frame, a);
    doc.AddMember("drawCalls", director->getRenderer().drawCallCount(), a);
    Size vs = director->getVisibleSize();
    Vec2 vo = director->getVisibleOrigin();
    doc.AddMember("visibleSize", pair(vs.width, vs.height, a), a);
    doc.AddMember("visibleOrigin", pair(vo.x, vo.y, a), a);

    rapidjson::Value tree;
    // With no running scene the tree is JSON null and both scene names are empty strings, so the
    // members are present either way.
    if (scene)
        writeNodeTree(scene, tree, a);
    else
        tree.SetNull();
    doc.AddMember("tree", tree, a);

    rapidjson::Value calls(rapidjson::kArrayType);
    if (parts.hostCalls) parts.hostCalls(calls, a);
    doc.AddMember("hostCalls", calls, a);

    rapidjson::Value settings(rapidjson::kObjectType);
    // A supplied writer replaces the database read entirely; the two are not merged.
    if (parts.settings)
        parts.settings(settings, a);
    else
        writeSettings(settings, a);
    doc.AddMember("settings", settings, a);

    rapidjson::Value game;
    writeStateSections(game, a);
    doc.AddMember("game", game, a);
}

bool writeStateDump(const StateDumpParts& parts, const std::string& path) {
    rapidjson::Document doc;
    buildStateDump(parts, doc);
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buf);
    writer.SetIndent(' ', 1);
    // Keeps number pairs such as position and size on one line.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    doc.Accept(writer);
    // Opening with "wb" truncates the file, so it is done only after the whole document has been
    // serialized.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log("state dump: cannot write %s", path.c_str());
        return false;
    }
    bool ok = std::fwrite(buf.GetString(), 1, buf.GetSize(), f) == buf.GetSize();
    // fclose flushes buffered bytes, so a full disk may show up only now. It stands first in the
    // expression so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) log("state dump: cannot write %s", path.c_str());
    return ok;
}

}  // namespace engine
