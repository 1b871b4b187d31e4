// The atlas text and skeleton description readers (the subsets are written down in Skeleton_Kit.h).
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Files/IO/IO_Json.h"
#include "Files/Skeleton/Skeleton_Kit.h"

namespace skel {

namespace {

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// "a, b" as two integers in -1e8..1e8; false otherwise.
bool TwoInts(const std::string& value, int32_t* a, int32_t* b) {
    const char* p = value.c_str();
    char* end = nullptr;
    long x = strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    while (*p == ' ') ++p;
    if (*p != ',') return false;
    ++p;
    long y = strtol(p, &end, 10);
    if (end == p) return false;
    if (x < -100000000 || x > 100000000 || y < -100000000 || y > 100000000) return false;
    *a = static_cast<int32_t>(x);
    *b = static_cast<int32_t>(y);
    return true;
}

}  // namespace

Atlas::~Atlas() {
    if (dispose)
        for (AtlasPage& page : pages) dispose(page);
}

const AtlasRegion* Atlas::FindRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::unique_ptr<Atlas> Atlas_Read(const char* text, size_t length, const std::string& directory,
                                  const AtlasPageLoader& loadPage, std::string* error) {
    auto atlas = std::make_unique<Atlas>();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!text) return fail("no atlas text");
    bool pageOpen = false;  // the next name line is a region of the open page
    size_t at = 0;
    int32_t line = 0;
    while (at < length) {
        size_t end = at;
        while (end < length && text[end] != '\n') ++end;
        std::string raw(text + at, end - at);
        at = end + 1;
        ++line;
        if (raw.find('\0') != std::string::npos) return fail("a NUL byte in the atlas text");
        std::string s = Trim(raw);
        if (s.empty()) {
            pageOpen = false;
            continue;
        }
        size_t colon = s.find(':');
        if (colon == std::string::npos) {
            if (!pageOpen) {
                AtlasPage page;
                page.name = s;
                atlas->pages.push_back(page);
                pageOpen = true;
            } else {
                AtlasRegion region;
                region.name = s;
                region.page = static_cast<int32_t>(atlas->pages.size()) - 1;
                atlas->regions.push_back(region);
            }
            continue;
        }
        if (atlas->pages.empty()) return fail("atlas line " + std::to_string(line) + ": a key before any page");
        std::string key = Trim(s.substr(0, colon)), value = Trim(s.substr(colon + 1));
        bool inRegion = !atlas->regions.empty() &&
                        atlas->regions.back().page == static_cast<int32_t>(atlas->pages.size()) - 1 &&
                        pageOpen && raw.size() > 0 && (raw[0] == ' ' || raw[0] == '\t');
        int32_t a = 0, b = 0;
        if (!inRegion) {
            AtlasPage& page = atlas->pages.back();
            if (key == "size") {
                if (!TwoInts(value, &a, &b) || a < 0 || b < 0)
                    return fail("atlas line " + std::to_string(line) + ": a bad page size");
                page.width = a;
                page.height = b;
            }
            continue;
        }
        AtlasRegion& region = atlas->regions.back();
        if (key == "rotate") {
            region.rotate = value == "true";
        } else if (key == "xy" || key == "size" || key == "orig" || key == "offset") {
            if (!TwoInts(value, &a, &b)) return fail("atlas line " + std::to_string(line) + ": bad numbers");
            if (key == "xy") {
                if (a < 0 || b < 0) return fail("atlas line " + std::to_string(line) + ": a negative position");
                region.x = a;
                region.y = b;
            } else if (key == "size") {
                if (a < 0 || b < 0) return fail("atlas line " + std::to_string(line) + ": a negative size");
                region.width = a;
                region.height = b;
            } else if (key == "orig") {
                region.originalWidth = a;
                region.originalHeight = b;
            } else {
                region.offsetX = a;
                region.offsetY = b;
            }
        }
    }
    for (AtlasPage& page : atlas->pages)
        if (loadPage) loadPage(page, directory + page.name);
    for (AtlasRegion& r : atlas->regions) {
        const AtlasPage& page = atlas->pages[static_cast<size_t>(r.page)];
        int32_t w = r.rotate ? r.height : r.width, h = r.rotate ? r.width : r.height;
        if (page.width > 0 && page.height > 0) {
            if (static_cast<int64_t>(r.x) + w > page.width || static_cast<int64_t>(r.y) + h > page.height)
                return fail("atlas region " + r.name + " lies outside its page");
            r.u = static_cast<float>(r.x) / page.width;
            r.v = static_cast<float>(r.y) / page.height;
            r.u2 = static_cast<float>(r.x + w) / page.width;
            r.v2 = static_cast<float>(r.y + h) / page.height;
        }
        if (r.originalWidth == 0) r.originalWidth = r.width;
        if (r.originalHeight == 0) r.originalHeight = r.height;
    }
    return atlas;
}

