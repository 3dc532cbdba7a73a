// An ordered JSON value for building layout files (keys keep insertion order, so the output
// is stable and reads in the order a person would write it), written by RapidJSON.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lay {

// Composes layout files in memory and turns them into text. J is one JSON value, with kind_
// telling which of its members counts; N wraps an object J and offers chained setters, and the
// helpers below it give common nodes their usual keys. layoutFile puts a finished root under the
// file header, and J::dump writes the result by walking the values recursively. Children are held
// by value, so adding a node stores a copy and later edits to the original do not show in the
// tree.
class J {
public:
    enum Kind { Null, Bool, Num, Str, Arr, Obj };
    J() = default;
    J(bool b) : kind_(Bool), b_(b) {}
    J(int v) : kind_(Num), n_(v) {}
    J(double v) : kind_(Num), n_(v) {}
    // Needed beside the std::string form: without it a literal would turn into a bool, as a
    // pointer's built-in conversion beats a class conversion.
    J(const char* s) : kind_(Str), s_(s) {}
    J(std::string s) : kind_(Str), s_(std::move(s)) {}
    static J arr(std::vector<J> v = {}) {
        J j;
        j.kind_ = Arr;
        j.items_ = std::move(v);
        return j;
    }
    static J obj() {
        J j;
        j.kind_ = Obj;
        return j;
    }
    // Makes the value an object and keeps keys unique: a known key gets the new value in its old
    // place, a new one goes to the end. So button(name, img, 0, 0).at(86, 70) still has one
    // position.
    J& set(const std::string& k, J v) {
        kind_ = Obj;
        for (auto& kv : fields_)
            if (kv.first == k) {
                kv.second = std::move(v);
                return *this;
            }
        fields_.push_back({k, std::move(v)});
        return *this;
    }
    J& push(J v) {
        kind_ = Arr;
        items_.push_back(std::move(v));
        return *this;
    }
    // Null if the key is absent. The pointer goes into fields_, so adding a key afterwards may
    // leave it dangling.
    const J* get(const std::string& k) const {
        for (auto& kv : fields_)
            if (kv.first == k) return &kv.second;
        return nullptr;
    }
    std::vector<std::pair<std::string, J>>& fields() { return fields_; }
    std::vector<J>& items() { return items_; }
    Kind kind() const { return kind_; }

    // The file text, through RapidJSON's writer: two-space indents, short arrays on one line.
    std::string dump() const {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
        write(writer);
        return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
    }

private:
    template <typename Writer>
    void write(Writer& w) const {
        switch (kind_) {
            case Null:
                w.Null();
                break;
            case Bool:
                w.Bool(b_);
                break;
            case Num:
                // Whole numbers are written without a decimal point, 640.0 as 640; the 1e9 limit
                // keeps the cast within int.
                if (n_ == std::floor(n_) && std::fabs(n_) < 1e9) {
                    w.Int(int(n_));
                } else {
                    // four significant digits are all a layout needs, and keep the files short
                    char buf[32];
                    // Printing and reading back does the rounding: 123.456 becomes 123.5, and 48.5
                    // stays as it is.
                    std::snprintf(buf, sizeof buf, "%.4g", n_);
                    w.Double(std::strtod(buf, nullptr));
                }
                break;
            case Str:
                w.String(s_.c_str(), static_cast<rapidjson::SizeType>(s_.size()));
                break;
            case Arr:
                w.StartArray();
                for (const J& i : items_) i.write(w);
                w.EndArray();
                break;
            case Obj:
                w.StartObject();
                for (const auto& [k, v] : fields_) {
                    w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
                    v.write(w);
                }
                w.EndObject();
                break;
        }
    }

    Kind kind_ = Null;
    bool b_ = false;
    double n_ = 0;
    std::string s_;
    std::vector<J> items_;
    std::vector<std::pair<std::string, J>> fields_;
};

inline J xy(double x, double y) {
    return J::arr({x, y});
}

