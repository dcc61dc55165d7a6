// Sequence element drawing. Tracks and evaluation nodes are walked in step:
// parameter tracks have no node, disabled tracks have none either, every
// other track has the next node of the list whether it is drawn or not.
//
// Clip masks: a mask draws into the stencil buffer (its opaque pixels only,
// through alpha testing), the subject draws where the stencil holds the
// mask's level, and the mask is drawn again to clear its level. Each level
// records the nine render states it sets; nested masks pop last in, first
// out, and the level below gets its own states back, so an outer mask stays
// in force for the rest of its subject.
#include "room/sequence_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/matrix.h"
#include "core/timing.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "gfx/draw_primitives.h"
#include "gfx/gpu_state.h"
#include "gfx/transform.h"
#include "room/layer_elements.h"
#include "room/layers.h"
#include "room/room_draw_view.h"
#include "sequence/eval_node.h"
#include "sequence/eval_parameters.h"
#include "sequence/head_position.h"
#include "sequence/keyframe_store.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/sprite_sequence.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_table.h"

namespace {

// ---- clip-mask stencil levels ------------------------------------------------------

constexpr uint32_t kUnchanged = 0xCAFEBABE;
// These values index kStateIndex, ClipLevel::values and ClipMaskStack::saved alike, so this list
// and kStateIndex must keep the same order: kFunc is 2 and selects render state 29. kStates stays
// last because it serves as the count.
enum ClipState { kRef, kStencilOn, kFunc, kPassOp, kColourWrite, kZWrite, kAlphaTest, kAlphaRef, kAlphaFunc, kStates };
constexpr int kStateIndex[kStates] = {30, 25, 29, 28, 24, 4, 5, 10, 11};
constexpr uint32_t kSequenceCmpEqual = 3, kCmpLessEqual = 4, kCmpGreater = 5;
constexpr uint32_t kOpZero = 2, kOpReplace = 3, kSequenceOpIncrement = 7;

struct ClipLevel {
    uint32_t values[kStates];
};

// saved holds the states found before the outermost mask. It is filled when levels is empty, and
// nested masks read it without refilling it, since by then the current states are those of the
// mask around them.
struct ClipMaskStack {
    std::vector<ClipLevel> levels;
    uint32_t saved[kStates] = {};
};
ClipMaskStack g_Clip;

void ApplyLevel(const uint32_t* values)
{
    for (int i = 0; i < kStates; ++i)
        if (values[i] != kUnchanged) GPUState_SetRenderState(kStateIndex[i], values[i]);
}

// Writes the states into the innermost level's record and applies them.
void SetLevelStates(std::initializer_list<std::pair<ClipState, uint32_t>> states)
{
    // The record is fetched afresh on each call, because a nested mask pushes onto the same vector
    // and may move its storage. The whole record is applied again, not just the states passed in.
    ClipLevel& level = g_Clip.levels.back();
    for (const auto& [state, value] : states) level.values[state] = value;
    ApplyLevel(level.values);
}

// ---- helpers -------------------------------------------------------------------------

bool IsParameterTrack(int32_t type)
{
    return type == kTrackReal || type == kTrackColour || type == kTrackBool || type == kTrackString;
}

void LoadNodeMatrix(Matrix& out, const TrackEvalNode& node) { std::copy(node.matrix, node.matrix + 16, out.m); }

// World := node matrix x world for a scope.
class NodeWorldScope {
public:
    // The node matrix is the left factor, so it acts on the drawn points before the surrounding
    // world does. Scopes nest: a sub-track's scope starts from the world its parent track has set,
    // and each destructor puts back what its constructor found.
    explicit NodeWorldScope(const TrackEvalNode& node)
    {
        Graphics::GetMatrix(kMatrixWorld, saved_);
        Matrix local, world;
        LoadNodeMatrix(local, node);
        Matrix::Multiply(world, local, saved_);
        Graphics::SetMatrix(kMatrixWorld, world);
    }
    ~NodeWorldScope() { Graphics::SetMatrix(kMatrixWorld, saved_); }
    NodeWorldScope(const NodeWorldScope&) = delete;
    NodeWorldScope& operator=(const NodeWorldScope&) = delete;

private:
    Matrix saved_;
};

template <class Key>
Key* FirstKeyAt(const IKeyframeStore* store, int32_t index)
{
    if (!store || index < 0 || index >= store->count) return nullptr;
    auto* keyframe = dynamic_cast<Keyframe<Key>*>(store->keyframes[index]);
    return keyframe ? keyframe->FirstChannelKey() : nullptr;
}

// What stays fixed while one sequence's tracks are walked. A nested sequence gets its own context
// from DrawSequenceTracks, with its own head and sequence, but keeps the layer and element of the
// outermost one, so the element's blend and alpha reach nested graphics too.
struct TrackContext {
    const DrawRect* rect;
    RoomLayer* layer;
    SequenceElement* element;
    float head, previousHead, direction;
    CSequence* sequence;
    bool nested;
};

void DrawTrackList(const TrackContext& c, CSequenceBaseTrack* first, TrackEvalNode* nodes);

// ---- graphic tracks --------------------------------------------------------------------

// Sprite draws cull their position against the world bounds, the view in
// the space of the world matrix; the sequence's node matrices move and turn
// that space on every track, so the bounds are worked out for the draw and
// marked for recomputation after it.
class LocalBoundsScope {
public:
    LocalBoundsScope()
    {
        Graphics_InvalidateBounds();
        Graphics_UpdateWorldBounds();
    }
    ~LocalBoundsScope() { Graphics_InvalidateBounds(); }
    LocalBoundsScope(const LocalBoundsScope&) = delete;
    LocalBoundsScope& operator=(const LocalBoundsScope&) = delete;
};

uint8_t ChannelByte(float factor, uint32_t byte)
{
    const float v = factor * static_cast<float>(byte);
    // Written as a negated test so that NaN also gives 0. Both limits are checked before the cast,
    // which is undefined for values that do not fit a byte; 0.5 * 255 = 127.5 is cut to 127.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

// Frames per unit of the drawn sequence's time; a drawn sequence that does
// not move (speed 0) shows the frames one per unit.
float GraphicFrameRate(const CSprite& sprite, const CSequence& drawn)
{
    const float drawnSpeed = drawn.playbackSpeed;
    SpriteSequenceInfo info;
    if (Sprite_EmbeddedSequence(sprite.index, &info)) {
        if (drawnSpeed == 0.0f) return 1.0f;
        // With speed type 1 the game's frame rate comes in: playbackSpeed 1 at 60 fps, drawn in a
        // sequence of speed 30, gives 2 frames per unit. Otherwise a playbackSpeed of 15 in that
        // sequence gives 0.5.
        if (info.speedType == 1)
            return info.playbackSpeed * static_cast<float>(GameFrameTimer.GetFps() / drawnSpeed);
        return info.playbackSpeed / drawnSpeed;
    }
    if (sprite.speedType != 0) return sprite.speed;
    return drawnSpeed == 0.0f ? 1.0f : sprite.speed / drawnSpeed;
}

float WrapFrame(float position, int32_t count)
{
    // The fraction is cut off, and a position that is not finite counts as 0. With four frames 9.7
    // gives 9 % 4 = 1, while -1 gives 4 - 1 = 3 and -4 gives 0. count must not be 0; GraphicFrame
    // has already returned for fewer than two frames.
    const int64_t n = std::isfinite(position) ? static_cast<int64_t>(position) : 0;
    if (n >= 0) return static_cast<float>(n % count);
    const int64_t r = (-n) % count;
    return static_cast<float>(r < 1 ? r : count - r);
}

// For a sprite of two or more frames an image index override wins. Otherwise the time since the
// keyframe, or the image-speed track's own time, becomes a position that is wrapped by the
// sprite's own sequence or by the frame count.
double GraphicFrame(const TrackContext& c, const TrackEvalNode& node, const CSprite& sprite,
                    const KeyframeBase& keyframe, float span)
{
    const int32_t count = sprite.frameCount;
    if (count < 2) return 0.0;
    const float key = keyframe.frame;
    // The head is held within the keyframe: a key at 10 with span 20 and the head at 35 gives 30 -
    // 10 = 20, which at rate 0.5 is position 10.
    const float local = std::min(std::max(c.head, key), key + span) - key;
    const float rate = GraphicFrameRate(sprite, *c.sequence);
    float position = rate * local;
    // The image-speed track's own time (its speed integrated up to the head),
    // as the sprite-event queue reads it.
    if ((node.overrideFlags & kOverrideImageSpeed) && node.imageSpeedFrame >= 0.0f)
        position = node.imageSpeedFrame * rate;
    if (node.overrideFlags & kOverrideImageIndex) {
        const float f = std::isfinite(node.imageindex) ? node.imageindex : 0.0f;
        return std::clamp(f, 0.0f, static_cast<float>(count - 1));
    }
    if (sprite.sequence) {
        float direction = c.head < c.previousHead ? -1.0f : 1.0f;
        bool finished = false, wrapped = false;
        Sequence_WrapHeadPosition(sprite.sequence, &position, &direction, &finished, &wrapped);
        return Sequence_FrameAtHead(sprite.index, position);
    }
    return WrapFrame(position, count);
}

void DrawGraphicTrack(const TrackContext& c, CSequenceBaseTrack* track, const TrackEvalNode& node)
{
    IKeyframeStore* store = track->GetKeyframeStore();
    if (!store) return;
    const int32_t index = store->FindKeyframeAt(c.head, c.sequence->length);
    const CGraphicTrackKey* key = FirstKeyAt<CGraphicTrackKey>(store, index);
    if (!key) return;
    CSprite* sprite = Sprite_Lookup(key->spriteIndex);
    if (!sprite) return;
    const double frame =
        GraphicFrame(c, node, *sprite, *store->keyframes[index], Keyframe_GetSpan(store, index, c.sequence->length));
    // Only Sequence_FrameAtHead could answer below zero, as the other paths of GraphicFrame stay
    // at 0 or above; nothing is drawn then.
    if (frame < 0.0) return;

    const uint32_t blend = static_cast<uint32_t>(c.element->blend);
    uint32_t colour = 0;
    for (int k = 0; k < 3; ++k) {
        // Multiply and add are summed before they scale the blend byte: 0.5 + 0.25 on a byte of
        // 200 gives 150. A blend byte of 0 therefore stays 0 whatever the track adds.
        const uint8_t byte = ChannelByte(node.colormultiply[k] + node.coloradd[k], (blend >> (8 * k)) & 0xFF);
        colour |= static_cast<uint32_t>(byte) << (8 * k);
    }
    const float alpha = std::clamp((node.colormultiply[3] + node.coloradd[3]) * c.element->alpha, 0.0f, 1.0f);

    float originX = static_cast<float>(sprite->xOrigin), originY = static_cast<float>(sprite->yOrigin);
    float xScale = 1.0f, yScale = 1.0f;
    bool worldChanged = false;
    Matrix savedWorld;
    if (sprite->nineSlice && sprite->nineSlice->enabled) {
        const float* m = node.matrix;
        const float lx = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
        const float ly = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
        if ((std::fabs(lx - 1.0f) > 0.001f || std::fabs(ly - 1.0f) > 0.001f) && lx > 0.0f && ly > 0.0f) {
            originX *= lx;
            originY *= ly;
            Graphics::GetMatrix(kMatrixWorld, savedWorld);
            Matrix world = savedWorld;
            for (int row = 0; row < 4; ++row) {
                world.At(row, 0) /= lx;
                world.At(row, 1) /= ly;
            }
            Graphics::SetMatrix(kMatrixWorld, world);
            worldChanged = true;
            xScale = lx;
            yScale = ly;
        }
    }
    if (node.overrideFlags & kOverrideWidth) {
        // The override replaces the scale set so far. A plain sprite 32 wide with origin 16 and a
        // node width of 64 gets scale 2 and origin 32. A sprite without width divides by 1 instead
        // of 0.
        xScale = node.width / static_cast<float>(sprite->width > 0 ? sprite->width : 1);
        originX *= xScale;
    }
    if (node.overrideFlags & kOverrideHeight) {
        yScale = node.height / static_cast<float>(sprite->height > 0 ? sprite->height : 1);
        originY *= yScale;
    }
    const float layerX = c.layer ? c.layer->x : 0.0f, layerY = c.layer ? c.layer->y : 0.0f;
    // Has to come after the world matrix is final, since the bounds are worked out from it.
    LocalBoundsScope bounds;
    Sprite_DrawExt(*sprite, frame, originX + layerX, originY + layerY, xScale, yScale, 0.0f, colour, alpha);
    if (worldChanged) Graphics::SetMatrix(kMatrixWorld, savedWorld);
}

// ---- instance tracks ------------------------------------------------------------------

void DrawInstanceTrack(const TrackContext& c, CSequenceBaseTrack* track)
{
    IKeyframeStore* store = track->GetKeyframeStore();
    if (!store) return;
    const int32_t index = store->FindKeyframeAt(c.head, c.sequence->length);
    if (index < 0) return;
    KeyframeBase* keyframe = store->keyframes[index];
    // The path scopes of the sequence, tracks, keyframe and key together form the path that is
    // looked up below, so leaving one out would make the lookup miss.
    SeqPathScope keyframeScope(keyframe->identity);
    CSequenceInstance* instance = PtrArray_Get(c.element->sequenceInstanceId);
    if (!instance || !instance->spawnedInstances) return;
    Matrix saved, identity;
    Graphics::GetMatrix(kMatrixWorld, saved);
    // Instances are drawn with an identity world, so neither the element's placement nor the
    // track's node matrix applies to them here. The returns above happen before the matrix is
    // touched and need no restore.
    Matrix_Identity(identity);
    Graphics::SetMatrix(kMatrixWorld, identity);
    std::vector<CTrackKeyBase*> keys;
    keyframe->CollectChannelKeys(&keys);
    for (CTrackKeyBase* key : keys) {
        if (!key) continue;
        SeqPathScope keyScope(key->identity);
        SeqPathKey path = SeqPath_Copy();
        const auto* entry = SeqPathMap_Find(*instance->spawnedInstances, path);
        const int32_t id = entry ? entry->value.instanceId : -1;
        SeqPath_Free(&path);
        if (id < 0) continue;
        CInstance* drawn = InstanceIdHash_Find(id);
        if (drawn && Instance_IsDrawable(drawn) && drawn->object) Room_DrawInstance(drawn);
    }
    Graphics::SetMatrix(kMatrixWorld, saved);
}

// ---- nested sequences -----------------------------------------------------------------

void DrawNestedKeyframe(const TrackContext& c, const IKeyframeStore* store, int32_t index, TrackEvalNode& node)
{
    const CSequenceTrackKey* key = FirstKeyAt<CSequenceTrackKey>(store, index);
    if (!key) return;
    CSequence* nested = IntArray_Get(key->sequence);
    if (!nested) return;
    const KeyframeBase* keyframe = store->keyframes[index];
    // These three steps lead from the track to the nested sequence's own tracks, so instances
    // inside it are looked up under their full path in the outer instance's map.
    SeqPathScope keyframeScope(keyframe->identity);
    SeqPathScope keyScope(key->identity);
    SeqPathScope nestedScope(nested->identity);
    const float start = keyframe->frame;
    const float span = Keyframe_GetSpan(store, index, c.sequence->length);
    const float h = std::trunc(c.head);
    // The whole part of the head decides: a keyframe at 10 with span 5 is drawn from head 10 up to
    // 14.9, and not at 15. Other keyframes of the caller's range drop out here.
    if (!(start <= h && h < start + span)) return;
    Graphics_InvalidateBounds();
    auto local = [&](float x) { return std::min(std::max(x, start), start + span - 1.0f) - start; };
    float rate = 1.0f;
    if (c.sequence->playbackSpeed != 0.0f) {
        // A nested speed of 60 inside a sequence of speed 30 moves 2 units per outer unit, so 3
        // units after the keyframe's start the nested head is at 6. The division is left out for
        // other speed types, and an outer speed of 0 keeps rate 1.
        rate = nested->playbackSpeed;
        if (c.sequence->playbackSpeedType == 0) rate /= c.sequence->playbackSpeed;
    }
    if (node.overrideFlags & kOverrideImageSpeed) rate *= node.imagespeed;
    float head = local(c.head) * rate;
    const float previous = local(c.previousHead) * rate;
    float direction = c.head < c.previousHead ? -1.0f : 1.0f;
    bool finished = false, wrapped = false;
    Sequence_WrapHeadPosition(nested, &head, &direction, &finished, &wrapped);
    DrawSequenceTracks(*c.rect, c.layer, c.element, node.firstChild, head, previous, direction, nested, true);
}

void DrawSequenceTrack(const TrackContext& c, CSequenceBaseTrack* track, TrackEvalNode& node)
{
    IKeyframeStore* store = track->GetKeyframeStore();
    if (!store) return;
    int32_t first[2], last[2];
    // Up to two ranges of keyframe indices come back, and a range with a negative end is skipped.
    // first may lie after last, so 3 to 1 visits 3, 2, 1; a range of one keyframe is visited once.
    if (!Sequence_FindTrackKeys(c.head, c.previousHead, c.direction, 1.0f, track, c.sequence, first, last)) return;
    for (int r = 0; r < 2; ++r) {
        if (first[r] < 0 || last[r] < 0) continue;
        const int32_t step = first[r] <= last[r] ? 1 : -1;
        for (int32_t k = first[r];; k += step) {
            DrawNestedKeyframe(c, store, k, node);
            if (k == last[r]) break;
        }
    }
}

// ---- clip masks -----------------------------------------------------------------------

void DrawClipPart(const TrackContext& c, CSequenceBaseTrack* part, TrackEvalNode* node)
{
    if (!part) return;
    SeqPathScope scope(part->identity);
    if (node) DrawTrackList(c, part->firstSubTrack, node->firstChild);
}

void DrawClipMaskTrack(const TrackContext& c, CSequenceBaseTrack* track, TrackEvalNode& node)
{
    // The mask and subject parts among the sub-tracks, with their nodes.
    CSequenceBaseTrack *mask = nullptr, *subject = nullptr;
    TrackEvalNode *maskNode = nullptr, *subjectNode = nullptr;
    // Nodes are handed out by the same rule as in DrawTrackList: a parameter or disabled sub-track
    // takes none, and each other one moves n on, whether or not it is a part. The two walks have
    // to agree, or a part would be drawn with another track's node.
    TrackEvalNode* n = node.firstChild;
    for (CSequenceBaseTrack* t = track->firstSubTrack; t; t = t->next) {
        if (IsParameterTrack(t->type) || !t->IsEnabled()) continue;
        if (t->type == kTrackClipMaskMask && !mask) mask = t, maskNode = n;
        if (t->type == kTrackClipMaskSubject && !subject) subject = t, subjectNode = n;
        if (n) n = n->nextSibling;
    }

    if (g_Clip.levels.empty()) {
        for (int i = 0; i < kStates; ++i) g_Clip.saved[i] = GPUState_GetRenderState(kStateIndex[i]);
        GPUState_SetRenderState(kStateIndex[kStencilOn], 1);
    }
    const uint32_t* saved = g_Clip.saved;
    ClipLevel level;
    std::fill(level.values, level.values + kStates, kUnchanged);
    // The depth counted from 1 is the reference value: 1 for an outermost mask, 2 for one nested
    // in it.
    level.values[kRef] = static_cast<uint32_t>(g_Clip.levels.size() + 1);
    level.values[kStencilOn] = 1;
    level.values[kFunc] = kCmpGreater;
    level.values[kPassOp] = kOpReplace;
    level.values[kColourWrite] = 0;
    level.values[kZWrite] = 0;
    // The stack takes a copy, so later changes have to go through SetLevelStates; writing to the
    // local level would have no effect.
    g_Clip.levels.push_back(level);
    ApplyLevel(level.values);
    const bool only = g_Clip.levels.size() == 1;
    // Only the mask's opaque pixels mark the stencil.
    const bool alphaWasOff = saved[kAlphaTest] == 0;
    // Alpha reference 0 with a greater test lets through pixels whose alpha is above 0. If alpha
    // testing was already on, the existing reference and function stay in force.
    if (alphaWasOff) SetLevelStates({{kAlphaTest, 1}, {kAlphaRef, 0}, {kAlphaFunc, kCmpGreater}});

    DrawClipPart(c, mask, maskNode);

    SetLevelStates({{kPassOp, kSequenceOpIncrement},
                    {kFunc, only ? kCmpLessEqual : kSequenceCmpEqual},
                    {kColourWrite, only ? saved[kColourWrite] : 0},
                    {kZWrite, only ? saved[kZWrite] : 0}});
    if (alphaWasOff) SetLevelStates({{kAlphaTest, saved[kAlphaTest]}});
    DrawClipPart(c, subject, subjectNode);

    if (alphaWasOff) SetLevelStates({{kAlphaTest, 1}, {kAlphaRef, 0}, {kAlphaFunc, kCmpGreater}});
    SetLevelStates({{kPassOp, kOpZero}, {kFunc, kSequenceCmpEqual}, {kColourWrite, 0}, {kZWrite, 0}});
    DrawClipPart(c, mask, maskNode);

    g_Clip.levels.pop_back();
    if (!g_Clip.levels.empty()) {
        // The level below had set every state this one touched.
        ApplyLevel(g_Clip.levels.back().values);
    } else {
        ApplyLevel(g_Clip.saved);
    }
}

// ---- the track walk ---------------------------------------------------------------------

void DrawTrackList(const TrackContext& c, CSequenceBaseTrack* first, TrackEvalNode* nodes)
{
    TrackEvalNode* node = nodes;
    for (CSequenceBaseTrack* track = first; track; track = track->next) {
        const int32_t type = track->type;
        if (IsParameterTrack(type)) continue;
        if (!track->IsEnabled()) continue;
        TrackEvalNode* current = node;
        // The node is used up before the visibility test. For the tracks A, a real track, hidden B
        // and C with nodes a, b, c, the real track takes none, B takes b undrawn and C gets c.
        if (node) node = node->nextSibling;
        if (!track->IsVisible()) continue;
        SeqPathScope scope(track->identity);
        // Mask and subject parts are drawn by DrawClipMaskTrack; the recursion below also reaches
        // them as sub-tracks of the clip mask and must not draw them again. A track without a node
        // has no matrix and is skipped together with its sub-tracks.
        if (type == kTrackClipMaskMask || type == kTrackClipMaskSubject || !current) continue;
        NodeWorldScope world(*current);
        switch (type) {
        case kTrackGraphic: DrawGraphicTrack(c, track, *current); break;
        case kTrackSequence: DrawSequenceTrack(c, track, *current); break;
        case kTrackClipMask: DrawClipMaskTrack(c, track, *current); break;
        case kTrackInstance: DrawInstanceTrack(c, track); break;
        default: break;
        }
        // Runs inside the node's world scope, so sub-tracks move with their parent. A hidden track
        // does not get this far, which leaves its whole subtree undrawn.
        if (track->firstSubTrack) DrawTrackList(c, track->firstSubTrack, current->firstChild);
    }
}

}  // namespace

float Keyframe_GetSpan(const IKeyframeStore* store, int32_t index, float sequenceLength)
{
    if (!store || index < 0 || index >= store->count) return 0.0f;
    const KeyframeBase* keyframe = store->keyframes[index];
    if (!keyframe->stretch) return keyframe->length;
    // A stretched keyframe runs to the next one, and the last to the end of the sequence: keys at
    // 10 and 25 in a sequence of length 60 span 15 and 35.
    const float end = index + 1 < store->count ? store->keyframes[index + 1]->frame : sequenceLength;
    return end - keyframe->frame;
}

void DrawSequenceTracks(const DrawRect& rect, RoomLayer* layer, SequenceElement* element, TrackEvalNode* nodes,
                        float head, float previousHead, float direction, CSequence* sequence, bool nested)
{
    if (!sequence || !element) return;
    const TrackContext c{&rect, layer, element, head, previousHead, direction, sequence, nested};
    // The origin is taken out for the outermost sequence and not again for nested ones. A zero
    // origin skips the matrix work, as the shift would be an identity.
    if (nested || (sequence->xorigin == 0.0f && sequence->yorigin == 0.0f)) {
        DrawTrackList(c, sequence->firstTrack, nodes);
        return;
    }
    Matrix saved, shift, world;
    Graphics::GetMatrix(kMatrixWorld, saved);
    Matrix_Identity(shift);
    shift.SetTranslation(-sequence->xorigin, -sequence->yorigin, 0.0f);
    Matrix::Multiply(world, shift, saved);
    Graphics::SetMatrix(kMatrixWorld, world);
    DrawTrackList(c, sequence->firstTrack, nodes);
    Graphics::SetMatrix(kMatrixWorld, saved);
}

void DrawSequenceElement(const DrawRect& rect, RoomLayer* layer, LayerElement* base)
{
    auto* element = static_cast<SequenceElement*>(base);
    CSequenceInstance* instance = PtrArray_Get(element->sequenceInstanceId);
    if (!instance || !instance->rootEvalNode) return;
    CSequence* sequence = IntArray_Get(instance->sequence);
    if (!sequence) return;
    Matrix saved;
    Graphics::GetMatrix(kMatrixWorld, saved);
    const bool placed = element->x != 0.0f || element->y != 0.0f || element->angle != 0.0f ||
                        element->xScale != 1.0f || element->yScale != 1.0f;
    if (placed) {
        // Scale, turn about the scaled origin, then place at (x, y).
        const float ox = sequence->xorigin * element->xScale, oy = sequence->yorigin * element->yScale;
        Matrix m, step;
        Matrix_Identity(m);
        m.At(0, 0) = element->xScale;
        m.At(1, 1) = element->yScale;
        Matrix_Identity(step);
        step.SetTranslation(-ox, -oy, 0.0f);
        Matrix::Multiply(m, m, step);
        Matrix::BuildRotationZ(step, element->angle);
        Matrix::Multiply(m, m, step);
        Matrix_Identity(step);
        step.SetTranslation(ox, oy, 0.0f);
        Matrix::Multiply(m, m, step);
        m.SetTranslation(element->x, element->y, 0.0f);
        Matrix world;
        Matrix::Multiply(world, m, saved);
        Graphics::SetMatrix(kMatrixWorld, world);
    }
    {
        // The sequence's identity precedes those of its tracks in the path that DrawInstanceTrack
        // looks up, so this scope has to surround the whole walk.
        SeqPathScope scope(sequence->identity);
        DrawSequenceTracks(rect, layer, element, instance->rootEvalNode, instance->headPosition,
                           instance->previousHeadPosition, instance->headDirection, sequence, false);
    }
    if (placed) Graphics::SetMatrix(kMatrixWorld, saved);
}

int32_t ClipMask_ActiveLevels() { return static_cast<int32_t>(g_Clip.levels.size()); }

// Drops the records without setting any render state. With the stack empty, the next mask saves
// the current states anew.
void ClipMask_Reset() { g_Clip.levels.clear(); }