// ---- Skeleton description ----

namespace {

class Reader {
public:
    explicit Reader(std::string* error) : error(error) {}
    std::string* error;

    bool Fail(const std::string& why) {
        if (error && error->empty()) *error = why;
        return false;
    }
    static float Num(const JsonValue* v, const char* key, float fallback) {
        const JsonValue* m = v ? v->Member(key) : nullptr;
        if (!m) return fallback;
        double d = m->type == JsonValue::Int ? static_cast<double>(m->integer)
                   : m->type == JsonValue::Double ? m->number
                                                  : fallback;
        if (!std::isfinite(d) || d > 1e9 || d < -1e9) return fallback;
        return static_cast<float>(d);
    }
    static const std::string* Text(const JsonValue* v, const char* key) {
        const JsonValue* m = v ? v->Member(key) : nullptr;
        return m && m->type == JsonValue::String ? &m->text : nullptr;
    }
    static bool IsNumber(const JsonValue& v) { return v.type == JsonValue::Int || v.type == JsonValue::Double; }
    static double AsNumber(const JsonValue& v) {
        return v.type == JsonValue::Int ? static_cast<double>(v.integer) : v.number;
    }
    bool Floats(const JsonValue* array, std::vector<float>* out, const char* what) {
        if (!array) return true;
        if (array->type != JsonValue::Array) return Fail(std::string(what) + " is not an array");
        for (const JsonValue& e : array->elements) {
            if (!IsNumber(e)) return Fail(std::string(what) + " holds a value that is not a number");
            double d = AsNumber(e);
            if (!std::isfinite(d) || d > 1e9 || d < -1e9) return Fail(std::string(what) + " holds a number out of range");
            out->push_back(static_cast<float>(d));
        }
        return true;
    }
    bool Ints(const JsonValue* array, std::vector<int32_t>* out, const char* what) {
        std::vector<float> f;
        if (!Floats(array, &f, what)) return false;
        for (float v : f) {
            if (v != std::floor(v)) return Fail(std::string(what) + " holds a fraction");
            out->push_back(static_cast<int32_t>(v));
        }
        return true;
    }
    // "rrggbbaa"
    bool Colour(const std::string& text, float out[4]) {
        if (text.size() != 8) return Fail("colour \"" + text + "\" is not 8 hex digits");
        for (int i = 0; i < 4; ++i) {
            char pair[3] = {text[2 * i], text[2 * i + 1], 0};
            char* end = nullptr;
            long v = strtol(pair, &end, 16);
            if (end != pair + 2) return Fail("colour \"" + text + "\" is not 8 hex digits");
            out[i] = static_cast<float>(v) / 255.0f;
        }
        return true;
    }

