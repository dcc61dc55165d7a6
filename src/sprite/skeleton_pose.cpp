// Posed skeletons: bones, slots, skins, world transforms, IK and bounds.
#include "sprite/skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Rotations and shears are stored in degrees; these factors convert them where a trigonometric
// function needs or returns radians.
constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadDeg = 180.0f / 3.14159265358979323846f;
} // namespace

// ---- attachments and skins ------------------------------------------------------

void spAttachment_dispose(spAttachment* attachment) { delete attachment; }

// The UV pairs use the same corner order as the offset array, bottom left first, so pair i of both
// arrays describes one corner. With rotate set, the image lies a quarter turn round in its page:
// the bottom left corner reads (u2, v2) where an upright region reads (u, v2).
void spRegionAttachment_setUVs(spRegionAttachment* a, float u, float v, float u2, float v2, int rotate)
{
    if (rotate) {
        const float uvs[8] = {u2, v2, u, v2, u, v, u2, v};
        std::memcpy(a->uvs, uvs, sizeof uvs);
    } else {
        const float uvs[8] = {u, v2, u, v, u2, v, u2, v2};
        std::memcpy(a->uvs, uvs, sizeof uvs);
    }
}

// Bakes size, scale, rotation and position into four corner points in the bone's space. Run it
// again after changing one of those fields or the region sizes, because
// spRegionAttachment_computeWorldVertices reads nothing but the baked corners.
void spRegionAttachment_updateOffset(spRegionAttachment* a)
{
    // A region size that is not positive falls back to the attachment's own size. If all four fall
    // back, the quad covers the full width and height, shifted only by the region offsets.
    const float ow = a->regionOriginalWidth > 0 ? a->regionOriginalWidth : a->width;
    const float oh = a->regionOriginalHeight > 0 ? a->regionOriginalHeight : a->height;
    const float rw = a->regionWidth > 0 ? a->regionWidth : a->width;
    const float rh = a->regionHeight > 0 ? a->regionHeight : a->height;
    // Scale from image pixels to attachment units. For a trimmed image with width 100, original
    // width 200 and scaleX 1, rsx is 0.5. A regionOffsetX of 20 and a region width of 120 then
    // give localX = -50 + 10 = -40 and localX2 = -40 + 60 = 20.
    const float rsx = a->width / ow * a->scaleX;
    const float rsy = a->height / oh * a->scaleY;
    const float localX = -a->width / 2 * a->scaleX + a->regionOffsetX * rsx;
    const float localY = -a->height / 2 * a->scaleY + a->regionOffsetY * rsy;
    const float localX2 = localX + rw * rsx;
    const float localY2 = localY + rh * rsy;
    const float radians = a->rotation * kDegRad;
    const float cosv = std::cos(radians), sinv = std::sin(radians);
    // The position is added to the cosine products alone. Each corner coordinate combines one
    // cosine and one sine product, so x and y enter it exactly once.
    const float lxc = localX * cosv + a->x, lxs = localX * sinv;
    const float lyc = localY * cosv + a->y, lys = localY * sinv;
    const float lx2c = localX2 * cosv + a->x, lx2s = localX2 * sinv;
    const float ly2c = localY2 * cosv + a->y, ly2s = localY2 * sinv;
    // Corners: bottom left, top left, top right, bottom right.
    a->offset[0] = lxc - lys;
    a->offset[1] = lyc + lxs;
    a->offset[2] = lxc - ly2s;
    a->offset[3] = ly2c + lxs;
    a->offset[4] = lx2c - ly2s;
    a->offset[5] = ly2c + lx2s;
    a->offset[6] = lx2c - lys;
    a->offset[7] = lyc + lx2s;
}

// Writes eight floats to out. The bone's world matrix must be current, so
// spSkeleton_updateWorldTransform has to run first after a pose change.
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* a, const spBone* bone, float* out)
{
    for (int i = 0; i < 8; i += 2) {
        const float ox = a->offset[i], oy = a->offset[i + 1];
        out[i] = ox * bone->a + oy * bone->b + bone->worldX;
        out[i + 1] = ox * bone->c + oy * bone->d + bone->worldY;
    }
}

