/*
 * Builds node trees and timelines from JSON layout files. loadFile parses and checks a file once
 * and caches it by full path; buildNode then walks the entries, with makeTyped creating the node
 * and buildNode setting the members common to all types. Edge rules are only stored on the nodes
 * while building; they take effect when doLayout or layoutToSize is called, so a caller has to run
 * one of these after createNode and again after the root changes size. Problems are logged, and
 * building goes on with a fallback where there is one.
 */
#include "engine/ui/LayoutLoader.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutTimeline.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "ui/NodeImage.h"

namespace engine {
namespace {

// One parsed file, shared by the cache and by calls still building from it. The document stays
// unchanged after loading, so the same file can be built many times.
struct LayoutFile {
    std::string name;
    rapidjson::Document doc;
    std::shared_ptr<TimelineData> timeline;  // never null once loaded
    bool sheetsLoaded = false;
};

std::map<std::string, std::shared_ptr<LayoutFile>>& cache() {
    static std::map<std::string, std::shared_ptr<LayoutFile>> files;
    return files;
}

// Nested layouts deeper than this are taken for a loop of files including each other.
constexpr int kMaxNesting = 16;

// Returns null after logging the reason. Failures are not cached, so a later call looks for the
// file again.
std::shared_ptr<LayoutFile> loadFile(const std::string& name) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(name);
    if (full.empty()) {
        log("layout file not found [%s]", name.c_str());
        return nullptr;
    }
    // The key is the full path, so two names that lead to the same file share one entry; its name
    // field keeps the name used first.
    if (auto it = cache().find(full); it != cache().end()) return it->second;

    std::string text;
    if (!fu->readFile(full, text)) {
        log("layout file unreadable [%s]", name.c_str());
        return nullptr;
    }
    auto file = std::make_shared<LayoutFile>();
    file->name = name;
    file->doc.Parse(text.c_str(), text.size());
    if (file->doc.HasParseError()) {
        log("layout file [%s] is not JSON: %s at offset %zu", name.c_str(),
            rapidjson::GetParseError_En(file->doc.GetParseError()), file->doc.GetErrorOffset());
        return nullptr;
    }
    const auto& d = file->doc;
    // rapidjson's operator[] must not be used on a missing member, so HasMember has to come first
    // in these tests.
    if (!d.IsObject() || !d.HasMember("format") || !d["format"].IsString() ||
        std::strcmp(d["format"].GetString(), "polyblock-layout") != 0) {
        log("layout file [%s] is not a polyblock-layout", name.c_str());
        return nullptr;
    }
    if (!d.HasMember("root") || !d["root"].IsObject()) {
        log("layout file [%s] has no root node", name.c_str());
        return nullptr;
    }
    std::vector<std::string> warnings;
    if (auto it = d.FindMember("timeline"); it != d.MemberEnd())
        file->timeline = TimelineData::parse(it->value, &warnings);
    else
        file->timeline = std::make_shared<TimelineData>();
    for (const auto& w : warnings) log("layout [%s]: %s", name.c_str(), w.c_str());
    cache()[full] = file;
    return file;
}

// Registers the sprite sheets a file lists. Callers run it before they build nodes or a timeline,
// so that the sheets are in place by then.
void loadSheets(LayoutFile& file) {
    if (file.sheetsLoaded) return;
    // Set before the work is done, so a malformed list is reported once and not at each build.
    file.sheetsLoaded = true;
    auto it = file.doc.FindMember("sheets");
    if (it == file.doc.MemberEnd()) return;
    if (!it->value.IsArray()) {
        log("layout [%s]: \"sheets\" is not an array", file.name.c_str());
        return;
    }
    for (const auto& s : it->value.GetArray())
        if (s.IsString()) addSpriteSheet(s.GetString());
}

// ---- reading members ----

struct Reader {
    const std::string& file;
    const rapidjson::Value& v;
    std::set<std::string> used;