    bool Attachment(SkeletonData& data, const Atlas* atlas, int32_t slot, const std::string& name,
                    const JsonValue& v, std::unique_ptr<skel::Attachment>* out) {
        if (v.type != JsonValue::Object) return Fail("attachment " + name + " is not an object");
        auto a = std::make_unique<skel::Attachment>();
        const std::string* type = Text(&v, "type");
        const std::string* path = Text(&v, "name");
        a->name = name;
        std::string t = type ? *type : "region";
        (void)slot;
        if (t == "region") {
            a->kind = ATTACHMENT_REGION;
            a->x = Num(&v, "x", 0);
            a->y = Num(&v, "y", 0);
            a->scaleX = Num(&v, "scaleX", 1);
            a->scaleY = Num(&v, "scaleY", 1);
            a->rotation = Num(&v, "rotation", 0);
            a->width = Num(&v, "width", 32);
            a->height = Num(&v, "height", 32);
            const std::string regionName = path ? *path : name;
            const AtlasRegion* region = atlas ? atlas->FindRegion(regionName) : nullptr;
            if (!region) return Fail("region not found in atlas: " + regionName);
            const AtlasPage& page = atlas->pages[static_cast<size_t>(region->page)];
            a->texture = page.texture;
            a->pageName = page.name;
            // Corners bottom-left, top-left, top-right, bottom-right.
            if (region->rotate) {
                float uv[8] = {region->u, region->v2, region->u2, region->v2,
                               region->u2, region->v, region->u, region->v};
                std::memcpy(a->uvs, uv, sizeof uv);
            } else {
                float uv[8] = {region->u, region->v2, region->u, region->v,
                               region->u2, region->v, region->u2, region->v2};
                std::memcpy(a->uvs, uv, sizeof uv);
            }
            a->UpdateOffset();
        } else if (t == "boundingbox") {
            a->kind = ATTACHMENT_BOUNDING_BOX;
            if (!Floats(v.Member("vertices"), &a->vertices, "bounding box vertices")) return false;
            if (a->vertices.size() % 2 != 0 || a->vertices.size() < 6)
                return Fail("bounding box " + name + " needs three or more x, y pairs");
        } else if (t == "mesh" || t == "skinnedmesh") {
            const std::string regionName = path ? *path : name;
            const AtlasRegion* region = atlas ? atlas->FindRegion(regionName) : nullptr;
            if (!region) return Fail("region not found in atlas: " + regionName);
            const AtlasPage& page = atlas->pages[static_cast<size_t>(region->page)];
            a->texture = page.texture;
            a->pageName = page.name;
            std::vector<float> uvs;
            if (!Floats(v.Member("uvs"), &uvs, "mesh uvs")) return false;
            if (!Ints(v.Member("triangles"), &a->triangles, "mesh triangles")) return false;
            std::vector<float> raw;
            if (!Floats(v.Member("vertices"), &raw, "mesh vertices")) return false;
            if (t == "mesh") {
                a->kind = ATTACHMENT_MESH;
                if (raw.size() % 2 != 0) return Fail("mesh " + name + " has an odd vertex array");
                a->vertices = raw;
            } else {
                a->kind = ATTACHMENT_SKINNED_MESH;
                size_t i = 0;
                while (i < raw.size()) {
                    float count = raw[i++];
                    if (count < 1 || count > static_cast<float>(data.bones.size()) || count != std::floor(count))
                        return Fail("skinned mesh " + name + " has a bad bone count");
                    int32_t n = static_cast<int32_t>(count);
                    if (raw.size() - i < static_cast<size_t>(n) * 4)
                        return Fail("skinned mesh " + name + " ends inside a vertex");
                    a->bones.push_back(n);
                    for (int32_t k = 0; k < n; ++k) {
                        float bone = raw[i++];
                        if (bone < 0 || bone >= static_cast<float>(data.bones.size()) || bone != std::floor(bone))
                            return Fail("skinned mesh " + name + " names a bone that does not exist");
                        a->bones.push_back(static_cast<int32_t>(bone));
                        a->weights.push_back(raw[i++]);
                        a->weights.push_back(raw[i++]);
                        a->weights.push_back(raw[i++]);
                    }
                }
            }
            int32_t vertexCount = a->VertexCount();
            if (uvs.size() != static_cast<size_t>(vertexCount) * 2)
                return Fail("mesh " + name + " has " + std::to_string(uvs.size() / 2) + " uvs for " +
                            std::to_string(vertexCount) + " vertices");
            if (a->triangles.size() % 3 != 0) return Fail("mesh " + name + " has a partial triangle");
            for (int32_t index : a->triangles)
                if (index < 0 || index >= vertexCount)
                    return Fail("mesh " + name + " has a triangle index past its vertex count");
            // Mesh uvs are in region space: map them into the page.
            a->meshUvs.resize(uvs.size());
            for (size_t k = 0; k + 1 < uvs.size(); k += 2) {
                a->meshUvs[k] = region->u + uvs[k] * (region->u2 - region->u);
                a->meshUvs[k + 1] = region->v + uvs[k + 1] * (region->v2 - region->v);
            }
        } else {
            return Fail("attachment " + name + " has an unknown type \"" + t + "\"");
        }
        *out = std::move(a);
        return true;
    }

