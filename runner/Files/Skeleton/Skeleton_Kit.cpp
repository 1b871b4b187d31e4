// The kit's runtime: skeleton data look-ups, posing, animation and bounds.
#include "Files/Skeleton/Skeleton_Kit.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {
constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
}

int32_t Attachment::VertexCount() const {
    if (kind == ATTACHMENT_SKINNED_MESH) {
        int32_t n = 0;
        for (size_t i = 0; i < bones.size(); i += static_cast<size_t>(bones[i]) + 1) ++n;
        return n;
    }
    return static_cast<int32_t>(vertices.size() / 2);
}

void Attachment::UpdateOffset() {
    float localX2 = width / 2, localY2 = height / 2;
    float localX = -localX2, localY = -localY2;
    localX *= scaleX, localY *= scaleY, localX2 *= scaleX, localY2 *= scaleY;
    float c = std::cos(rotation * kDegRad), s = std::sin(rotation * kDegRad);
    float lxc = localX * c + x, lxs = localX * s, lyc = localY * c + y, lys = localY * s;
    float lx2c = localX2 * c + x, lx2s = localX2 * s, ly2c = localY2 * c + y, ly2s = localY2 * s;
    // Bottom-left, top-left, top-right, bottom-right (data y up).
    offset[0] = lxc - lys, offset[1] = lyc + lxs;
    offset[2] = lxc - ly2s, offset[3] = ly2c + lxs;
    offset[4] = lx2c - ly2s, offset[5] = ly2c + lx2s;
    offset[6] = lx2c - lys, offset[7] = lyc + lx2s;
}

Attachment* Skin::Find(int32_t slot, const std::string& name) const {
    for (const auto& e : attachments)
        if (e.first.first == slot && e.first.second == name) return e.second.get();
    return nullptr;
}

void Skin::Add(int32_t slot, const std::string& name, std::unique_ptr<Attachment> attachment) {
    for (auto& e : attachments)
        if (e.first.first == slot && e.first.second == name) {
            e.second = std::move(attachment);
            return;
        }
    attachments.emplace_back(std::make_pair(slot, name), std::move(attachment));
}

int32_t SkeletonData::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t SkeletonData::FindSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

Skin* SkeletonData::FindSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s->name == name) return s.get();
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// ---- Skeleton ----

void Bone::SetToSetupPose() {
    x = data->x, y = data->y, rotation = data->rotation, scaleX = data->scaleX, scaleY = data->scaleY;
}

Skeleton::Skeleton(const SkeletonData* d) : data(d) {
    for (const BoneData& bd : data->bones) {
        Bone b;
        b.data = &bd;
        b.parent = bd.parent;
        b.SetToSetupPose();
        bones.push_back(b);
    }
    for (const SlotData& sd : data->slots) {
        Slot s;
        s.data = &sd;
        slots.push_back(s);
    }
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    drawOrder.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        s.r = s.data->r, s.g = s.data->g, s.b = s.data->b, s.a = s.data->a;
        s.attachment = s.data->attachment.empty() ? nullptr
                                                  : GetAttachment(static_cast<int32_t>(i), s.data->attachment);
        drawOrder.push_back(static_cast<int32_t>(i));
    }
}

bool Skeleton::SetSkinByName(const std::string& name) {
    const Skin* found = data->FindSkin(name);
    if (!found) return false;
    skin = found;
    return true;
}

const Attachment* Skeleton::GetAttachment(int32_t slot, const std::string& name) const {
    if (skin)
        if (const Attachment* a = skin->Find(slot, name)) return a;
    if (data->defaultSkin) return data->defaultSkin->Find(slot, name);
    return nullptr;
}

void Skeleton::UpdateWorldTransform() {
    // The data's y points up; the screen's down: the root's y and the y rows flip once more.
    const bool yFlip = !flipY;
    for (Bone& b : bones) {
        if (b.parent >= 0) {
            const Bone& p = bones[static_cast<size_t>(b.parent)];
            b.worldX = b.x * p.m00 + b.y * p.m01 + p.worldX;
            b.worldY = b.x * p.m10 + b.y * p.m11 + p.worldY;
            b.worldScaleX = p.worldScaleX * b.scaleX;
            b.worldScaleY = p.worldScaleY * b.scaleY;
            b.worldRotation = p.worldRotation + b.rotation;
        } else {
            b.worldX = flipX ? -b.x : b.x;
            b.worldY = yFlip ? -b.y : b.y;
            b.worldScaleX = b.scaleX;
            b.worldScaleY = b.scaleY;
            b.worldRotation = b.rotation;
        }
        float c = std::cos(b.worldRotation * kDegRad), s = std::sin(b.worldRotation * kDegRad);
        b.m00 = c * b.worldScaleX;
        b.m10 = s * b.worldScaleX;
        b.m01 = -s * b.worldScaleY;
        b.m11 = c * b.worldScaleY;
        if (flipX) b.m00 = -b.m00, b.m01 = -b.m01;
        if (yFlip) b.m10 = -b.m10, b.m11 = -b.m11;
    }
}