// A node under construction: `N("Sprite", "pic").image("a.png").at(10, 20)`.
struct N {
    J j = J::obj();
    N(const std::string& type, const std::string& name) {
        j.set("type", type);
        j.set("name", name);
    }
    // The comma runs the set and then yields the node, so the chain continues on N instead of J;
    // the setters below do the same.
    N& at(double x, double y) { return j.set("position", xy(x, y)), *this; }
    N& size(double w, double h) { return j.set("size", xy(w, h)), *this; }
    N& anchor(double x, double y) { return j.set("anchor", xy(x, y)), *this; }
    N& image(const std::string& s) { return j.set("image", s), *this; }
    N& scale(double s) { return j.set("scale", s), *this; }
    N& z(int v) { return j.set("z", v), *this; }
    N& opacity(int v) { return j.set("opacity", v), *this; }
    N& hidden() { return j.set("visible", false), *this; }
    N& set(const std::string& k, J v) { return j.set(k, std::move(v)), *this; }
    // Replaces the whole earlier "layout" object; rules from two calls are not merged.
    N& layout(std::initializer_list<std::pair<const char*, J>> kv) {
        J l = J::obj();
        for (auto& p : kv) l.set(p.first, p.second);
        return j.set("layout", l), *this;
    }
    // Copies the present children, or starts an empty array for the first child, appends the new
    // one and stores the array back under the same key.
    N& add(const N& child) {
        const J* c = j.get("children");
        J arr = c ? *c : J::arr();
        arr.push(child.j);
        return j.set("children", arr), *this;
    }
    N& add(std::initializer_list<N> kids) {
        for (const N& k : kids) add(k);
        return *this;
    }
};

// Common widgets.
inline N sprite(const std::string& name, const std::string& img, double x, double y) {
    return N("Sprite", name).image(img).at(x, y);
}
inline N image(const std::string& name, const std::string& img, double x, double y) {
    return N("ImageView", name).image(img).at(x, y);
}
inline N button(const std::string& name, const std::string& img, double x, double y) {
    // The picture goes under "normal", where sprites and image views use "image".
    return N("Button", name).set("normal", img).at(x, y).set("zoomOnPress", 0.08);
}
inline N node(const std::string& name, double x, double y) {
    return N("Node", name).at(x, y);
}

// A glyph picture cut into w x h cells, in character order beginning with start.
struct CharMap {
    const char* file;
    int w, h;
    const char* start;
};
inline const CharMap kScoreDigits{"enginegame/num/num_score.png", 46, 62, "0"};
inline const CharMap kGoldDigits{"enginegame/num/num_gold.png", 70, 92, "0"};
// '/' comes right before '0' in ASCII, so this sheet's cell 0 is '/' and digit 0 is cell 1.
inline const CharMap kAddDigits{"enginegame/num/num_add.png", 50, 68, "/"};
inline const CharMap kSmallDigits{"enginegame/num/num_small.png", 24, 34, "0"};
inline const CharMap kLevelDigits{"enginegame/num/num_level.png", 40, 54, "0"};

inline N atlas(const std::string& name, const CharMap& m, const std::string& text, double x, double y) {
    return N("TextAtlas", name)
        .set("text", text)
        .set("charMap", m.file)
        .set("itemWidth", m.w)
        .set("itemHeight", m.h)
        .set("startChar", m.start)
        .at(x, y);
}

// Full-screen stretch, used for backgrounds and dimmers.
inline N& fill(N& n) {
    return n.layout({{"widthPercent", 1}, {"heightPercent", 1}, {"xPercent", 0.5}, {"yPercent", 0.5}});
}

// Each key pairs a frame with a value. The tween flag belongs to the whole track, and timeline
// writes it into the keys only when it is false.
struct Track {
    std::string target, property;
    std::vector<std::pair<int, J>> keys;
    bool tween = true;
};

// Animations are named frame ranges over the same set of tracks; without any, the file still gets
// an empty array.
inline J timeline(int duration, const std::vector<Track>& tracks,
                  std::vector<std::pair<std::string, std::pair<int, int>>> anims = {}) {
    J t = J::obj();
    t.set("duration", duration);
    t.set("speed", 1.0);
    J a = J::arr();
    for (auto& [name, range] : anims) {
        J r = J::obj();
        r.set("name", name).set("start", range.first).set("end", range.second);
        a.push(r);
    }
    t.set("animations", a);
    J tr = J::arr();
    for (const Track& k : tracks) {
        J o = J::obj();
        o.set("target", k.target).set("property", k.property);
        J keys = J::arr();
        for (auto& [f, v] : k.keys) {
            J key = J::obj();
            key.set("frame", f).set("value", v);
            if (!k.tween) key.set("tween", false);
            keys.push(key);
        }
        o.set("keys", keys);
        tr.push(o);
    }
    t.set("tracks", tr);
    return t;
}

inline J layoutFile(const N& root, std::vector<std::string> sheets = {}, J tl = J()) {
    J f = J::obj();
    f.set("format", "polyblock-layout");
    f.set("version", 1);
    if (!sheets.empty()) {
        J s = J::arr();
        for (auto& x : sheets) s.push(x);
        f.set("sheets", s);
    }
    f.set("root", root.j);
    // A default J has kind Null, which here means no timeline, so the key is left out.
    if (tl.kind() != J::Null) f.set("timeline", tl);
    return f;
}

}  // namespace lay