    bool Keys(const JsonValue* keys, const char* what, Timeline& tl, int32_t perKey, float* duration) {
        if (!keys || keys->type != JsonValue::Array) return Fail(std::string(what) + " keys are not an array");
        float last = -1;
        for (const JsonValue& k : keys->elements) {
            if (k.type != JsonValue::Object) return Fail(std::string(what) + " key is not an object");
            float time = Num(&k, "time", 0);
            if (time < 0 || time < last) return Fail(std::string(what) + " keys go back in time");
            last = time;
            tl.times.push_back(time);
            if (time > *duration) *duration = time;
            if (tl.kind == Timeline::Rotate) {
                tl.values.push_back(Num(&k, "angle", 0));
            } else if (tl.kind == Timeline::Translate) {
                tl.values.push_back(Num(&k, "x", 0));
                tl.values.push_back(Num(&k, "y", 0));
            } else if (tl.kind == Timeline::Scale) {
                tl.values.push_back(Num(&k, "x", 1));
                tl.values.push_back(Num(&k, "y", 1));
            } else if (tl.kind == Timeline::Colour) {
                float c[4] = {1, 1, 1, 1};
                const std::string* text = Text(&k, "color");
                if (text && !Colour(*text, c)) return false;
                tl.values.insert(tl.values.end(), c, c + 4);
            } else if (tl.kind == Timeline::AttachmentKey) {
                const std::string* n = Text(&k, "name");
                tl.names.push_back(n ? *n : std::string());
            }
        }
        (void)perKey;
        return true;
    }