void Skeleton::WorldVertices(int32_t slot, const Attachment& att, std::vector<float>* out) const {
    out->clear();
    const Bone& bone = bones[static_cast<size_t>(slots[static_cast<size_t>(slot)].data->bone)];
    auto place = [&](const Bone& b, float lx, float ly, float* wx, float* wy) {
        *wx = lx * b.m00 + ly * b.m01 + b.worldX;
        *wy = lx * b.m10 + ly * b.m11 + b.worldY;
    };
    if (att.kind == ATTACHMENT_REGION) {
        for (int i = 0; i < 4; ++i) {
            float wx, wy;
            place(bone, att.offset[2 * i], att.offset[2 * i + 1], &wx, &wy);
            out->push_back(wx + x);
            out->push_back(wy + y);
        }
        return;
    }
    if (att.kind == ATTACHMENT_SKINNED_MESH) {
        size_t w = 0;
        for (size_t i = 0; i < att.bones.size();) {
            int32_t n = att.bones[i++];
            float wx = 0, wy = 0;
            for (int32_t k = 0; k < n; ++k, ++i, w += 3) {
                const Bone& b = bones[static_cast<size_t>(att.bones[i])];
                float px, py;
                place(b, att.weights[w], att.weights[w + 1], &px, &py);
                wx += px * att.weights[w + 2];
                wy += py * att.weights[w + 2];
            }
            out->push_back(wx + x);
            out->push_back(wy + y);
        }
        return;
    }
    for (size_t i = 0; i + 1 < att.vertices.size(); i += 2) {
        float wx, wy;
        place(bone, att.vertices[i], att.vertices[i + 1], &wx, &wy);
        out->push_back(wx + x);
        out->push_back(wy + y);
    }
}

// ---- Animation ----

namespace {

// The key at or before `time`: -1 before the first.
int32_t KeyAt(const std::vector<float>& times, float time) {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int32_t>(it - times.begin()) - 1;
}

// The values at `time`, linear between keys.
void Sample(const Timeline& tl, int32_t stride, float time, float* out) {
    int32_t k = KeyAt(tl.times, time);
    size_t s = static_cast<size_t>(stride);
    if (k >= static_cast<int32_t>(tl.times.size()) - 1) {
        for (size_t j = 0; j < s; ++j) out[j] = tl.values[(tl.times.size() - 1) * s + j];
        return;
    }
    size_t i = static_cast<size_t>(k);
    float t0 = tl.times[i], t1 = tl.times[i + 1];
    float f = t1 > t0 ? (time - t0) / (t1 - t0) : 0;
    for (size_t j = 0; j < s; ++j) {
        float a = tl.values[i * s + j], b = tl.values[(i + 1) * s + j];
        if (tl.kind == Timeline::Rotate) {
            float d = b - a;
            d -= std::floor(d / 360 + 0.5f) * 360;  // the short way round
            out[j] = a + d * f;
        } else {
            out[j] = a + (b - a) * f;
        }
    }
}

float WrapAngle(float a) {
    return a - std::floor(a / 360 + 0.5f) * 360;
}

}  // namespace

void Animation_Apply(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha) {
    if (loop && animation.duration > 0) time = std::fmod(time, animation.duration);
    for (const Timeline& tl : animation.timelines) {
        if (tl.times.empty() || time < tl.times[0]) continue;
        switch (tl.kind) {
            case Timeline::Rotate: {
                Bone& b = skeleton.bones[static_cast<size_t>(tl.target)];
                float v;
                Sample(tl, 1, time, &v);
                b.rotation += WrapAngle(b.data->rotation + v - b.rotation) * alpha;
                break;
            }
            case Timeline::Translate: {
                Bone& b = skeleton.bones[static_cast<size_t>(tl.target)];
                float v[2];
                Sample(tl, 2, time, v);
                b.x += (b.data->x + v[0] - b.x) * alpha;
                b.y += (b.data->y + v[1] - b.y) * alpha;
                break;
            }
            case Timeline::Scale: {
                Bone& b = skeleton.bones[static_cast<size_t>(tl.target)];
                float v[2];
                Sample(tl, 2, time, v);
                b.scaleX += (b.data->scaleX * v[0] - b.scaleX) * alpha;
                b.scaleY += (b.data->scaleY * v[1] - b.scaleY) * alpha;
                break;
            }
            case Timeline::Colour: {
                Slot& s = skeleton.slots[static_cast<size_t>(tl.target)];
                float v[4];
                Sample(tl, 4, time, v);
                s.r += (v[0] - s.r) * alpha, s.g += (v[1] - s.g) * alpha;
                s.b += (v[2] - s.b) * alpha, s.a += (v[3] - s.a) * alpha;
                break;
            }
            case Timeline::AttachmentKey: {
                const std::string& name = tl.names[static_cast<size_t>(KeyAt(tl.times, time))];
                skeleton.slots[static_cast<size_t>(tl.target)].attachment =
                    name.empty() ? nullptr : skeleton.GetAttachment(tl.target, name);
                break;
            }
            case Timeline::DrawOrder: {
                const std::vector<int32_t>& order = tl.orders[static_cast<size_t>(KeyAt(tl.times, time))];
                if (order.empty()) {
                    for (size_t i = 0; i < skeleton.drawOrder.size(); ++i)
                        skeleton.drawOrder[i] = static_cast<int32_t>(i);
                } else {
                    skeleton.drawOrder = order;
                }
                break;
            }
        }
    }
}