// Handles two layouts. Without a bone list the vertices lie in the space of the slot's bone; with
// one, each vertex is a weighted sum over several bones. The caller provides room for
// worldVerticesLength floats in out.
void spVertexAttachment_computeWorldVertices(const spVertexAttachment* a, const spSlot* slot, float* out)
{
    // An unweighted deform holds complete positions and replaces the vertices. If its size does
    // not match, the attachment's own vertices are used.
    const std::vector<float>& verts =
        slot->deform.size() == a->vertices.size() || (a->bones.empty() && !slot->deform.empty() &&
                                                      slot->deform.size() == size_t(a->worldVerticesLength))
            ? slot->deform
            : a->vertices;
    if (a->bones.empty()) {
        const spBone* bone = slot->bone;
        for (int i = 0; i + 1 < a->worldVerticesLength && size_t(i + 1) < verts.size(); i += 2) {
            out[i] = verts[i] * bone->a + verts[i + 1] * bone->b + bone->worldX;
            out[i + 1] = verts[i] * bone->c + verts[i + 1] * bone->d + bone->worldY;
        }
        return;
    }
    // The bone list holds, for each vertex, a count followed by that many bone indices, while
    // vertices holds x, y and weight per influence. The list {2, 0, 3, 1, 3} means one vertex on
    // bones 0 and 3 and a second on bone 3 alone, with 9 floats in vertices.
    const std::vector<spBone*>& bones = slot->bone->skeleton->bones;
    size_t v = 0, b = 0;
    // Weighted deforms hold offsets per (vertex, bone) pair.
    const bool deformed = !slot->deform.empty() && slot->deform.size() * 3 == a->vertices.size() * 2;
    // Deform offsets take two floats per influence where vertices take three, so they need their
    // own cursor. Three influences give 6 deform floats against 9 vertex floats, and 6 * 3 equals
    // 9 * 2, which is the size test above.
    size_t f = 0;
    for (int w = 0; w + 1 < a->worldVerticesLength && v < a->bones.size(); w += 2) {
        float wx = 0, wy = 0;
        int n = a->bones[v++];
        for (; n > 0 && v < a->bones.size() && b + 2 < a->vertices.size() + 0; --n, ++v, b += 3, f += 2) {
            const int index = a->bones[v];
            // A bad index drops this influence only. The loop step still advances v, b and f,
            // which keeps the three arrays aligned for the next influence.
            if (index < 0 || size_t(index) >= bones.size()) continue;
            const spBone* bone = bones[size_t(index)];
            float vx = a->vertices[b], vy = a->vertices[b + 1];
            const float weight = a->vertices[b + 2];
            if (deformed) {
                vx += slot->deform[f];
                vy += slot->deform[f + 1];
            }
            // Weights are applied as stored, without normalising. If they do not add up to 1, the
            // vertex is pulled toward or away from the world origin.
            wx += (vx * bone->a + vy * bone->b + bone->worldX) * weight;
            wy += (vx * bone->c + vy * bone->d + bone->worldY) * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

// Maps region-relative UVs, 0 to 1 across the region, onto the atlas page. A non-null
// rendererObject must point to an spAtlasRegion, since it is cast without a check.
void spMeshAttachment_updateUVs(spMeshAttachment* a)
{
    const auto* region = static_cast<const spAtlasRegion*>(a->rendererObject);
    a->uvs.resize(a->regionUVs.size());
    if (!region) {
        a->uvs = a->regionUVs;
        return;
    }
    const float u = region->u, v = region->v;
    const float w = region->u2 - u, h = region->v2 - v;
    for (size_t i = 0; i + 1 < a->regionUVs.size(); i += 2) {
        // For a region turned by 90 degrees the axes swap and one runs backwards: the relative
        // point (0, 1) lands on (u2, v2), the same corner that spRegionAttachment_setUVs picks for
        // its rotated bottom left.
        if (region->degrees == 90) {
            a->uvs[i] = u + a->regionUVs[i + 1] * w;
            a->uvs[i + 1] = v + h - a->regionUVs[i] * h;
        } else {
            a->uvs[i] = u + a->regionUVs[i] * w;
            a->uvs[i + 1] = v + a->regionUVs[i + 1] * h;
        }
    }
}

// A skin owns its attachments. Slots hold plain pointers to them, so no slot may go on using one
// after its skin is deleted.
spSkin::~spSkin()
{
    for (auto& e : entries) delete e.second;
}

spAttachment* spSkin_getAttachment(const spSkin* skin, int slotIndex, const char* name)
{
    if (!skin || !name) return nullptr;
    for (const auto& e : skin->entries)
        if (e.first.first == slotIndex && e.first.second == name) return e.second;
    return nullptr;
}

// The skin takes ownership of the attachment. An entry with the same slot and name is overwritten
// and its old attachment deleted, so pointers to that one become invalid.
void spSkin_setAttachment(spSkin* skin, int slotIndex, const char* name, spAttachment* attachment)
{
    for (auto& e : skin->entries) {
        if (e.first.first == slotIndex && e.first.second == name) {
            // Setting the same pointer again must not delete it, or the entry would keep a dead
            // attachment.
            if (e.second != attachment) delete e.second;
            e.second = attachment;
            return;
        }
    }
    skin->entries.push_back({{slotIndex, name}, attachment});
}

spAnimation::~spAnimation()
{
    for (spTimeline* t : timelines) delete t;
}

// ---- bones and slots ------------------------------------------------------------------

float spBone_getWorldRotationX(const spBone* bone) { return std::atan2(bone->c, bone->a) * kRadDeg; }
// The matrix columns are the bone's axes in world space: (a, c) is the x axis and (b, d) the y
// axis. World rotation is a column's direction and world scale its length, so a mirrored bone
// still reports a positive scale.
float spBone_getWorldRotationY(const spBone* bone) { return std::atan2(bone->d, bone->b) * kRadDeg; }
float spBone_getWorldScaleX(const spBone* bone) { return std::sqrt(bone->a * bone->a + bone->c * bone->c); }
float spBone_getWorldScaleY(const spBone* bone) { return std::sqrt(bone->b * bone->b + bone->d * bone->d); }

// Restores the local values alone. World matrix and arotation keep the old pose until the next
// spSkeleton_updateWorldTransform.
void spBone_setToSetupPose(spBone* bone)
{
    const spBoneData* d = bone->data;
    bone->x = d->x;
    bone->y = d->y;
    bone->rotation = d->rotation;
    bone->scaleX = d->scaleX;
    bone->scaleY = d->scaleY;
    bone->shearX = d->shearX;
    bone->shearY = d->shearY;
}

void spSlot_setAttachment(spSlot* slot, spAttachment* attachment)
{
    // Setting the attachment already shown returns early and so keeps its deform. A real change
    // clears the deform, because its numbers belong to the vertices of the old attachment.
    if (slot->attachment == attachment) return;
    slot->attachment = attachment;
    slot->deform.clear();
}

void spSlot_setToSetupPose(spSlot* slot)
{
    slot->color = slot->data->color;
    slot->darkColor = slot->data->darkColor;
    slot->hasDarkColor = slot->data->hasDarkColor;
    slot->attachment = nullptr;
    slot->deform.clear();
    // The name is looked up through the current skin and then the default skin, so the result
    // depends on the skin set at this moment. A slot without a setup name ends up empty.
    if (!slot->data->attachmentName.empty())
        slot->attachment = spSkeleton_getAttachmentForSlotIndex(slot->bone->skeleton, slot->data->index,
                                                                slot->data->attachmentName.c_str());
}

// ---- skeletons --------------------------------------------------------------------------

spSkeleton* spSkeleton_create(spSkeletonData* data)
{
    auto* s = new spSkeleton();
    // The data is shared, not copied: it must outlive the skeleton, and spSkeleton_dispose leaves
    // it alone.
    s->data = data;
    for (spBoneData* bd : data->bones) {
        auto* bone = new spBone();
        bone->data = bd;
        bone->skeleton = s;
        // Only bones created so far are in the vector, so a parent has to come before its children
        // in the data. UpdateSubtree and the world transform pass rely on the same order.
        if (bd->parent) bone->parent = s->bones[size_t(bd->parent->index)];
        s->bones.push_back(bone);
    }
    s->root = s->bones.empty() ? nullptr : s->bones[0];
    for (spSlotData* sd : data->slots) {
        auto* slot = new spSlot();
        slot->data = sd;
        slot->bone = s->bones[size_t(sd->boneData->index)];
        s->slots.push_back(slot);
    }
    // drawOrder holds the same pointers as slots and owns nothing; spSkeleton_dispose deletes the
    // slots through the slots vector alone.
    s->drawOrder = s->slots;
    spSkeleton_setToSetupPose(s);
    return s;
}

void spSkeleton_dispose(spSkeleton* skeleton)
{
    if (!skeleton) return;
    for (spBone* b : skeleton->bones) delete b;
    for (spSlot* s : skeleton->slots) delete s;
    delete skeleton;
}

void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton)
{
    for (spBone* b : skeleton->bones) spBone_setToSetupPose(b);
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton)
{
    // Undoes changes to the draw order as well, by copying the slots in data order.
    skeleton->drawOrder = skeleton->slots;
    for (spSlot* s : skeleton->slots) spSlot_setToSetupPose(s);
}

void spSkeleton_setToSetupPose(spSkeleton* skeleton)
{
    spSkeleton_setBonesToSetupPose(skeleton);
    spSkeleton_setSlotsToSetupPose(skeleton);
}

void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin)
{
    if (skin == skeleton->skin) return;
    // Slots that show the old skin's attachment move to the new skin's one
    // of the same name; with no skin before, setup attachments are shown.
    if (skin) {
        // Goes by the setup name, whatever the slot shows now: if the new skin has an entry for
        // that name, the slot takes it, otherwise it keeps its attachment. A null skin skips this
        // loop, so the slots stay as they are.
        for (spSlot* slot : skeleton->slots) {
            const std::string& name = slot->data->attachmentName;
            if (name.empty()) continue;
            if (spAttachment* a = spSkin_getAttachment(skin, slot->data->index, name.c_str()))
                spSlot_setAttachment(slot, a);
        }
    }
    skeleton->skin = skin;
}

bool spSkeleton_setSkinByName(spSkeleton* skeleton, const char* name)
{
    if (!name) {
        spSkeleton_setSkin(skeleton, nullptr);
        return true;
    }
    spSkin* skin = spSkeletonData_findSkin(skeleton->data, name);
    // An unknown name leaves the current skin in place, while a null name above clears it.
    if (!skin) return false;
    spSkeleton_setSkin(skeleton, skin);
    return true;
}

spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name)
{
    if (!name) return nullptr;
    for (spBone* b : skeleton->bones)
        if (b->data->name == name) return b;
    return nullptr;
}

spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const char* name)
{
    const int i = spSkeleton_findSlotIndex(skeleton, name);
    return i < 0 ? nullptr : skeleton->slots[size_t(i)];
}

int spSkeleton_findSlotIndex(const spSkeleton* skeleton, const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < skeleton->slots.size(); ++i)
        if (skeleton->slots[i]->data->name == name) return int(i);
    return -1;
}

// The current skin overrides the default skin entry by entry, so a skin needs to hold only the
// attachments that differ.
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* skeleton, int slotIndex, const char* name)
{
    if (skeleton->skin)
        if (spAttachment* a = spSkin_getAttachment(skeleton->skin, slotIndex, name)) return a;
    return spSkin_getAttachment(skeleton->data->defaultSkin, slotIndex, name);
}

namespace {

// Builds the world matrix from local values and the given rotation, which is kept in arotation so
// that IK can start from it. The parent's matrix must already be current.
void UpdateBone(spBone* bone, float rotation)
{
    const spSkeleton* s = bone->skeleton;
    bone->arotation = rotation;
    const float rx = (rotation + bone->shearX) * kDegRad;
    // The y axis stands 90 degrees ahead of the x axis. With rotation 90, scale 1 and no shear,
    // the x axis becomes (0, 1) and the y axis (-1, 0).
    const float ry = (rotation + 90 + bone->shearY) * kDegRad;
    const float la = std::cos(rx) * bone->scaleX, lb = std::cos(ry) * bone->scaleY;
    const float lc = std::sin(rx) * bone->scaleX, ld = std::sin(ry) * bone->scaleY;
    const spBone* p = bone->parent;
    if (!p) {
        // Y down flips the whole skeleton vertically about its position.
        const float sy = spBone_isYDown() ? -s->scaleY : s->scaleY;
        // Skeleton scale and position enter at root bones only; the other bones inherit them
        // through the parent matrix, and adding them again there would apply them twice.
        bone->a = la * s->scaleX;
        bone->b = lb * s->scaleX;
        bone->c = lc * sy;
        bone->d = ld * sy;
        bone->worldX = bone->x * s->scaleX + s->x;
        bone->worldY = bone->y * sy + s->y;
        return;
    }
    bone->worldX = p->a * bone->x + p->b * bone->y + p->worldX;
    bone->worldY = p->c * bone->x + p->d * bone->y + p->worldY;
    bone->a = p->a * la + p->b * lc;
    bone->b = p->a * lb + p->b * ld;
    bone->c = p->c * la + p->d * lc;
    bone->d = p->c * lb + p->d * ld;
}

// The bone's local rotation that points its x axis at (tx, ty) in world space.
float RotationToward(const spBone* bone, float tx, float ty)
{
    float parentRotation = 0;
    if (bone->parent) parentRotation = spBone_getWorldRotationX(bone->parent);
    const float worldAngle = std::atan2(ty - bone->worldY, tx - bone->worldX) * kRadDeg;
    return worldAngle - parentRotation - bone->shearX;
}

// Brings an angle difference into -180 to 180, so a mixed IK turn takes the short way. A
// difference of 350 becomes -10, and with a mix of 0.5 the bone turns by -5 and not by 175.
float PoseWrap180(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    else if (degrees < -180) degrees += 360;
    return degrees;
}

void UpdateSubtree(spSkeleton* s, const spBone* from)
{
    // Bones are stored parents first, so one pass over the later bones
    // reaches every descendant after its parent.
    bool inside = false;
    // The starting bone is skipped because its caller has just updated it. Descendants are rebuilt
    // from arotation, not rotation, so that turns made by earlier constraints survive.
    for (spBone* b : s->bones) {
        if (b == from) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        for (const spBone* p = b->parent; p; p = p->parent) {
            if (p == from) {
                UpdateBone(b, b->arotation);
                break;
            }
        }
    }
}

// Turns one or two bones toward a target using the current world pose, so all bones must have been
// updated before. Turns are scaled by mix and go into arotation; the animated rotation field stays
// untouched.
void ApplyIk(spSkeleton* s, const spIkConstraintData* ik)
{
    if (!ik->target || ik->bones.empty() || ik->mix == 0) return;
    spBone* target = s->bones[size_t(ik->target->index)];
    spBone* first = s->bones[size_t(ik->bones[0]->index)];
    if (ik->bones.size() == 1) {
        const float want = RotationToward(first, target->worldX, target->worldY);
        UpdateBone(first, first->arotation + PoseWrap180(want - first->arotation) * ik->mix);
        UpdateSubtree(s, first);
        return;
    }
    spBone* child = s->bones[size_t(ik->bones[1]->index)];
    // Two bones: lengths from the current world pose, angles by the law of
    // cosines, bend side from the constraint.
    const float l1 = std::hypot(child->worldX - first->worldX, child->worldY - first->worldY);
    const float l2 = child->data->length * spBone_getWorldScaleX(child);
    const float dx = target->worldX - first->worldX, dy = target->worldY - first->worldY;
    float dist = std::hypot(dx, dy);
    if (l1 <= 0) return;
    // Keeps the distance within what the two lengths can span, so a triangle exists. With lengths
    // 30 and 40 and a target 100 away, the distance becomes just under 70 and the chain is
    // stretched almost straight.
    dist = std::clamp(dist, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
    // Angle at the first bone between the line to the target and the line to the child. Lengths 30
    // and 40 at distance 50 give (900 + 2500 - 1600) / 3000 = 0.6, about 53 degrees. The clamp
    // below keeps rounding errors out of acos.
    float cosInner = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
    cosInner = std::clamp(cosInner, -1.0f, 1.0f);
    const float inner = std::acos(cosInner) * kRadDeg * float(ik->bendDirection);
    const float toTarget = std::atan2(dy, dx) * kRadDeg;
    // The child's origin need not lie on the first bone's x axis. This is the angle between the
    // two, taken off below so that the line to the child is what gets aimed.
    const float childOffset = std::atan2(child->worldY - first->worldY, child->worldX - first->worldX) * kRadDeg -
                              spBone_getWorldRotationX(first);
    const float firstWorld = toTarget + inner - childOffset;
    const float firstParent = first->parent ? spBone_getWorldRotationX(first->parent) : 0;
    const float wantFirst = firstWorld - firstParent - first->shearX;
    UpdateBone(first, first->arotation + PoseWrap180(wantFirst - first->arotation) * ik->mix);
    UpdateSubtree(s, first);
    // Must follow the update of the first bone and its subtree, because it reads the child's new
    // world position and its parent's new rotation.
    const float wantChild = RotationToward(child, target->worldX, target->worldY);
    UpdateBone(child, child->arotation + PoseWrap180(wantChild - child->arotation) * ik->mix);
    UpdateSubtree(s, child);
}

} // namespace

void spSkeleton_updateWorldTransform(spSkeleton* skeleton)
{
    // Every bone restarts from its own rotation, so IK turns do not pile up from one call to the
    // next.
    for (spBone* b : skeleton->bones) UpdateBone(b, b->rotation);
    // Constraints run in data order, and a later one sees the bones as the earlier ones left them.
    for (const spIkConstraintData* ik : skeleton->data->ikConstraints) ApplyIk(skeleton, ik);
}

// ---- bounds and clipping ---------------------------------------------------------------------

spSkeletonBounds* spSkeletonBounds_create() { return new spSkeletonBounds(); }
void spSkeletonBounds_dispose(spSkeletonBounds* bounds) { delete bounds; }

// Reads world matrices, so spSkeleton_updateWorldTransform comes first. Polygon i belongs to
// bounding box i, in slot order rather than draw order, and the boxes are borrowed pointers.
void spSkeletonBounds_update(spSkeletonBounds* bounds, spSkeleton* skeleton, bool updateAabb)
{
    // Polygons keep their storage from pose to pose.
    bounds->boundingBoxes.clear();
    size_t used = 0;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (spSlot* slot : skeleton->slots) {
        if (!slot->attachment || slot->attachment->type != SP_ATTACHMENT_BOUNDING_BOX) continue;
        auto* box = static_cast<spBoundingBoxAttachment*>(slot->attachment);
        // Growing the vector may move its elements, so the reference below is taken only
        // afterwards.
        if (used == bounds->polygons.size()) bounds->polygons.emplace_back();
        spPolygon& polygon = bounds->polygons[used++];
        polygon.vertices.resize(size_t(std::max(box->worldVerticesLength, 0)));
        spVertexAttachment_computeWorldVertices(box, slot, polygon.vertices.data());
        for (size_t i = 0; i + 1 < polygon.vertices.size(); i += 2) {
            minX = std::min(minX, polygon.vertices[i]);
            maxX = std::max(maxX, polygon.vertices[i]);
            minY = std::min(minY, polygon.vertices[i + 1]);
            maxY = std::max(maxY, polygon.vertices[i + 1]);
        }
        bounds->boundingBoxes.push_back(box);
    }
    // Drops polygons left from a pose with more boxes, which keeps both vectors the same length.
    bounds->polygons.resize(used);
    // Without updateAabb the polygons are new but the box still has the values of an earlier
    // update.
    if (!updateAabb) return;
    // With no bounding boxes the start values of 1e30 would remain, so an all-zero box is stored.
    if (used == 0) {
        bounds->minX = bounds->minY = bounds->maxX = bounds->maxY = 0;
        return;
    }
    bounds->minX = minX;
    bounds->minY = minY;
    bounds->maxX = maxX;
    bounds->maxY = maxY;
}