    bool AnimationOf(SkeletonData& data, const std::string& name, const JsonValue& v) {
        if (v.type != JsonValue::Object) return Fail("animation " + name + " is not an object");
        Animation anim;
        anim.name = name;
        if (const JsonValue* bones = v.Member("bones")) {
            if (bones->type != JsonValue::Object) return Fail("animation bones are not an object");
            for (const JsonMember& b : bones->members) {
                int32_t bone = data.FindBone(b.name);
                if (bone < 0) return Fail("animation " + name + " names a bone that does not exist: " + b.name);
                if (b.value.type != JsonValue::Object) return Fail("bone timelines are not an object");
                for (const JsonMember& t : b.value.members) {
                    Timeline tl;
                    tl.target = bone;
                    if (t.name == "rotate") tl.kind = Timeline::Rotate;
                    else if (t.name == "translate") tl.kind = Timeline::Translate;
                    else if (t.name == "scale") tl.kind = Timeline::Scale;
                    else return Fail("unknown bone timeline: " + t.name);
                    if (!Keys(&t.value, t.name.c_str(), tl, 0, &anim.duration)) return false;
                    anim.timelines.push_back(std::move(tl));
                }
            }
        }
        if (const JsonValue* slots = v.Member("slots")) {
            if (slots->type != JsonValue::Object) return Fail("animation slots are not an object");
            for (const JsonMember& s : slots->members) {
                int32_t slot = data.FindSlot(s.name);
                if (slot < 0) return Fail("animation " + name + " names a slot that does not exist: " + s.name);
                if (s.value.type != JsonValue::Object) return Fail("slot timelines are not an object");
                for (const JsonMember& t : s.value.members) {
                    Timeline tl;
                    tl.target = slot;
                    if (t.name == "attachment") tl.kind = Timeline::AttachmentKey;
                    else if (t.name == "color") tl.kind = Timeline::Colour;
                    else return Fail("unknown slot timeline: " + t.name);
                    if (!Keys(&t.value, t.name.c_str(), tl, 0, &anim.duration)) return false;
                    anim.timelines.push_back(std::move(tl));
                }
            }
        }
        if (const JsonValue* order = v.Member("drawOrder")) {
            if (order->type != JsonValue::Array) return Fail("drawOrder is not an array");
            Timeline tl;
            tl.kind = Timeline::DrawOrder;
            const int32_t n = static_cast<int32_t>(data.slots.size());
            float last = -1;
            for (const JsonValue& k : order->elements) {
                if (k.type != JsonValue::Object) return Fail("drawOrder key is not an object");
                float time = Num(&k, "time", 0);
                if (time < 0 || time < last) return Fail("drawOrder keys go back in time");
                last = time;
                if (time > anim.duration) anim.duration = time;
                tl.times.push_back(time);
                std::vector<int32_t> result;
                const JsonValue* offsets = k.Member("offsets");
                if (offsets) {
                    if (offsets->type != JsonValue::Array) return Fail("drawOrder offsets are not an array");
                    // Slots named by an offset move by it; the others keep their order in the gaps.
                    result.assign(static_cast<size_t>(n), -1);
                    std::vector<int32_t> unchanged;
                    int32_t original = 0;
                    for (const JsonValue& o : offsets->elements) {
                        const std::string* slotName = Text(&o, "slot");
                        int32_t slot = slotName ? data.FindSlot(*slotName) : -1;
                        if (slot < 0 || slot < original) return Fail("drawOrder names a slot out of order or missing");
                        while (original != slot) unchanged.push_back(original++);
                        float off = Num(&o, "offset", 0);
                        int64_t to = static_cast<int64_t>(original) + static_cast<int64_t>(off);
                        if (to < 0 || to >= n || result[static_cast<size_t>(to)] != -1)
                            return Fail("drawOrder offset moves a slot outside the order");
                        result[static_cast<size_t>(to)] = original++;
                    }
                    while (original < n) unchanged.push_back(original++);
                    size_t u = unchanged.size();
                    for (int32_t i = n - 1; i >= 0; --i)
                        if (result[static_cast<size_t>(i)] == -1) {
                            if (u == 0) return Fail("drawOrder offsets do not make an order");
                            result[static_cast<size_t>(i)] = unchanged[--u];
                        }
                }
                tl.orders.push_back(std::move(result));
            }
            anim.timelines.push_back(std::move(tl));
        }
        data.animations.push_back(std::move(anim));
        return true;
    }