    // Marks the name as known even when it is absent. Members have to be read through here, or
    // reportUnknown will complain about them.
    const rapidjson::Value* get(const char* name) {
        used.insert(name);
        auto it = v.FindMember(name);
        return it == v.MemberEnd() ? nullptr : &it->value;
    }
    void bad(const char* name, const char* what) {
        log("layout [%s] node [%s]: \"%s\" must be %s", file.c_str(), nodeName().c_str(), name, what);
    }
    // Looks the name up directly and not through get, so that logging does not mark it as used.
    std::string nodeName() const {
        auto it = v.FindMember("name");
        return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
    }
    bool str(const char* name, std::string* out) {
        const auto* m = get(name);
        if (!m) return false;
        if (!m->IsString()) {
            bad(name, "a string");
            return false;
        }
        *out = m->GetString();
        return true;
    }
    std::string strOr(const char* name, const std::string& fallback) {
        std::string s;
        return str(name, &s) ? s : fallback;
    }
    bool num(const char* name, float* out) {
        const auto* m = get(name);
        if (!m) return false;
        if (!m->IsNumber()) {
            bad(name, "a number");
            return false;
        }
        *out = m->GetFloat();
        return true;
    }
    // The fallback also stands in for a value of the wrong type, after bad has logged it.
    float numOr(const char* name, float fallback) {
        float f;
        return num(name, &f) ? f : fallback;
    }
    bool integer(const char* name, int* out) {
        const auto* m = get(name);
        if (!m) return false;
        // A number written with a decimal point, such as 3.0, is refused here, because rapidjson
        // stores it as a double.
        if (!m->IsInt()) {
            bad(name, "an integer");
            return false;
        }
        *out = m->GetInt();
        return true;
    }
    bool boolean(const char* name, bool* out) {
        const auto* m = get(name);
        if (!m) return false;
        if (!m->IsBool()) {
            bad(name, "true or false");
            return false;
        }
        *out = m->GetBool();
        return true;
    }
    bool pair(const char* name, float* a, float* b) {
        const auto* m = get(name);
        if (!m) return false;
        if (!m->IsArray() || m->Size() != 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber()) {
            bad(name, "[number, number]");
            return false;
        }
        *a = (*m)[0].GetFloat();
        *b = (*m)[1].GetFloat();
        return true;
    }
    bool color(const char* name, Color3B* out) {
        const auto* m = get(name);
        if (!m) return false;
        if (!m->IsArray() || m->Size() != 3 || !(*m)[0].IsInt() || !(*m)[1].IsInt() || !(*m)[2].IsInt()) {
            bad(name, "[r, g, b]");
            return false;
        }
        // Out-of-range parts are clamped: [300, -5, 128] becomes 255, 0, 128.
        auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        *out = Color3B{c((*m)[0].GetInt()), c((*m)[1].GetInt()), c((*m)[2].GetInt())};
        return true;
    }
    // Must run after the last member is read. Names that start with an underscore are skipped, as
    // in EdgeLayout::parse.
    void reportUnknown() {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const char* n = it->name.GetString();
            if (n[0] != '_' && !used.count(n))
                log("layout [%s] node [%s]: unknown member \"%s\"", file.c_str(), nodeName().c_str(), n);
        }
    }
};

// Declared ahead because the two functions call each other: a ProjectNode entry in makeTyped
// builds the root of another file.
Node* buildNode(const std::string& file, const rapidjson::Value& v, int depth);