bool AnimationStateData::SetMix(const std::string& from, const std::string& to, float duration) {
    if (!data->FindAnimation(from) || !data->FindAnimation(to)) return false;
    mixes[{from, to}] = duration;
    return true;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    if (!from || !to) return defaultMix;
    auto it = mixes.find({from->name, to->name});
    return it == mixes.end() ? defaultMix : it->second;
}

TrackEntry* AnimationState::SetAnimation(int32_t track, const Animation* animation, bool loop) {
    if (track < 0 || track >= kMaxTracks || !animation) return nullptr;
    if (static_cast<size_t>(track) >= tracks.size()) tracks.resize(static_cast<size_t>(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    if (const TrackEntry* old = tracks[static_cast<size_t>(track)].get()) {
        float mix = data->GetMix(old->animation, animation);
        if (mix > 0) {
            entry->previous = old->animation;
            entry->previousTime = old->time;
            entry->previousLoop = old->loop;
            entry->mixDuration = mix;
        }
    }
    tracks[static_cast<size_t>(track)] = std::move(entry);
    return tracks[static_cast<size_t>(track)].get();
}

void AnimationState::ClearTrack(int32_t track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks.size()) tracks[static_cast<size_t>(track)].reset();
}

const TrackEntry* AnimationState::Current(int32_t track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
    return tracks[static_cast<size_t>(track)].get();
}

void AnimationState::Update(float delta) {
    for (auto& t : tracks) {
        if (!t) continue;
        t->time += delta;
        if (t->previous) {
            t->previousTime += delta;
            t->mixTime += delta;
            if (t->mixTime >= t->mixDuration) t->previous = nullptr;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& t : tracks) {
        if (!t || !t->animation) continue;
        if (t->previous) {
            Animation_Apply(*t->previous, skeleton, t->previousTime, t->previousLoop, 1.0f);
            float alpha = t->mixDuration > 0 ? std::min(1.0f, t->mixTime / t->mixDuration) : 1.0f;
            Animation_Apply(*t->animation, skeleton, t->time, t->loop, alpha);
        } else {
            Animation_Apply(*t->animation, skeleton, t->time, t->loop, 1.0f);
        }
    }
}

// ---- Bounds ----

void SkeletonBounds::Update(const Skeleton& skeleton) {
    polygons.clear();
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    std::vector<float> world;
    for (size_t i = 0; i < skeleton.slots.size(); ++i) {
        const Attachment* a = skeleton.slots[i].attachment;
        if (!a || a->kind != ATTACHMENT_BOUNDING_BOX) continue;
        skeleton.WorldVertices(static_cast<int32_t>(i), *a, &world);
        for (size_t k = 0; k + 1 < world.size(); k += 2) {
            minX = std::min(minX, world[k]), maxX = std::max(maxX, world[k]);
            minY = std::min(minY, world[k + 1]), maxY = std::max(maxY, world[k + 1]);
        }
        polygons.push_back(world);
    }
    if (polygons.empty()) minX = minY = maxX = maxY = 0;
}

bool SkeletonBounds::ContainsPoint(float px, float py) const {
    for (const auto& p : polygons) {
        size_t n = p.size() / 2;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
            if ((yi < py && yj >= py) || (yj < py && yi >= py))
                if (xi + (py - yi) / (yj - yi) * (xj - xi) < px) inside = !inside;
        }
        if (inside) return true;
    }
    return false;
}

bool SkeletonBounds::IntersectsSegment(float x1, float y1, float x2, float y2) const {
    const float dx = x2 - x1, dy = y2 - y1;
    for (const auto& p : polygons) {
        size_t n = p.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float x3 = p[2 * j], y3 = p[2 * j + 1], x4 = p[2 * i], y4 = p[2 * i + 1];
            float ex = x4 - x3, ey = y4 - y3;
            float denom = dx * ey - dy * ex;
            if (denom == 0) continue;
            float t = ((x3 - x1) * ey - (y3 - y1) * ex) / denom;
            float u = ((x3 - x1) * dy - (y3 - y1) * dx) / denom;
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return true;
        }
    }
    return false;
}

}  // namespace skel