    std::unique_ptr<SkeletonData> Read(const JsonValue& root, const Atlas* atlas) {
        auto data = std::make_unique<SkeletonData>();
        if (root.type != JsonValue::Object) return Fail("the skeleton is not an object"), nullptr;
        const JsonValue* bones = root.Member("bones");
        if (!bones || bones->type != JsonValue::Array) return Fail("the skeleton has no bones"), nullptr;
        for (const JsonValue& b : bones->elements) {
            BoneData bd;
            const std::string* name = Text(&b, "name");
            if (!name) return Fail("a bone has no name"), nullptr;
            bd.name = *name;
            if (data->FindBone(bd.name) >= 0) return Fail("bone " + bd.name + " is named twice"), nullptr;
            if (const std::string* parent = Text(&b, "parent")) {
                bd.parent = data->FindBone(*parent);
                if (bd.parent < 0) return Fail("parent bone not found (it must come earlier): " + *parent), nullptr;
            } else if (!data->bones.empty()) {
                return Fail("bone " + bd.name + " has no parent; only the first bone is a root"), nullptr;
            }
            bd.length = Num(&b, "length", 0);
            bd.x = Num(&b, "x", 0);
            bd.y = Num(&b, "y", 0);
            bd.rotation = Num(&b, "rotation", 0);
            bd.scaleX = Num(&b, "scaleX", 1);
            bd.scaleY = Num(&b, "scaleY", 1);
            data->bones.push_back(bd);
        }
        if (data->bones.empty()) return Fail("the skeleton has no bones"), nullptr;
        if (const JsonValue* slots = root.Member("slots")) {
            if (slots->type != JsonValue::Array) return Fail("slots are not an array"), nullptr;
            for (const JsonValue& s : slots->elements) {
                SlotData sd;
                const std::string* name = Text(&s, "name");
                const std::string* bone = Text(&s, "bone");
                if (!name || !bone) return Fail("a slot has no name or bone"), nullptr;
                sd.name = *name;
                sd.bone = data->FindBone(*bone);
                if (sd.bone < 0) return Fail("slot bone not found: " + *bone), nullptr;
                if (const std::string* colour = Text(&s, "color")) {
                    float c[4];
                    if (!Colour(*colour, c)) return nullptr;
                    sd.r = c[0], sd.g = c[1], sd.b = c[2], sd.a = c[3];
                }
                if (const std::string* att = Text(&s, "attachment")) sd.attachment = *att;
                data->slots.push_back(sd);
            }
        }
        if (const JsonValue* skins = root.Member("skins")) {
            if (skins->type != JsonValue::Object) return Fail("skins are not an object"), nullptr;
            for (const JsonMember& sk : skins->members) {
                auto skin = std::make_unique<Skin>();
                skin->name = sk.name;
                if (sk.value.type != JsonValue::Object) return Fail("skin " + sk.name + " is not an object"), nullptr;
                for (const JsonMember& sl : sk.value.members) {
                    int32_t slot = data->FindSlot(sl.name);
                    if (slot < 0) return Fail("skin slot not found: " + sl.name), nullptr;
                    if (sl.value.type != JsonValue::Object) return Fail("skin slot is not an object"), nullptr;
                    for (const JsonMember& at : sl.value.members) {
                        std::unique_ptr<skel::Attachment> a;
                        if (!Attachment(*data, atlas, slot, at.name, at.value, &a)) return nullptr;
                        skin->Add(slot, at.name, std::move(a));
                    }
                }
                if (sk.name == "default") data->defaultSkin = skin.get();
                data->skins.push_back(std::move(skin));
            }
        }
        if (const JsonValue* animations = root.Member("animations")) {
            if (animations->type != JsonValue::Object) return Fail("animations are not an object"), nullptr;
            for (const JsonMember& a : animations->members)
                if (!AnimationOf(*data, a.name, a.value)) return nullptr;
        }
        return data;
    }
};

}  // namespace

std::unique_ptr<SkeletonData> SkeletonData_Read(const char* text, size_t length, const Atlas* atlas,
                                                std::string* error) {
    if (error) error->clear();
    JsonValue root;
    JsonError e = Json_Tokenise(text, length, &root);
    if (e != json_success) {
        if (error) *error = std::string("the skeleton text does not read as JSON: ") + Json_ErrorText(e);
        return nullptr;
    }
    Reader reader(error);
    return reader.Read(root, atlas);
}

}  // namespace skel