// Makes the node of one entry, with its type's own members; the common members follow.
Node* makeTyped(Reader& r, const std::string& type, int depth, Vec2* anchor) {
    *anchor = Vec2(0.5f, 0.5f);
    // The anchor handed back is the type's default: the corner for plain nodes and panels, the
    // middle for the other types unless a nested file decides. buildNode applies it when the entry
    // has no anchor of its own.
    if (type == "Node") {
        *anchor = Vec2::ZERO;
        return Node::create();
    }
    if (type == "Sprite") return createImageSprite(r.strOr("image", ""));
    if (type == "ImageView") {
        auto* iv = ui::ImageView::create();
        std::string image;
        if (r.str("image", &image)) iv->loadTexture(image);
        if (const auto* m = r.get("centerRect")) {
            if (m->IsArray() && m->Size() == 4 && (*m)[0].IsNumber() && (*m)[1].IsNumber() &&
                (*m)[2].IsNumber() && (*m)[3].IsNumber())
                iv->setCenterRectNormalized(Rect((*m)[0].GetFloat(), (*m)[1].GetFloat(), (*m)[2].GetFloat(),
                                                 (*m)[3].GetFloat()));
            else
                r.bad("centerRect", "[x, y, w, h]");
        }
        return iv;
    }
    if (type == "Button") {
        std::string normal = r.strOr("normal", "");
        auto* b = ui::Button::create(normal, r.strOr("pressed", ""), r.strOr("disabled", ""));
        b->setTouchEnabled(true);
        std::string title;
        float fs = r.numOr("titleFontSize", 24);
        // Set before the title text, so that the label is created at this size.
        b->setTitleFontSize(fs);
        Color3B tc;
        if (r.color("titleColor", &tc)) b->setTitleColor(tc);
        if (r.str("title", &title)) b->setTitleText(title);
        bool enabled = true;
        if (r.boolean("enabled", &enabled)) b->setEnabled(enabled);
        b->setZoomScale(r.numOr("zoomOnPress", 0));
        return b;
    }
    if (type == "Text") {
        auto* t = ui::Text::create(r.strOr("text", ""), r.strOr("font", ""), r.numOr("fontSize", 24));
        std::string align;
        if (r.str("hAlign", &align)) {
            if (align == "left")
                t->setTextHorizontalAlignment(ui::Text::HAlign::LEFT);
            else if (align == "right")
                t->setTextHorizontalAlignment(ui::Text::HAlign::RIGHT);
            else if (align == "center")
                t->setTextHorizontalAlignment(ui::Text::HAlign::CENTER);
            else
                r.bad("hAlign", "\"left\", \"center\" or \"right\"");
        }
        return t;
    }
    if (type == "TextAtlas") {
        int w = 0, h = 0;
        r.integer("itemWidth", &w);
        r.integer("itemHeight", &h);
        std::string start = r.strOr("startChar", "0");
        // The check counts bytes, so a character that takes several bytes in UTF-8 is refused as
        // well.
        if (start.size() != 1) {
            r.bad("startChar", "a one-character string");
            start = "0";
        }
        return ui::TextAtlas::create(r.strOr("text", ""), r.strOr("charMap", ""), w, h, start);
    }
    if (type == "LoadingBar") {
        auto* bar = ui::LoadingBar::create(r.strOr("image", ""), r.numOr("percent", 100));
        std::string dir;
        if (r.str("direction", &dir)) {
            if (dir == "right")
                bar->setDirection(ui::LoadingBar::Direction::RIGHT);
            else if (dir != "left")
                r.bad("direction", "\"left\" or \"right\"");
        }
        return bar;
    }
    if (type == "Panel" || type == "Layout") {
        *anchor = Vec2::ZERO;
        auto* p = ui::Layout::create();
        Color3B c;
        if (r.color("backgroundColor", &c)) p->setBackGroundColor(c);
        float o;
        // Clamped before the cast, since converting an out-of-range float to uint8_t is undefined
        // in C++.
        if (r.num("backgroundOpacity", &o)) p->setBackGroundColorOpacity(static_cast<uint8_t>(o < 0 ? 0 : o > 255 ? 255 : o));
        std::string image;
        if (r.str("backgroundImage", &image)) p->setBackGroundImage(image);
        bool clip = false;
        if (r.boolean("clip", &clip)) p->setClippingEnabled(clip);
        return p;
    }
    // Puts the root of another layout file in this place. When that fails, an empty node stands
    // in, so the entry's name, position and other common members still have something to apply to.
    if (type == "ProjectNode") {
        *anchor = Vec2::ZERO;
        std::string nested;
        if (!r.str("file", &nested)) {
            r.bad("file", "the name of a layout file");
            return Node::create();
        }
        // The depth counts nested files, not levels of children. The outermost file has depth 0,
        // so sixteen files can be nested below it and the next one is refused.
        if (depth >= kMaxNesting) {
            log("layout [%s]: nesting too deep at [%s]", r.file.c_str(), nested.c_str());
            return Node::create();
        }
        auto f = loadFile(nested);
        if (!f) return Node::create();
        loadSheets(*f);
        Node* n = buildNode(f->name, f->doc["root"], depth + 1);
        // Keeps the anchor the nested root got from its own file, which buildNode would otherwise
        // replace with the default.
        if (n) *anchor = n->getAnchorPoint();
        return n ? n : Node::create();
    }
    if (type == "Particle") return createParticle(r.strOr("file", ""));
    if (type == "Skeleton") {
        bool loop = true;
        r.boolean("loop", &loop);
        return createSkeleton(r.strOr("skeleton", ""), r.strOr("atlas", ""), r.numOr("skeletonScale", 1),
                              r.strOr("animation", ""), loop);
    }
    log("layout [%s]: unknown node type \"%s\"; made a plain Node", r.file.c_str(), type.c_str());
    *anchor = Vec2::ZERO;
    return Node::create();
}

