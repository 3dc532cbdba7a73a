/*
 * Parses a skeleton's JSON into bones, slots, constraints, skins, events and animations that refer
 * to each other mostly by index. SkeletonData::parse wraps itself in a Reader, whose read() walks
 * the document in dependency order: names are looked up in what has been stored so far, so bones
 * precede slots, constraints precede skins, and animations come last. The version sets layout4,
 * which picks between two sets of key names and curve forms. Lengths are multiplied by the load
 * scale as they are read. An unknown parent or slot bone rejects the file, while lesser problems
 * are logged or replaced by defaults.
 */
#include "engine/render/spine/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "engine/Log.h"

namespace engine::spine {

namespace {

using rapidjson::Value;

// Gives null both for a missing key and when obj is not an object, so the typed readers below can
// be called on any value. The pointer belongs to the document and must not outlive it.
const Value* member(const Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

float num(const Value& obj, const char* key, float fallback) {
    const Value* v = member(obj, key);
    return v && v->IsNumber() ? v->GetFloat() : fallback;
}

// As in num and str, a value of the wrong type counts as absent: a 1 where true is expected gives
// the fallback.
bool flag(const Value& obj, const char* key, bool fallback) {
    const Value* v = member(obj, key);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

// A file's number as an int in [lo, hi] (NaN and out-of-range values clamped, never cast raw).
int whole(float v, int lo, int hi) {
    // The test is a negated >= because each comparison with NaN is false, which sends NaN to lo as
    // well.
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// The fraction is cut, so 2.7 reads as 2. Callers that use the result as a count or a position
// pass tighter bounds than the default million either way.
int integer(const Value& obj, const char* key, int fallback, int lo = -1000000, int hi = 1000000) {
    return whole(num(obj, key, static_cast<float>(fallback)), lo, hi);
}

std::string str(const Value& obj, const char* key, const std::string& fallback = {}) {
    const Value* v = member(obj, key);
    return v && v->IsString() ? v->GetString() : fallback;
}

// "rrggbbaa" or "rrggbb" into 0..1 floats; untouched when malformed.
void parseColor(const std::string& hex, float* out) {
    // With six digits only out[0] to out[2] are written, so the alpha keeps what the caller put
    // there: "ff8000" gives 1, about 0.5 and 0.
    if (hex.size() != 8 && hex.size() != 6) return;
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        char pair[3] = {hex[i * 2], hex[i * 2 + 1], 0};
        char* end = nullptr;
        long v = std::strtol(pair, &end, 16);
        if (end != pair + 2) return;
        out[i] = static_cast<float>(v) / 255.f;
    }
}

// An element that is not a number becomes 0 instead of being left out, so the later elements keep
// their positions. A missing or non-array value gives an empty list.
std::vector<float> floats(const Value* v, float scale = 1) {
    std::vector<float> out;
    if (!v || !v->IsArray()) return out;
    for (const Value& e : v->GetArray()) out.push_back(e.IsNumber() ? e.GetFloat() * scale : 0.f);
    return out;
}

// Index of the named entry (constraints, by name); -1 when absent.
template <typename T>
int indexOf(const std::vector<T>& list, const std::string& name) {
    // The first match wins when two entries share a name.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// For an unknown name `out` keeps the caller's value, so the bone or key stays on its default mode
// while the false result lets the caller log it.
bool inheritFrom(const std::string& name, Inherit& out) {
    static const std::pair<const char*, Inherit> kModes[] = {
        {"normal", Inherit::kNormal},
        {"onlyTranslation", Inherit::kOnlyTranslation},
        {"noRotationOrReflection", Inherit::kNoRotationOrReflection},
        {"noScale", Inherit::kNoScale},
        {"noScaleOrReflection", Inherit::kNoScaleOrReflection},
    };
    for (const auto& [n, mode] : kModes)
        if (name == n) {
            out = mode;
            return true;
        }
    return false;
}

// Takes off the nearest number of whole turns, however many there are: 350 becomes -10 and 730
// becomes 10.
float wrap180(float degrees) { return degrees - 360.f * std::round(degrees / 360.f); }

// Everything about one file's reading: its scale, its layout and the features it logged.
struct Reader {
    // Filled in place while reading, so the find calls on it see only the entries stored up to
    // that moment.
    SkeletonData& d;
    float scale;
    std::string source;
    std::set<std::string> logged;

    // insert reports true only the first time, so a feature used by hundreds of keys is logged
    // once per parse.
    void notApplied(const std::string& feature) {
        if (logged.insert(feature).second) log("skeleton: %s: not applied: %s", source.c_str(), feature.c_str());
    }

    // The curve of key `k` as written, before the next key is known.
    struct RawCurve {
        // True while c still holds controls in the 0 to 1 square, which finishCurves must stretch
        // between two keys. It stays false when the key's bezier already holds absolute times and
        // values.
        bool normalised = false;
        float c[4] = {0, 0, 1, 1};
    };

    // Records only what the key itself says, since stretching a curve needs the next key and that
    // is known only after sorting. A missing curve, or a string other than "stepped", leaves the
    // Keyframe's own default type.
    void readCurve(const Value& key, Keyframe& k, RawCurve& raw) {
        const Value* c = member(key, "curve");
        if (!c) return;
        if (c->IsString()) {
            if (std::string(c->GetString()) == "stepped") k.curve = CurveType::kStepped;
            return;
        }
        if (!d.layout4) {
            // 3.8: one normalised curve for every channel, as a number with c2..c4 beside it or
            // as an array of four.
            if (c->IsNumber()) {
                // The number in "curve" is the first control's x and the rest are filled from
                // defaults: "curve" 0.25 with "c3" 0.75 gives (0.25, 0, 0.75, 1).
                raw.c[0] = c->GetFloat();
                raw.c[1] = num(key, "c2", 0);
                raw.c[2] = num(key, "c3", 1);
                raw.c[3] = num(key, "c4", 1);
            } else if (c->IsArray() && c->Size() >= 4) {
                for (int i = 0; i < 4; ++i) raw.c[i] = (*c)[i].IsNumber() ? (*c)[i].GetFloat() : 0.f;
            } else {
                return;
            }
            raw.normalised = true;
            k.curve = CurveType::kBezier;
            return;
        }
        if (c->IsArray()) {
            // Here the array is already absolute, as time, value, time, value for each channel in
            // turn; finishCurves only fixes its size and scales the values.
            k.bezier = floats(c);
            k.curve = CurveType::kBezier;
        }
    }

    // Sorts the keys, then gives every bezier its absolute controls (4 numbers per channel;
    // channel values of a deform key run 0 to 1).
    void finishCurves(std::vector<Keyframe>& keys, std::vector<RawCurve>& raw, size_t channels, float valueScale,
                      bool deform) {
        for (size_t i = 0; i < keys.size(); ++i) {
            Keyframe& k = keys[i];
            if (k.curve != CurveType::kBezier) continue;
            // The last key has nothing to curve towards, so it becomes linear and the code below
            // can rely on keys[i + 1].
            if (i + 1 >= keys.size()) {
                k.curve = CurveType::kLinear;
                continue;
            }
            const Keyframe& n = keys[i + 1];
            if (raw[i].normalised) {
                k.bezier.assign(channels * 4, 0);
                const float t0 = k.time, t1 = n.time;
                for (size_t ch = 0; ch < channels; ++ch) {
                    // A deform key blends whole vertex lists, so its curve describes the share of
                    // the way to the next key rather than a value.
                    const float v0 = deform ? 0 : k.values[ch], v1 = deform ? 1 : n.values[ch];
                    // With key times 1 and 3, values 10 and 30 and c = (0.25, 0, 0.75, 1), the
                    // controls become (1.5, 10) and (2.5, 30). The load scale is not applied here
                    // because the key values already carry it.
                    k.bezier[ch * 4 + 0] = t0 + raw[i].c[0] * (t1 - t0);
                    k.bezier[ch * 4 + 1] = v0 + raw[i].c[1] * (v1 - v0);
                    k.bezier[ch * 4 + 2] = t0 + raw[i].c[2] * (t1 - t0);
                    k.bezier[ch * 4 + 3] = v0 + raw[i].c[3] * (v1 - v0);
                }
            } else {
                // Guarantees four numbers per channel, padding a short array with zeros and
                // cutting a long one. Places 1 and 3 are values and get the scale; places 0 and 2
                // are times and do not.
                k.bezier.resize(channels * 4, 0);
                for (size_t ch = 0; ch < channels; ++ch) {
                    k.bezier[ch * 4 + 1] *= valueScale;
                    k.bezier[ch * 4 + 3] *= valueScale;
                }
            }
        }
    }

    // Reads an array of keys with `channels` values each, filled by `values`.
    template <typename Fill>
    bool readKeys(const Value& array, size_t channels, float valueScale, Timeline& t, Fill fill, bool deform = false,
                  bool shortWay = false) {
        // False here, or for an array without usable keys, tells the caller that there is no
        // timeline to store.
        if (!array.IsArray()) return false;
        std::vector<std::pair<Keyframe, RawCurve>> read;
        for (const Value& v : array.GetArray()) {
            if (!v.IsObject()) continue;
            Keyframe k;
            RawCurve raw;
            k.time = num(v, "time", 0);
            k.values.assign(channels, 0);
            // `fill` gets a key whose values are already sized to `channels` and zeroed, so it may
            // assign by index but must stay below that count.
            fill(v, k);
            readCurve(v, k, raw);
            read.emplace_back(std::move(k), raw);
        }
        // Each key is sorted together with its raw curve so the two stay matched, and the stable
        // sort keeps file order for keys at the same time.
        std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
        std::vector<RawCurve> raws;
        for (auto& [k, raw] : read) {
            t.keys.push_back(std::move(k));
            raws.push_back(raw);
        }
        // 3.8 turns the short way between rotation keys: shift each key by whole turns so that
        // interpolating the raw values does the same.
        if (shortWay) {
            // Each key is measured from the one before it, already shifted: 170 followed by -170
            // becomes 170 followed by 190, a turn of 20 instead of -340.
            for (size_t i = 1; i < t.keys.size(); ++i) {
                const float prev = t.keys[i - 1].values[0];
                t.keys[i].values[0] = prev + wrap180(t.keys[i].values[0] - prev);
            }
        }
        // Has to follow the shift above, because normalised curves are stretched between the final
        // values of neighbouring keys.
        finishCurves(t.keys, raws, channels, valueScale, deform);
        return !t.keys.empty();
    }

    // Maps the timeline's name to a kind, a number of channels, a default for missing values and a
    // factor. Translations take the load scale; scale keys default to 1, and the other numeric
    // kinds to 0.
    bool readBoneTimeline(const std::string& kind, const Value& keys, int bone, Animation& anim) {
        Timeline t;
        t.target = bone;
        const bool v4 = d.layout4;
        auto pair = [&](float fallback, float s) {
            // The returned function copies the fallback and the factor, because it is called after
            // `pair` has returned.
            return [=](const Value& v, Keyframe& k) {
                k.values[0] = num(v, "x", fallback) * s;
                k.values[1] = num(v, "y", fallback) * s;
            };
        };
        auto single = [&](float fallback, float s) {
            return [=](const Value& v, Keyframe& k) { k.values[0] = num(v, "value", fallback) * s; };
        };
        bool ok = false;
        if (kind == "rotate") {
            t.kind = TimelineKind::kRotate;
            ok = readKeys(keys, 1, 1, t, [&](const Value& v, Keyframe& k) {
                // The older layout names the value "angle", with "value" as a second choice. The
                // final argument !v4 then turns on the short-way shift for that layout only.
                k.values[0] = v4 ? num(v, "value", 0) : num(v, "angle", num(v, "value", 0));
            }, false, !v4);
        } else if (kind == "translate") {
            t.kind = TimelineKind::kTranslate;
            // The scale is needed in both places: `pair` applies it to the key values, and
            // readKeys to curve controls that are already absolute.
            ok = readKeys(keys, 2, scale, t, pair(0, scale));
        } else if (kind == "translatex" || kind == "translatey") {
            t.kind = kind == "translatex" ? TimelineKind::kTranslateX : TimelineKind::kTranslateY;
            ok = readKeys(keys, 1, scale, t, single(0, scale));
        } else if (kind == "scale") {
            t.kind = TimelineKind::kScale;
            ok = readKeys(keys, 2, 1, t, pair(1, 1));
        } else if (kind == "scalex" || kind == "scaley") {
            t.kind = kind == "scalex" ? TimelineKind::kScaleX : TimelineKind::kScaleY;
            ok = readKeys(keys, 1, 1, t, single(1, 1));
        } else if (kind == "shear") {
            t.kind = TimelineKind::kShear;
            ok = readKeys(keys, 2, 1, t, pair(0, 1));
        } else if (kind == "shearx" || kind == "sheary") {
            t.kind = kind == "shearx" ? TimelineKind::kShearX : TimelineKind::kShearY;
            ok = readKeys(keys, 1, 1, t, single(0, 1));
        } else if (kind == "inherit") {
            t.kind = TimelineKind::kInherit;
            // The mode is not a number to blend, so the key has zero channels and carries it in
            // k.mode; an unknown name is logged and reads as normal.
            ok = readKeys(keys, 0, 1, t, [&](const Value& v, Keyframe& k) {
                Inherit mode = Inherit::kNormal;
                const std::string name = str(v, "inherit", "normal");
                if (!inheritFrom(name, mode)) notApplied("inherit mode " + name);
                k.mode = static_cast<int>(mode);
            });
            // Overrides any curve in the file, since there is nothing to interpolate between two
            // modes.
            for (Keyframe& k : t.keys) k.curve = CurveType::kStepped;
        } else {
            notApplied("bone timeline " + kind);
            return false;
        }
        if (ok) anim.timelines.push_back(std::move(t));
        return ok;
    }

    void readSlotTimeline(const std::string& kind, const Value& keys, int slot, Animation& anim) {
        Timeline t;
        t.target = slot;
        auto color = [](const char* key, int n) {
            return [=](const Value& v, Keyframe& k) {
                // Starts as opaque white, which is also what a missing colour gives. Only the
                // first n channels are copied, so "rgb" keys drop the alpha even when the text has
                // eight digits.
                float c[4] = {1, 1, 1, 1};
                parseColor(str(v, key, "ffffffff"), c);
                for (int i = 0; i < n; ++i) k.values[static_cast<size_t>(i)] = c[i];
            };
        };
        bool ok = false;
        if (kind == "attachment") {
            t.kind = TimelineKind::kAttachment;
            ok = readKeys(keys, 0, 1, t, [](const Value& v, Keyframe& k) {
                const Value* n = member(v, "name");
                // Keeps a null or missing name apart from an empty string, which still counts as a
                // name.
                k.hasName = n && n->IsString();
                if (k.hasName) k.name = n->GetString();
            });
            for (Keyframe& k : t.keys) k.curve = CurveType::kStepped;
        } else if (kind == "rgba" || kind == "color") {
            t.kind = TimelineKind::kRgba;
            ok = readKeys(keys, 4, 1, t, color("color", 4));
        } else if (kind == "rgb") {
            t.kind = TimelineKind::kRgb;
            ok = readKeys(keys, 3, 1, t, color("color", 3));
        } else if (kind == "alpha") {
            t.kind = TimelineKind::kAlpha;
            ok = readKeys(keys, 1, 1, t, [](const Value& v, Keyframe& k) { k.values[0] = num(v, "value", 0); });
        } else if (kind == "rgba2" || kind == "twoColor" || kind == "rgb2") {
            notApplied("tint black (drawn as plain tint)");
            const bool alpha = kind != "rgb2";
            t.kind = alpha ? TimelineKind::kRgba2 : TimelineKind::kRgb2;
            const size_t n = alpha ? 4 : 3;
            // Both colours share one list of values, the light one first: rgba2 has 7 channels
            // with the dark colour at 4 to 6, and rgb2 has 6 with it at 3 to 5.
            ok = readKeys(keys, n + 3, 1, t, [n](const Value& v, Keyframe& k) {
                float light[4] = {1, 1, 1, 1}, dark[4] = {0, 0, 0, 1};
                parseColor(str(v, "light", "ffffffff"), light);
                parseColor(str(v, "dark", "000000"), dark);
                for (size_t i = 0; i < n; ++i) k.values[i] = light[i];
                for (size_t i = 0; i < 3; ++i) k.values[n + i] = dark[i];
            });
        } else {
            notApplied("slot timeline " + kind);
        }
        if (ok) anim.timelines.push_back(std::move(t));
    }

    void readVertices(const Value& v, Attachment& a, int vertexCount) {
        const std::vector<float> raw = floats(member(v, "vertices"));
        a.vertexCount = vertexCount;
        // The size alone tells the two layouts apart: exactly two numbers per vertex means plain
        // x, y pairs, and any other size is read as weighted. A correct vertexCount is therefore
        // needed.
        if (static_cast<int>(raw.size()) == vertexCount * 2) {
            a.vertices = raw;
            for (float& f : a.vertices) f *= scale;
            return;
        }
        a.weighted = true;
        // Each vertex is a bone count followed by index, x, y and weight per bone. At scale 2, the
        // numbers 2, 5, 10, 0, 0.75, 6, -4, 0, 0.25 give bones 2, 5, 6 and vertices 20, 0, 0.75,
        // -8, 0, 0.25; the weights are not scaled.
        for (size_t i = 0; i < raw.size();) {
            const int count = whole(raw[i++], 0, 64);
            a.bones.push_back(count);
            // The second test keeps a list that ends early from being read past its end.
            for (int b = 0; b < count && i + 3 < raw.size(); ++b, i += 4) {
                a.bones.push_back(whole(raw[i], 0, 1000000));
                a.vertices.push_back(raw[i + 1] * scale);
                a.vertices.push_back(raw[i + 2] * scale);
                a.vertices.push_back(raw[i + 3]);
            }
        }
    }

    void readSequence(const Value& v, Attachment& a) {
        const Value* s = member(v, "sequence");
        if (!s || !s->IsObject()) return;
        a.sequence.count = integer(*s, "count", 0, 0, 100000);
        a.sequence.start = integer(*s, "start", 1);
        // The upper limit also bounds the zero padding done in Sequence::regionName.
        a.sequence.digits = integer(*s, "digits", 0, 0, 32);
        a.sequence.setup = integer(*s, "setup", 0, 0, 100000);
    }

    // Builds one attachment from its JSON, with `key` being its name inside the skin. The result
    // is null for an unknown type, and the caller then stores nothing.
    std::unique_ptr<Attachment> readAttachment(const Value& v, const std::string& key) {
        auto a = std::make_unique<Attachment>();
        a->name = str(v, "name", key);
        // The name falls back to the key and the path to the name, so the name has to be read
        // first: key "head" without either gives both as "head".
        a->path = str(v, "path", a->name);
        const std::string type = str(v, "type", "region");
        parseColor(str(v, "color", "ffffffff"), a->color);
        if (type == "region") {
            a->type = AttachmentType::kRegion;
            a->x = num(v, "x", 0) * scale;
            a->y = num(v, "y", 0) * scale;
            a->rotation = num(v, "rotation", 0);
            a->scaleX = num(v, "scaleX", 1);
            a->scaleY = num(v, "scaleY", 1);
            // Sizes missing from the file count as 32 before scaling, for regions and for both
            // kinds of mesh.
            a->width = num(v, "width", 32) * scale;
            a->height = num(v, "height", 32) * scale;
            readSequence(v, *a);
        } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
            a->type = AttachmentType::kMesh;
            a->width = num(v, "width", 32) * scale;
            a->height = num(v, "height", 32) * scale;
            a->uvs = floats(member(v, "uvs"));
            // Indices are stored in 16 bits, so each is clamped to 65535 before the cast.
            for (float f : floats(member(v, "triangles")))
                a->triangles.push_back(static_cast<unsigned short>(whole(f, 0, 65535)));
            // The vertex count comes from the uvs, which must be read before this: 8 uv numbers
            // mean 4 vertices, so 8 numbers in "vertices" are read as plain pairs.
            readVertices(v, *a, static_cast<int>(a->uvs.size() / 2));
            readSequence(v, *a);
        } else if (type == "linkedmesh") {
            a->type = AttachmentType::kMesh;
            a->width = num(v, "width", 32) * scale;
            a->height = num(v, "height", 32) * scale;
            // Only the names are kept for now, because the parent may belong to a skin that is not
            // read yet; readSkins copies the geometry at its end.
            a->linkedParent = str(v, "parent");
            a->linkedSkin = str(v, "skin", "default");
            // The key depends on the layout, but "deform" is the second choice in both, and the
            // flag is true when neither is present.
            a->linkedTimelines = flag(v, d.layout4 ? "timelines" : "deform", flag(v, "deform", true));
            readSequence(v, *a);
        } else if (type == "clipping") {
            a->type = AttachmentType::kClipping;
            const std::string end = str(v, "end");
            // -1 stands for no end slot, and findSlot gives the same for a name it does not know.
            a->endSlot = end.empty() ? -1 : d.findSlot(end);
            readVertices(v, *a, integer(v, "vertexCount", 0, 0, 65535));
        } else if (type == "boundingbox") {
            a->type = AttachmentType::kBoundingBox;
            readVertices(v, *a, integer(v, "vertexCount", 0, 0, 65535));
        } else if (type == "path") {
            // Nothing is read for this type beyond the name, path and colour above; the same holds
            // for points.
            a->type = AttachmentType::kPath;
        } else if (type == "point") {
            a->type = AttachmentType::kPoint;
        } else {
            notApplied("attachment type " + type);
            return nullptr;
        }
        return a;
    }

    void readSkinAttachments(const Value& slots, Skin& skin) {
        if (!slots.IsObject()) return;
        for (auto& slotEntry : slots.GetObject()) {
            const int slot = d.findSlot(slotEntry.name.GetString());
            // Slots the skeleton does not have are passed over without rejecting the file.
            if (slot < 0 || !slotEntry.value.IsObject()) continue;
            for (auto& att : slotEntry.value.GetObject()) {
                auto a = readAttachment(att.value, att.name.GetString());
                // Stored under the name used in the skin, not under a->name, because animations
                // and linked meshes look attachments up by that key.
                if (a) skin.attachments[{slot, att.name.GetString()}] = std::move(a);
            }
        }
    }

    // Turns a list of names into indices in the same order. Names that `find` does not know are
    // dropped, so the result can be shorter than the list and callers must not match the two by
    // position.
    std::vector<int> indices(const Value* names, const std::function<int(const std::string&)>& find) {
        std::vector<int> out;
        if (!names || !names->IsArray()) return out;
        for (const Value& n : names->GetArray()) {
            if (!n.IsString()) continue;
            const int i = find(n.GetString());
            if (i >= 0) out.push_back(i);
        }
        return out;
    }

    void readSkins(const Value& skins) {
        if (skins.IsArray()) {
            for (const Value& s : skins.GetArray()) {
                auto skin = std::make_unique<Skin>();
                skin->name = str(s, "name");
                skin->bones = indices(member(s, "bones"), [&](const std::string& n) { return d.findBone(n); });
                // The searches see only constraints already stored, so "ik" and "transform" have
                // to be read before the skins; a constraint that was skipped as malformed drops
                // out here too.
                skin->ik = indices(member(s, "ik"), [&](const std::string& n) { return indexOf(d.ik, n); });
                skin->transforms = indices(member(s, "transform"), [&](const std::string& n) { return indexOf(d.transforms, n); });
                if (const Value* a = member(s, "attachments")) readSkinAttachments(*a, *skin);
                d.skins.push_back(std::move(skin));
            }
        } else if (skins.IsObject()) {  // before 3.8: skin name -> slots
            for (auto& s : skins.GetObject()) {
                // This older form has no lists of bones or constraints, so those members stay as a
                // new Skin has them.
                auto skin = std::make_unique<Skin>();
                skin->name = s.name.GetString();
                readSkinAttachments(s.value, *skin);
                d.skins.push_back(std::move(skin));
            }
        }
        // Linked meshes take their parent's geometry once every skin is known.
        for (auto& skin : d.skins) {
            for (auto& [key, a] : skin->attachments) {
                if (a->linkedParent.empty()) continue;
                const Skin* from = d.findSkin(a->linkedSkin);
                // The parent is searched in the named skin but always under the linked mesh's own
                // slot.
                const Attachment* parent = from ? from->find(key.first, a->linkedParent) : nullptr;
                if (!parent || parent->type != AttachmentType::kMesh) {
                    log("skeleton: %s: linked mesh %s has no parent mesh %s", source.c_str(), a->name.c_str(),
                        a->linkedParent.c_str());
                    // The mesh stays in its skin without the parent's geometry; only this one is
                    // affected.
                    continue;
                }
                a->weighted = parent->weighted;
                a->vertexCount = parent->vertexCount;
                a->bones = parent->bones;
                a->vertices = parent->vertices;
                a->uvs = parent->uvs;
                a->triangles = parent->triangles;
                // A mesh that shares timelines takes over its parent's source; otherwise it keeps
                // the one it was created with.
                if (a->linkedTimelines) a->timelineSource = parent->timelineSource;
            }
        }
    }

    void readDrawOrder(const Value& keys, Animation& anim) {
        Timeline t;
        t.kind = TimelineKind::kDrawOrder;
        const int n = static_cast<int>(d.slots.size());
        readKeys(keys, 0, 1, t, [&](const Value& v, Keyframe& k) {
            const Value* offsets = member(v, "offsets");
            // Such a key leaves k.drawOrder unset instead of writing out the setup order.
            if (!offsets || !offsets->IsArray()) return;
            // Named slots move by their offset; the others keep their order in the gaps.
            std::vector<int> order(static_cast<size_t>(n), -1), unchanged;
            int next = 0;
            for (const Value& o : offsets->GetArray()) {
                const int slot = d.findSlot(str(o, "slot"));
                // Entries must come in rising slot order. An unknown slot gives -1 and is ignored
                // like one that was already passed, so no slot can be placed twice.
                if (slot < next) continue;
                while (next < slot) unchanged.push_back(next++);
                // With four slots and an offset of 2 on slot 1, slot 1 takes place 3, slots 0, 2
                // and 3 count as unchanged, and the result is 0, 2, 3, 1. A place out of range or
                // already taken leaves the slot among the unchanged ones.
                const int at = slot + integer(o, "offset", 0, -n, n);
                if (at >= 0 && at < n && order[static_cast<size_t>(at)] < 0) order[static_cast<size_t>(at)] = slot;
                else unchanged.push_back(slot);
                ++next;
            }
            while (next < n) unchanged.push_back(next++);
            // Filling from the back while taking from the end keeps the unchanged slots in their
            // order. The gaps match the list's size exactly, because each slot went either into
            // `order` or into `unchanged`.
            for (int i = n - 1; i >= 0; --i)
                if (order[static_cast<size_t>(i)] < 0) {
                    order[static_cast<size_t>(i)] = unchanged.back();
                    unchanged.pop_back();
                }
            k.drawOrder = std::move(order);
        });
        for (Keyframe& k : t.keys) k.curve = CurveType::kStepped;
        if (!t.keys.empty()) anim.timelines.push_back(std::move(t));
    }

    // Relies on readSkins having finished, because the length of a linked mesh's deform comes from
    // the vertices copied from its parent. Types other than mesh, clipping and bounding box are
    // ignored.
    void readDeform(const Value& keys, const Skin& skin, int slot, const std::string& name, Animation& anim) {
        const Attachment* a = skin.find(slot, name);
        if (!a || (a->type != AttachmentType::kMesh && a->type != AttachmentType::kClipping &&
                   a->type != AttachmentType::kBoundingBox)) {
            return;
        }
        Timeline t;
        t.kind = TimelineKind::kDeform;
        t.target = slot;
        // A bare pointer to an attachment owned by the skin. It stays valid while the skins vector
        // grows, since skins are held by unique_ptr, but not once the skin or the attachment is
        // removed.
        t.attachment = a;
        // Weighted vertices hold x, y and weight for each bone, and a deform moves only x and y:
        // 12 stored floats make 8 deform numbers.
        const size_t length = a->weighted ? a->vertices.size() / 3 * 2 : a->vertices.size();
        readKeys(
            keys, 1, 1, t,
            [&](const Value& v, Keyframe& k) {
                k.deform.assign(length, 0);
                const std::vector<float> offsets = floats(member(v, "vertices"), scale);
                const size_t start = static_cast<size_t>(integer(v, "offset", 0, 0, 1000000));
                // A key lists only a run of changed numbers. With "offset" 2 and two numbers,
                // entries 2 and 3 are written and the rest stay 0; anything past the end is cut
                // off.
                for (size_t i = 0; i < offsets.size() && start + i < length; ++i) k.deform[start + i] = offsets[i];
                // Plain meshes get full positions, the setup vertex plus its offset, while
                // weighted ones keep bare offsets. Code that uses k.deform has to tell the two
                // apart.
                if (!a->weighted)
                    for (size_t i = 0; i < length; ++i) k.deform[i] += a->vertices[i];
            },
            true);
        if (!t.keys.empty()) anim.timelines.push_back(std::move(t));
    }

    void readSequenceTimeline(const Value& keys, const Skin& skin, int slot, const std::string& name, Animation& anim) {
        const Attachment* a = skin.find(slot, name);
        if (!a) return;
        Timeline t;
        t.kind = TimelineKind::kSequence;
        t.target = slot;
        t.attachment = a;
        // A name's place in this list is the number stored in k.mode, so "loop" is 2; changing the
        // order changes what stored keys mean.
        static const char* kModes[] = {"hold", "once", "loop", "pingpong", "onceReverse", "loopReverse", "pingpongReverse"};
        readKeys(keys, 0, 1, t, [](const Value& v, Keyframe& k) {
            const std::string mode = str(v, "mode", "hold");
            for (int i = 0; i < 7; ++i)
                if (mode == kModes[i]) k.mode = i;
            k.index = integer(v, "index", 0, 0, 100000);
            k.delay = num(v, "delay", 0);
        });
        for (Keyframe& k : t.keys) k.curve = CurveType::kStepped;
        if (!t.keys.empty()) anim.timelines.push_back(std::move(t));
    }

    // skin -> slot -> attachment -> keys (3.8, 4.0 "deform"), or -> {deform, sequence} (4.1+).
    void readAttachmentTimelines(const Value& skins, Animation& anim, bool nested) {
        if (!skins.IsObject()) return;
        for (auto& s : skins.GetObject()) {
            const Skin* skin = d.findSkin(s.name.GetString());
            // Attachment names mean something only within their skin, so an unknown skin drops all
            // of its timelines.
            if (!skin || !s.value.IsObject()) continue;
            for (auto& sl : s.value.GetObject()) {
                const int slot = d.findSlot(sl.name.GetString());
                if (slot < 0 || !sl.value.IsObject()) continue;
                for (auto& at : sl.value.GetObject()) {
                    const std::string name = at.name.GetString();
                    // In the flat form the value is the key array itself; in the nested form there
                    // is one more object level, whose names tell the kind of timeline.
                    if (!nested) {
                        readDeform(at.value, *skin, slot, name, anim);
                        continue;
                    }
                    if (!at.value.IsObject()) continue;
                    for (auto& kind : at.value.GetObject()) {
                        const std::string k = kind.name.GetString();
                        if (k == "deform") readDeform(kind.value, *skin, slot, name, anim);
                        else if (k == "sequence") readSequenceTimeline(kind.value, *skin, slot, name, anim);
                        else notApplied("attachment timeline " + k);
                    }
                }
            }
        }
    }

    void readConstraintTimelines(const Value& a, Animation& anim) {
        if (const Value* ik = member(a, "ik"); ik && ik->IsObject()) {
            for (auto& e : ik->GetObject()) {
                // Constraints are found by name among those kept, so timelines for one that was
                // skipped as malformed are dropped without a message.
                const int index = indexOf(d.ik, e.name.GetString());
                if (index < 0) continue;
                Timeline t;
                t.kind = TimelineKind::kIk;
                t.target = index;
                if (readKeys(e.value, 2, scale, t, [&](const Value& v, Keyframe& k) {
                        k.values[0] = num(v, "mix", 1);
                        k.values[1] = num(v, "softness", 0) * scale;
                        // The bend side and the two flags cannot be blended, so they sit beside
                        // the channels and do not take part in the key's curve.
                        k.bendDirection = flag(v, "bendPositive", true) ? 1 : -1;
                        k.compress = flag(v, "compress", false);
                        k.stretch = flag(v, "stretch", false);
                    })) {
                    anim.timelines.push_back(std::move(t));
                }
            }
        }
        if (const Value* tr = member(a, "transform"); tr && tr->IsObject()) {
            for (auto& e : tr->GetObject()) {
                const int index = indexOf(d.transforms, e.name.GetString());
                if (index < 0) continue;
                Timeline t;
                t.kind = TimelineKind::kTransform;
                t.target = index;
                const bool v4 = d.layout4;
                // The six channels follow the order readMixes writes, which applyTransform also
                // uses to unpack its mixes.
                if (readKeys(e.value, 6, 1, t, [v4](const Value& v, Keyframe& k) { readMixes(v, v4, k.values.data()); }))
                    anim.timelines.push_back(std::move(t));
            }
        }
        if (member(a, "path")) notApplied("path constraints");
        if (member(a, "physics")) notApplied("physics constraints");
    }

    // Writes six floats in a fixed order: rotate, x, y, scale x, scale y, shear y. Both the setup
    // pose and the timelines use it, so m must have room for all six.
    static void readMixes(const Value& v, bool v4, float* m) {
        if (v4) {
            m[0] = num(v, "mixRotate", 1);
            m[1] = num(v, "mixX", 1);
            // The y mix follows the x mix when it is not given, so "mixX" 0.5 alone gives 0.5 on
            // both axes; scale works the same way. The older layout has one number for both axes.
            m[2] = num(v, "mixY", m[1]);
            m[3] = num(v, "mixScaleX", 1);
            m[4] = num(v, "mixScaleY", m[3]);
            m[5] = num(v, "mixShearY", 1);
        } else {
            m[0] = num(v, "rotateMix", 1);
            m[1] = m[2] = num(v, "translateMix", 1);
            m[3] = m[4] = num(v, "scaleMix", 1);
            m[5] = num(v, "shearMix", 1);
        }
    }

    // Collects one animation's timelines and events. Entries for slots, bones or events the
    // skeleton does not have are skipped, so the indices stored in the result are valid.
    void readAnimation(const std::string& name, const Value& a) {
        Animation anim;
        anim.name = name;
        if (const Value* slots = member(a, "slots"); slots && slots->IsObject()) {
            for (auto& st : slots->GetObject()) {
                const int slot = d.findSlot(st.name.GetString());
                if (slot < 0 || !st.value.IsObject()) continue;
                for (auto& kind : st.value.GetObject()) readSlotTimeline(kind.name.GetString(), kind.value, slot, anim);
            }
        }
        if (const Value* bones = member(a, "bones"); bones && bones->IsObject()) {
            for (auto& bt : bones->GetObject()) {
                const int bone = d.findBone(bt.name.GetString());
                if (bone < 0 || !bt.value.IsObject()) continue;
                for (auto& kind : bt.value.GetObject()) readBoneTimeline(kind.name.GetString(), kind.value, bone, anim);
            }
        }
        readConstraintTimelines(a, anim);
        if (const Value* att = member(a, "attachments")) readAttachmentTimelines(*att, anim, true);
        if (const Value* deform = member(a, "deform")) readAttachmentTimelines(*deform, anim, false);
        // Both spellings of the key are accepted, and the second is looked at only when the first
        // is absent.
        if (const Value* order = member(a, "drawOrder")) readDrawOrder(*order, anim);
        else if (const Value* order3 = member(a, "draworder")) readDrawOrder(*order3, anim);
        if (const Value* events = member(a, "events"); events && events->IsArray()) {
            for (const Value& v : events->GetArray()) {
                const int data = d.findEvent(str(v, "name"));
                if (data < 0) continue;
                // The event's definition supplies whatever the key leaves out, which is why the
                // skeleton's events are read before its animations.
                const EventData& ed = d.events[static_cast<size_t>(data)];
                Event e;
                e.time = num(v, "time", 0);
                e.data = data;
                // The lower bound is written as a subtraction because 2147483648 does not fit an
                // int before the minus sign is applied.
                e.intValue = integer(v, "int", ed.intValue, -2147483647 - 1, 2147483647);
                e.floatValue = num(v, "float", ed.floatValue);
                e.stringValue = str(v, "string", ed.stringValue);
                e.volume = num(v, "volume", ed.volume);
                e.balance = num(v, "balance", ed.balance);
                anim.events.push_back(std::move(e));
            }
            // Events at the same time keep their order in the file.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const Event& x, const Event& y) { return x.time < y.time; });
        }
        // keys.back() is the latest key because readKeys sorts them, and it exists because a
        // timeline is stored only when it has keys. Events past the last key lengthen the
        // animation too.
        for (const Timeline& t : anim.timelines) anim.duration = std::max(anim.duration, t.keys.back().time);
        for (const Event& e : anim.events) anim.duration = std::max(anim.duration, e.time);
        // Keeps the names in file order, next to the map that serves lookups by name.
        d.animationOrder.push_back(name);
        d.animations[name] = std::move(anim);
    }

    // Reads the whole document into d and returns false when it cannot be used. d may then be half
    // filled, and parse() clears it.
    bool read(const Value& doc) {
        if (const Value* sk = member(doc, "skeleton"); sk && sk->IsObject()) {
            d.version = str(*sk, "spine");
        }
        {
            int major = 0, minor = 0;
            const bool known = std::sscanf(d.version.c_str(), "%d.%d", &major, &minor) == 2;
            // "3.8.99" gives 3 and 8 and so the older layout; "4.1" gives the newer one. A version
            // that is missing or unreadable is read as the older one, and a version out of range
            // is logged but does not stop the reading.
            d.layout4 = known && major >= 4;
            if (!known || major < 3 || (major == 3 && minor < 8) || major > 4 || (major == 4 && minor > 2)) {
                log("skeleton: %s: version %s is outside 3.8-4.2; read as %s", source.c_str(),
                    d.version.empty() ? "(none)" : d.version.c_str(), d.layout4 ? "4.2" : "3.8");
            }
        }
        const Value* bones = member(doc, "bones");
        if (!bones || !bones->IsArray() || bones->Empty()) {
            log("skeleton: %s: no bones", source.c_str());
            return false;
        }
        for (const Value& b : bones->GetArray()) {
            BoneData bone;
            bone.name = str(b, "name");
            const std::string parent = str(b, "parent");
            if (!parent.empty()) {
                // Only bones already stored can match, so a parent's index is always smaller than
                // its child's, and a walk in index order meets parents first.
                bone.parent = d.findBone(parent);
                if (bone.parent < 0) {  // parents come first in a valid file
                    log("skeleton: %s: bone %s has unknown parent %s", source.c_str(), bone.name.c_str(), parent.c_str());
                    return false;
                }
            }
            bone.x = num(b, "x", 0) * scale;
            bone.y = num(b, "y", 0) * scale;
            bone.rotation = num(b, "rotation", 0);
            bone.scaleX = num(b, "scaleX", 1);
            bone.scaleY = num(b, "scaleY", 1);
            bone.shearX = num(b, "shearX", 0);
            bone.shearY = num(b, "shearY", 0);
            bone.length = num(b, "length", 0) * scale;
            bone.skinRequired = flag(b, "skin", false);
            // "inherit" wins over "transform", and normal applies when neither key is there.
            const std::string inherit = str(b, "inherit", str(b, "transform", "normal"));
            if (!inheritFrom(inherit, bone.inherit)) notApplied("inherit mode " + inherit);
            d.bones.push_back(std::move(bone));
        }
        if (const Value* slots = member(doc, "slots"); slots && slots->IsArray()) {
            for (const Value& s : slots->GetArray()) {
                SlotData slot;
                slot.name = str(s, "name");
                slot.bone = d.findBone(str(s, "bone"));
                // A slot must have a valid bone index, so this rejects the whole file, unlike a
                // malformed constraint, which is only left out.
                if (slot.bone < 0) {
                    log("skeleton: %s: slot %s has unknown bone", source.c_str(), slot.name.c_str());
                    return false;
                }
                slot.attachment = str(s, "attachment");
                parseColor(str(s, "color", "ffffffff"), slot.color);
                const std::string dark = str(s, "dark");
                if (!dark.empty()) {
                    // The dark colour is stored even though the message says it is not applied.
                    slot.hasDark = true;
                    parseColor(dark, slot.dark);
                    notApplied("tint black (drawn as plain tint)");
                }
                const std::string blend = str(s, "blend", "normal");
                // A blend name that matches none of the three leaves the slot's default.
                if (blend == "additive") slot.blend = SlotBlend::kAdditive;
                if (blend == "multiply") slot.blend = SlotBlend::kMultiply;
                if (blend == "screen") slot.blend = SlotBlend::kScreen;
                d.slots.push_back(std::move(slot));
            }
        }
        auto boneList = [&](const Value& c, std::vector<int>& out) {
            out = indices(member(c, "bones"), [&](const std::string& n) { return d.findBone(n); });
            // False when no name in the list is a known bone. Unknown names among known ones are
            // dropped without making the constraint malformed.
            return !out.empty();
        };
        // Kind 0 refers to d.ik and kind 1 to d.transforms, so both sorts of constraint can be put
        // into one sequence.
        std::vector<std::pair<int, std::pair<int, int>>> order;  // (order, (kind, index))
        if (const Value* ik = member(doc, "ik"); ik && ik->IsArray()) {
            for (const Value& c : ik->GetArray()) {
                IkData k;
                k.name = str(c, "name");
                k.order = integer(c, "order", 0);
                k.skinRequired = flag(c, "skin", false);
                k.target = d.findBone(str(c, "target"));
                // boneList comes first because it fills k.bones, whose size is tested last. More
                // than two bones are refused, as applyIk solves only chains of one or two.
                if (!boneList(c, k.bones) || k.target < 0 || k.bones.size() > 2) {
                    log("skeleton: %s: IK constraint %s is malformed; skipped", source.c_str(), k.name.c_str());
                    continue;
                }
                k.mix = num(c, "mix", 1);
                k.softness = num(c, "softness", 0) * scale;
                k.bendDirection = flag(c, "bendPositive", true) ? 1 : -1;
                k.compress = flag(c, "compress", false);
                k.stretch = flag(c, "stretch", false);
                k.uniform = flag(c, "uniform", false);
                // The size before push_back is the index this constraint is about to get, so the
                // two lines must keep their order.
                order.push_back({k.order, {0, static_cast<int>(d.ik.size())}});
                d.ik.push_back(std::move(k));
            }
        }
        if (const Value* tr = member(doc, "transform"); tr && tr->IsArray()) {
            for (const Value& c : tr->GetArray()) {
                TransformData t;
                t.name = str(c, "name");
                t.order = integer(c, "order", 0);
                t.skinRequired = flag(c, "skin", false);
                t.target = d.findBone(str(c, "target"));
                if (!boneList(c, t.bones) || t.target < 0) {
                    log("skeleton: %s: transform constraint %s is malformed; skipped", source.c_str(), t.name.c_str());
                    continue;
                }
                t.offsetRotation = num(c, "rotation", 0);
                t.offsetX = num(c, "x", 0) * scale;
                t.offsetY = num(c, "y", 0) * scale;
                // Scale offsets are added to a scale, not multiplied, so a missing one is 0 rather
                // than 1.
                t.offsetScaleX = num(c, "scaleX", 0);
                t.offsetScaleY = num(c, "scaleY", 0);
                t.offsetShearY = num(c, "shearY", 0);
                readMixes(c, d.layout4, t.mix);
                t.local = flag(c, "local", false);
                t.relative = flag(c, "relative", false);
                order.push_back({t.order, {1, static_cast<int>(d.transforms.size())}});
                d.transforms.push_back(std::move(t));
            }
        }
        if (const Value* p = member(doc, "path"); p && p->IsArray() && !p->Empty()) notApplied("path constraints");
        if (const Value* p = member(doc, "physics"); p && p->IsArray() && !p->Empty()) notApplied("physics constraints");
        // Constraints with the same order number keep the order in which they were collected: IK
        // before transform, and file order within each. A transform of order 0 and an IK of order
        // 1 give {1, 0} and then {0, 0}.
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& o : order) d.constraintOrder.push_back(o.second);

        // Has to follow the slots and constraints, whose names the skins refer to, and precede the
        // animations, which point at the skins' attachments.
        if (const Value* skins = member(doc, "skins")) readSkins(*skins);
        if (const Value* events = member(doc, "events"); events && events->IsObject()) {
            for (auto& e : events->GetObject()) {
                EventData ed;
                ed.name = e.name.GetString();
                ed.intValue = integer(e.value, "int", 0, -2147483647 - 1, 2147483647);
                ed.floatValue = num(e.value, "float", 0);
                ed.stringValue = str(e.value, "string");
                ed.audio = str(e.value, "audio");
                ed.volume = num(e.value, "volume", 1);
                ed.balance = num(e.value, "balance", 0);
                d.events.push_back(std::move(ed));
            }
        }
        if (const Value* anims = member(doc, "animations"); anims && anims->IsObject()) {
            for (auto& e : anims->GetObject()) {
                if (e.value.IsObject()) readAnimation(e.name.GetString(), e.value);
            }
        }
        return true;
    }
};

}  // namespace

// Adds the frame number to the path, padded with zeros to at least `digits`: path "run_", start 1,
// digits 2 and index 4 give "run_05". A longer number is not cut.
std::string Sequence::regionName(const std::string& path, int index) const {
    std::string n = std::to_string(start + index);
    while (static_cast<int>(n.size()) < digits) n = "0" + n;
    return path + n;
}

// The pair of slot and name must match exactly, and null means the skin has no such entry. The
// skin keeps ownership of what is returned.
const Attachment* Skin::find(int slot, const std::string& name) const {
    auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : it->second.get();
}

// Clears the object before reading, so nothing of an earlier file is left and pointers to its
// skins or animations become invalid. After a failure the object is empty again, not half read.
bool SkeletonData::parse(const std::string& json, float scale, const std::string& source) {
    *this = SkeletonData();
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("skeleton: %s: not a JSON object", source.c_str());
        return false;
    }
    // The reader refers to this object and writes straight into it; it lives only for this call.
    Reader reader{*this, scale, source, {}};
    if (!reader.read(doc)) {
        *this = SkeletonData();
        return false;
    }
    // Looked up once the skins are complete; it is null when the file has no skin of that name.
    defaultSkin_ = findSkin("default");
    return true;
}

// Searches from the front and returns the first match or -1. The readers call it while the list is
// still growing, so the result depends on what is already stored.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findEvent(const std::string& name) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s->name == name) return s.get();
    return nullptr;
}

// The pointer leads into the map held by this object, so it must not be used after another
// parse().
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// Looks in the default skin only; an attachment that exists just in another skin gives null, as
// does a file without a default skin.
const Attachment* SkeletonData::attachment(int slot, const std::string& name) const {
    const Skin* skin = defaultSkin();
    return skin ? skin->find(slot, name) : nullptr;
}

}  // namespace engine::spine