// Returns null when the entry is not an object or no node could be made; the parent then leaves
// that child out. For a ProjectNode the members set here come after those in the nested file and
// so override them.
Node* buildNode(const std::string& file, const rapidjson::Value& v, int depth) {
    if (!v.IsObject()) {
        log("layout [%s]: a node must be an object", file.c_str());
        return nullptr;
    }
    Reader r{file, v, {}};
    std::string type = r.strOr("type", "Node");
    Vec2 anchor;
    Node* node = makeTyped(r, type, depth, &anchor);
    if (!node) return nullptr;
    bool isProject = type == "ProjectNode";

    std::string name;
    if (r.str("name", &name)) node->setName(name);
    int tag;
    if (r.integer("tag", &tag)) node->setTag(tag);
    float a = 0, b = 0;
    if (r.pair("anchor", &a, &b)) anchor = Vec2(a, b);
    node->setAnchorPoint(anchor);
    // Comes after makeTyped has loaded the images, so a size given in the file has the last word
    // over one taken from an image.
    if (r.pair("size", &a, &b)) node->setContentSize(Size(a, b));
    if (r.pair("position", &a, &b)) node->setPosition(Vec2(a, b));
    if (const auto* s = r.get("scale")) {
        if (s->IsNumber())
            node->setScale(s->GetFloat());
        else if (s->IsArray() && s->Size() == 2 && (*s)[0].IsNumber() && (*s)[1].IsNumber())
            node->setScale((*s)[0].GetFloat(), (*s)[1].GetFloat());
        else
            r.bad("scale", "a number or [sx, sy]");
    }
    float f;
    if (r.num("rotation", &f)) node->setRotation(f);
    // Clamped like the panel opacity, and fractions are cut off: 300 gives 255 and 127.9 gives
    // 127.
    if (r.num("opacity", &f)) node->setOpacity(static_cast<uint8_t>(f < 0 ? 0 : f > 255 ? 255 : f));
    Color3B c;
    if (r.color("color", &c)) node->setColor(c);
    bool flag;
    if (r.boolean("visible", &flag)) node->setVisible(flag);
    int z;
    if (r.integer("z", &z)) node->setLocalZOrder(z);
    if (auto* w = dynamic_cast<ui::Widget*>(node)) {
        if (r.boolean("touchEnabled", &flag)) w->setTouchEnabled(flag);
        if (r.boolean("swallowTouches", &flag)) w->setSwallowTouches(flag);
    } else {
        // Asked for just to mark them as known; on a node that is not a widget they have no effect
        // and are not reported.
        r.get("touchEnabled");
        r.get("swallowTouches");
    }
    if (const auto* l = r.get("layout")) {
        std::vector<std::string> warnings;
        EdgeLayout e = EdgeLayout::parse(*l, &warnings);
        for (const auto& w : warnings) log("layout [%s] node [%s]: %s", file.c_str(), name.c_str(), w.c_str());
        // An empty rule set is not stored, so getEdgeLayout gives null and the layout pass leaves
        // the node where it is. On a ProjectNode, rules given here replace those of the nested
        // root.
        if (!e.empty()) LayoutLoader::setEdgeLayout(node, e);
    }
    if (const auto* children = r.get("children")) {
        if (isProject) {
            log("layout [%s] node [%s]: a ProjectNode takes its children from its file", file.c_str(), name.c_str());
        } else if (!children->IsArray()) {
            r.bad("children", "an array of nodes");
        } else {
            for (const auto& cv : children->GetArray()) {
                // The depth is passed on unchanged, because a child in the same file is not a
                // nested layout.
                Node* child = buildNode(file, cv, depth);
                if (child) node->addChild(child, child->getLocalZOrder());
            }
        }
    }
    // type-specific members were read (and so marked known) in makeTyped
    r.reportUnknown();
    return node;
}

// Applies the stored rules from the top down. A child is sized before its own children are
// visited, since their rules measure against its new size: in a root 800 wide, a panel with
// widthPercent 0.5 becomes 400, and a child of it with the same rule becomes 200, at scale 1.
void layoutChildren(Node* node) {
    for (Node* child : node->getChildren()) {
        // A node without rules is left as it is, but its children are still visited.
        if (const EdgeLayout* e = LayoutLoader::getEdgeLayout(child)) {
            EdgeBox box;
            box.x = child->getPositionX();
            box.y = child->getPositionY();
            box.width = child->getContentSize().width;
            box.height = child->getContentSize().height;
            box.anchorX = child->getAnchorPoint().x;
            box.anchorY = child->getAnchorPoint().y;
            box.scaleX = child->getScaleX();
            box.scaleY = child->getScaleY();
            const Size& ps = node->getContentSize();
            EdgeBox out = applyEdgeLayout(*e, box, ps.width, ps.height);
            // Skipped when nothing changed, because the size setters of Button and ImageView also
            // turn off sizing from the image.
            if (out.width != box.width || out.height != box.height)
                child->setContentSize(Size(out.width, out.height));
            // The box started from the current position, so an axis without a position rule gets
            // its old value back.
            child->setPosition(Vec2(out.x, out.y));
        }
        layoutChildren(child);
    }
}

}  // namespace

// Returns null when the file cannot be loaded or its root cannot be built. The local pointer keeps
// the document alive while the nodes are read from it.
Node* LayoutLoader::createNode(const std::string& name) {
    auto file = loadFile(name);
    if (!file) return nullptr;
    loadSheets(*file);
    return buildNode(file->name, file->doc["root"], 0);
}

// Hands over the timeline data parsed with the file, so timelines made from one cached file start
// from the same data.
LayoutTimeline* LayoutLoader::createTimeline(const std::string& name) {
    auto file = loadFile(name);
    if (!file) return nullptr;
    loadSheets(*file);
    return LayoutTimeline::create(file->timeline);
}

// The size is set first because the children's rules are measured against it. The root's own rules
// are not applied, here or in doLayout.
void LayoutLoader::layoutToSize(Node* root, const Size& size) {
    if (!root) return;
    root->setContentSize(size);
    doLayout(root);
}

void LayoutLoader::doLayout(Node* root) {
    if (root) layoutChildren(root);
}

const EdgeLayout* LayoutLoader::getEdgeLayout(const Node* node) {
    // The user object may be of another class, or there may be none; both give null. The returned
    // pointer is good only while the node keeps this parameter.
    auto* p = node ? dynamic_cast<LayoutParameter*>(node->getUserObject()) : nullptr;
    return p ? &p->layout : nullptr;
}

void LayoutLoader::setEdgeLayout(Node* node, const EdgeLayout& layout) {
    auto* p = new LayoutParameter(layout);
    node->setUserObject(p);
    // Gives up the reference that came with new, which leaves the node as the owner. The parameter
    // takes the user object slot, so whatever the node held there before is replaced.
    p->release();
}

std::string LayoutLoader::getImageName(const Node* node) { return nodeImageName(node); }

// Files still in use stay alive through their shared pointers. The next request reads the file
// from storage again and registers its sheets again, since a fresh entry starts with sheetsLoaded
// false.
void LayoutLoader::purgeCache() { cache().clear(); }

}  // namespace engine
