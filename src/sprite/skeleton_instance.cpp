/*
 * Plays a skeleton's animations from the engine's frame numbers and gives scripts access to its
 * skins, attachments, slots, bones and events. Init builds the runtime objects over shared
 * skeleton data, Pose turns the change in frame since the last call into seconds on the animation
 * state, and Delete frees what Init and CreateAttachment made. The setters mostly change that
 * state in between, and the result shows once Pose has recomputed world transforms and bounds.
 * Animation events reach the game through Skeleton_CurrentInstance, so a caller names the instance
 * there before posing. Pose can run game code that deletes the skeleton, which deletedFlag reports
 * back up the call stack.
 */
#include "sprite/skeleton_instance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/script_services.h"
#include "core/timing.h"
#include "data/async_event_maps.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/event_dispatch.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/texture_table.h"
#include "room/room.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "vm/value_conversions.h"

CInstance* Skeleton_CurrentInstance = nullptr;

namespace {

constexpr int32_t kOtherEvent = 7;
constexpr int32_t kAnimationUpdateEvent = 58;
constexpr int32_t kAnimationEvent = 59;

// Wraps into 0 up to total, also for negative values, where fmod keeps the sign: -3 over 10 gives
// fmod -3, then 7. A total of zero or less gives 0 instead of a NaN.
float PositiveMod(float value, float total)
{
    if (total <= 0) return 0;
    float r = std::fmod(value, total);
    if (r < 0) r += total;
    return r;
}

// Game speed (or the room's speed in older games).
double GameFps()
{
    // 30 serves while there is no current room, so the older path has a usable rate before a room
    // starts.
    if (!GameVersion2Flag) return g_RunState.currentRoom ? double(g_RunState.currentRoom->speed) : 30.0;
    return GameFrameTimer.GetFps();
}

// Bridges the runtime's callback signature to the public function, whose type is a plain int so
// that the header gets by with forward declarations.
void Listener(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event)
{
    Skeleton_OnAnimationEvent(state, int(type), entry, event);
}

void WarnNoAnimation(const char* name)
{
    DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
}

} // namespace

// With a speedType of 0 the sprite's speed is already in frames per second; another type, or no
// sprite, falls back to the game's rate. At a sprite speed of 15 a 2 second animation has 30
// frames.
double Skeleton_Fps(const CSprite* sprite)
{
    if (!GameVersion2Flag) return GameFps();
    if (sprite && sprite->speedType == 0) return sprite->speed;
    return GameFrameTimer.GetFps();
}

// A sprite without valid skeleton data leaves the instance empty, with null runtime pointers; many
// methods test skeleton or data for that case.
CSkeletonInstance::CSkeletonInstance(CSprite* sprite) : sprite_(sprite)
{
    if (sprite && sprite->skeleton && sprite->skeleton->IsValid()) Init(sprite->skeleton->data);
}

CSkeletonInstance::~CSkeletonInstance()
{
    // The flag is a local of a Pose call still on the stack; setting it tells that call to leave
    // without touching members again.
    if (deletedFlag) *deletedFlag = true;
    Delete();
}

// Starts over from the given data, which stays owned by the caller. Null data leaves the instance
// empty after the old objects are freed.
void CSkeletonInstance::Init(spSkeletonData* skeletonData)
{
    Delete();
    if (!skeletonData) return;
    data = skeletonData;
    skeleton = spSkeleton_create(data);
    // The root's own scale is kept before Pose overwrites it, since Pose multiplies the shown
    // scale by this base each time.
    baseScaleX = skeleton->root ? skeleton->root->scaleX : 1;
    baseScaleY = skeleton->root ? skeleton->root->scaleY : 1;
    stateData = spAnimationStateData_create(data);
    state = spAnimationState_create(stateData);
    state->rendererObject = this;
    state->listener = Listener;
    // A null name picks the first animation, so track 0 has something to play and currentAnimation
    // is set from the start.
    if (!data->animations.empty()) SetAnimation(nullptr);
    if (data->defaultSkin) spSkeleton_setSkinByName(skeleton, data->defaultSkin->name.c_str());
    // Setting the slots to the setup pose after the skin makes them take their attachments from
    // that skin.
    spSkeleton_setSlotsToSetupPose(skeleton);
    bounds = spSkeletonBounds_create();
}

// Frees the objects from user to used: the state before its state data, the skeleton before the
// made attachments its slots may point at, and those before the atlases whose regions they refer
// to. The pointers are then nulled so that a second Delete or a new Init does not free them twice.
// The skeleton data is only forgotten, not freed.
void CSkeletonInstance::Delete()
{
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
    spSkeletonBounds_dispose(bounds);
    for (spRegionAttachment* a : createdAttachments) spAttachment_dispose(a);
    // The small atlases share sprite textures: their pages leave them alone.
    for (spAtlas* atlas : createdAtlases) spAtlas_dispose(atlas);
    createdAttachments.clear();
    createdAtlases.clear();
    state = nullptr;
    stateData = nullptr;
    skeleton = nullptr;
    bounds = nullptr;
    currentAnimation = nullptr;
    data = nullptr;
}

// Rebuilds from the same data, then replays the other's animations, skin, attachments and pose.
// The runtime objects are made anew; only the skeleton data is shared.
void CSkeletonInstance::CopyFrom(const CSkeletonInstance& other)
{
    sprite_ = other.sprite_;
    Init(other.data);
    if (!skeleton) return;
    for (size_t t = 0; t < other.state->tracks.size(); ++t) {
        const spTrackEntry* e = other.state->tracks[t];
        if (!e || !e->animation) continue;
        // Track 0 goes through SetAnimation so that currentAnimation and lastFrame follow; higher
        // tracks have no such bookkeeping.
        if (t == 0) SetAnimation(e->animation->name.c_str());
        else spAnimationState_setAnimation(state, int(t), e->animation, true);
    }
    const spSkin* skin = other.skeleton->skin ? other.skeleton->skin : data->defaultSkin;
    if (skin) spSkeleton_setSkinByName(skeleton, skin->name.c_str());
    spSkeleton_setSlotsToSetupPose(skeleton);
    // Made attachments again, each with its own copy of the small atlas.
    for (size_t c = 0; c < other.createdAttachments.size() && c < other.createdAtlases.size(); ++c) {
        const spAtlas* from = other.createdAtlases[c];
        if (from->pages.empty() || from->regions.empty()) continue;
        auto* atlas = new spAtlas();
        spAtlasPage* page = spAtlasPage_create(atlas, nullptr);
        *page = *from->pages[0];
        // The struct copy also copied the other atlas as owner, so the page must be pointed back
        // at its own atlas, as the region is at its own page below.
        page->atlas = atlas;
        spAtlasRegion* region = spAtlasRegion_create();
        *region = *from->regions[0];
        region->page = page;
        atlas->regions.push_back(region);
        auto* made = new spRegionAttachment(*other.createdAttachments[c]);
        // The copied attachment still refers to the other instance's region, which goes away with
        // that instance.
        made->rendererObject = region;
        // Both lists grow together, so an index names an attachment and its atlas.
        createdAttachments.push_back(made);
        createdAtlases.push_back(atlas);
    }
    for (size_t s = 0; s < other.skeleton->slots.size() && s < skeleton->slots.size(); ++s) {
        const spAttachment* a = other.skeleton->slots[s]->attachment;
        // The lookup is by name and includes the attachments just remade, so this has to come
        // after them. An empty slot in the other is emptied here too.
        SetAttachment(skeleton->slots[s]->data->name.c_str(), a ? a->name.c_str() : nullptr, false);
    }
    // Mix times come after the animations were set, so the copy does not crossfade from the first
    // animation that Init started.
    stateData->mixes = other.stateData->mixes;
    stateData->defaultMix = other.stateData->defaultMix;
    drawBounds = other.drawBounds;
    // The stored values are turned back into Pose's inputs: the sign and base scale are undone and
    // the angle negated again. With a stored scale of 1, sign -1 and base 0.5, -2 is passed and
    // Pose arrives at -1 once more. The null instance keeps the update event from being raised.
    Pose(other.lastFrame, other.poseX_, other.poseY_, other.poseSignX_ * other.poseScaleX_ / baseScaleX,
         other.poseSignY_ * other.poseScaleY_ / baseScaleY, -other.poseAngle_, nullptr, sprite_);
    direction = 0;
    poseDirty = false;
}

// Expects values as Pose stores them: scales with the base scale applied and the angle negated.
// The comparison is exact, and a scale of zero counts as positive.
bool CSkeletonInstance::PoseUnchanged(float frame, float x, float y, float sx, float sy, float rotation) const
{
    return posed_ && !poseDirty && frame == lastFrame && x == poseX_ && y == poseY_ && std::fabs(sx) == poseScaleX_ &&
           std::fabs(sy) == poseScaleY_ && (sx < 0 ? -1.0f : 1.0f) == poseSignX_ &&
           (sy < 0 ? -1.0f : 1.0f) == poseSignY_ && rotation == poseAngle_;
}

// Applies a new pose if the inputs changed, raises the update event if there is an instance, then
// refreshes world transforms and bounds. Only deletion by that event gives false; an empty
// instance gives true.
bool CSkeletonInstance::Pose(float frame, float x, float y, float xscale, float yscale, float angle,
                             CInstance* instance, CSprite* sprite)
{
    if (!skeleton) return true;
    // A frame that is no number would stay in the track time for good.
    if (!std::isfinite(frame)) frame = 0;
    const float sx = xscale * baseScaleX, sy = yscale * baseScaleY;
    // The engine shows y downwards, so its angles turn the opposite way from the skeleton's.
    const float rotation = -angle;
    const bool unchanged = PoseUnchanged(frame, x, y, sx, sy, rotation);
    // With an instance the event is still raised on an unchanged pose, and the transforms below
    // are refreshed in case its code moved bones.
    if (unchanged && !instance) return true;
    if (!unchanged) {
        skeleton->x = x;
        skeleton->y = y;
        // Mirroring goes into the skeleton's scale and the size into the root bone. An xscale of
        // -2 with a base of 0.5 gives skeleton scale -1 and root scale 1.
        skeleton->scaleX = sx < 0 ? -1.0f : 1.0f;
        skeleton->scaleY = sy < 0 ? -1.0f : 1.0f;
        if (skeleton->root) {
            skeleton->root->scaleX = std::fabs(sx);
            skeleton->root->scaleY = std::fabs(sy);
            skeleton->root->rotation = rotation;
        }
        const spTrackEntry* track0 = Track(0);
        if (track0 && track0->animation) {
            CSprite* owner = sprite;
            // The speed comes from the sprite passed in, else the instance's current sprite, else
            // the sprite this was built for.
            if (!owner && instance) owner = Sprite_Lookup(instance->i_spriteindex);
            if (!owner) owner = sprite_;
            const float total = float(Skeleton_Fps(owner)) * track0->animation->duration;
            // An empty animation or a stopped clock has no frames to advance, and the division by
            // total below relies on this test.
            if (total > 0) {
                // Both frames are wrapped into one cycle, so only the place within the animation
                // counts, not how many loops went by.
                float now = PositiveMod(frame, total), old = PositiveMod(lastFrame, total);
                if (poseDirty || now != old) {
                    int32_t dir = now > old ? 1 : (now < old ? -1 : 0);
                    // A jump of half a cycle or more is more likely a loop than a real change of
                    // direction, so no direction is remembered from it.
                    if (std::fabs(now - old) >= total / 2) dir = 0;
                    // The direction of the previous step tells a loop from a step back. With 60
                    // frames, going forward from 58 to 2 makes now 62, a step of 4 and not -56;
                    // going backward from 2 to 58 makes old 62, a step of -4.
                    if (direction >= 1 && now < old) now += total;
                    else if (direction < 0 && now > old) old += total;
                    direction = dir;
                    // Without a known direction, a drop of nearly the whole cycle still counts as
                    // a forward loop: 59 to 0 of 60 frames gives 60 - 59 = 1.
                    const float delta = ((old - now >= total - 1) ? now + total : now) - old;
                    const spAnimation* playing = currentAnimation ? currentAnimation : track0->animation;
                    // The step is a share of the cycle turned into seconds: 4 of 60 frames in a 2
                    // second animation is about 0.133 seconds.
                    spAnimationState_update(state, delta / total * playing->duration);
                }
            }
        }
        spAnimationState_apply(state, skeleton);
        // The frame is stored unwrapped because PoseUnchanged compares it with the raw input.
        lastFrame = frame;
        poseX_ = x;
        poseY_ = y;
        poseScaleX_ = std::fabs(sx);
        poseScaleY_ = std::fabs(sy);
        poseSignX_ = skeleton->scaleX;
        poseSignY_ = skeleton->scaleY;
        poseAngle_ = rotation;
        posed_ = true;
        poseDirty = false;
    }
    if (instance) {
        // The event may change the instance's sprite and so delete this.
        bool deleted = false;
        // Pose can be entered again from the event's code, so the outer call's flag is kept and
        // either restored or told of the deletion. The destructor sees only the innermost flag.
        bool* const outer = deletedFlag;
        deletedFlag = &deleted;
        // The event comes after the animation is applied and before world transforms are computed,
        // so bone changes made in it show in this very pose.
        PerformEventSafe(instance, instance, kOtherEvent, kAnimationUpdateEvent);
        if (deleted) {
            if (outer) *outer = true;
            return false;
        }
        // The local flag ends with this call, so the member must not go on pointing at it.
        deletedFlag = outer;
    }
    // The event's code may have emptied the instance without deleting it, which leaves nothing to
    // update.
    if (!skeleton) return true;
    spSkeleton_updateWorldTransform(skeleton);
    spSkeletonBounds_update(bounds, skeleton, true);
    return true;
}

spTrackEntry* CSkeletonInstance::Track(int32_t track) const { return spAnimationState_getCurrent(state, track); }

// The result tells whether a mix is under way, not whether the animation was found. Without a mix
// lastFrame restarts at 0; with one it stays, so the next Pose steps on from the current frame.
bool CSkeletonInstance::SetAnimation(const char* name)
{
    if (!data) return false;
    spAnimation* animation = name ? spSkeletonData_findAnimation(data, name)
                                  : (data->animations.empty() ? nullptr : data->animations[0]);
    if (!animation) return false;
    spTrackEntry* entry = spAnimationState_setAnimation(state, 0, animation, true);
    currentAnimation = animation;
    if (!entry || entry->mixDuration == 0) {
        lastFrame = 0;
        return false;
    }
    return true;
}

// Track 0 also drives the frame count and goes to SetAnimation. Other tracks give false even when
// the animation was set, since they leave lastFrame alone.
bool CSkeletonInstance::SetAnimationExt(const char* name, int32_t track)
{
    if (!data || track < 0) return false;
    if (track == 0) return SetAnimation(name);
    spAnimation* animation = spSkeletonData_findAnimation(data, name);
    if (!animation) return false;
    spAnimationState_setAnimation(state, track, animation, true);
    return false;
}

void CSkeletonInstance::ClearTrack(int32_t track)
{
    if (state && track >= 0 && size_t(track) < state->tracks.size()) spAnimationState_clearTrack(state, track);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float duration)
{
    spAnimationStateData_setMixByName(stateData, from, to, duration);
}

std::string CSkeletonInstance::GetAnimationName(int32_t track) const
{
    const spTrackEntry* e = Track(track);
    return e && e->animation ? e->animation->name : std::string();
}

// Frames in one cycle, possibly with a fraction: 24 frames per second over 1.5 seconds gives 36.
float CSkeletonInstance::GetTrackFrameCount(const CSprite* sprite, int32_t track) const
{
    const spTrackEntry* e = Track(track);
    if (!e || !e->animation) return 0;
    return float(Skeleton_Fps(sprite) * e->animation->duration);
}

float CSkeletonInstance::GetTrackFrame(int32_t track) const
{
    const spTrackEntry* e = Track(track);
    const double fps = GameFps();
    if (!e || !e->animation || fps <= 0) return 0;
    // The track time can run past the end of a looping animation, so it is wrapped: at 30 frames
    // per second, 2.5 seconds into a 2 second animation is 75 over 60, frame 15.
    return PositiveMod(float(fps * e->trackTime), float(fps * e->animation->duration));
}

void CSkeletonInstance::SetFrame(int32_t track, float frame)
{
    spTrackEntry* e = Track(track);
    const double fps = GameFps();
    if (!e || !e->animation || fps <= 0) return;
    // The frame is wrapped before it becomes seconds: 75 at 30 frames per second over 2 seconds
    // becomes 15, so 0.5 seconds.
    e->trackTime = float(PositiveMod(frame, float(fps * e->animation->duration)) / fps);
    // Forces the next Pose to apply the new time even if its inputs are the same. Pose adds only
    // the difference from lastFrame, so the time set here is kept as the base.
    poseDirty = true;
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const
{
    const spAnimation* a = data ? spSkeletonData_findAnimation(data, name) : nullptr;
    if (!a) {
        WarnNoAnimation(name);
        return 0;
    }
    return a->duration;
}

int32_t CSkeletonInstance::GetAnimationFrames(const char* name) const
{
    const spAnimation* a = data ? spSkeletonData_findAnimation(data, name) : nullptr;
    if (!a) {
        WarnNoAnimation(name);
        return 0;
    }
    // Adding a half before truncating rounds to the nearest frame: 29.7 gives 30 and 15.3 gives
    // 15.
    return int32_t(std::trunc(GameFps() * a->duration + 0.5));
}

std::vector<float> CSkeletonInstance::GetEventFrames(const char* animation, const char* event) const
{
    std::vector<float> frames;
    const spAnimation* a = data ? spSkeletonData_findAnimation(data, animation) : nullptr;
    if (!a) {
        WarnNoAnimation(animation);
        return frames;
    }
    const double fps = GameFps();
    for (const spTimeline* t : a->timelines) {
        // The const_cast is needed because asEventTimeline is not a const method; the timeline is
        // only read.
        const spEventTimeline* events = const_cast<spTimeline*>(t)->asEventTimeline();
        if (!events) continue;
        for (size_t i = 0; i < events->events.size(); ++i)
            if (event && events->events[i]->data->name == event) frames.push_back(float(events->frames[i] * fps));
        if (frames.empty())
            DebugConsole->Output("WARNING: Could not find event with name \"%s\" in animation \"%s\"\n",
                                 event ? event : "", animation ? animation : "");
        // The search ends with the first event timeline, whether or not a key matched. Key times
        // may fall between frames: 0.25 seconds at 30 per second is 7.5.
        return frames;
    }
    DebugConsole->Output("WARNING: Could not find any events in animation \"%s\"\n", animation ? animation : "");
    return frames;
}

void CSkeletonInstance::SetSkin(const char* name)
{
    if (!skeleton) return;
    // A null name means the default skin, if the data has one.
    if (!name && data->defaultSkin) name = data->defaultSkin->name.c_str();
    spSkeleton_setSkinByName(skeleton, name);
    // Resetting the slots makes the new skin's attachments appear, and also undoes slot colours
    // and attachments set earlier.
    spSkeleton_setSlotsToSetupPose(skeleton);
}

std::string CSkeletonInstance::GetSkinName() const
{
    return skeleton && skeleton->skin ? skeleton->skin->name : std::string();
}

// A null name empties the slot. An unknown slot or attachment name changes nothing, so the slot
// keeps what it shows.
void CSkeletonInstance::SetAttachment(const char* slotName, const char* name, bool createdOnly)
{
    if (!skeleton) return;
    const int index = spSkeleton_findSlotIndex(skeleton, slotName);
    if (index < 0) return;
    spSlot* slot = skeleton->slots[size_t(index)];
    if (!name) {
        spSlot_setAttachment(slot, nullptr);
        return;
    }
    spAttachment* found = nullptr;
    if (!createdOnly) {
        // The current skin comes first, then the other skins, then the made attachments. A made
        // one that shares a skin attachment's name is therefore reached only with createdOnly.
        found = spSkin_getAttachment(skeleton->skin, index, name);
        for (size_t s = 0; !found && s < data->skins.size(); ++s)
            if (data->skins[s] != skeleton->skin) found = spSkin_getAttachment(data->skins[s], index, name);
    }
    // Among made attachments of the same name the earliest wins.
    for (size_t c = 0; !found && c < createdAttachments.size(); ++c)
        if (createdAttachments[c]->name == name) found = createdAttachments[c];
    if (found) spSlot_setAttachment(slot, found);
}

// Builds a one-region atlas over the sprite's existing texture and lets the runtime's loader make
// the attachment from it. No slot changes: SetAttachment shows it later by name.
bool CSkeletonInstance::CreateAttachment(const char* name, CSprite* sprite, int32_t frame, float xOrigin,
                                         float yOrigin, float xScale, float yScale, float rotation, int32_t colour,
                                         float alpha)
{
    if (!skeleton || !name) return false;
    if (!sprite || sprite->frames.empty() || !sprite->frames[0]) {
        OutputConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                              sprite && sprite->name ? sprite->name : "");
        return false;
    }
    const int32_t count = int32_t(sprite->frames.size());
    // The frame number wraps both ways: -1 of 4 frames becomes 3. A missing frame falls back to
    // frame 0, which was checked above.
    const TPageEntry* entry = sprite->frames[size_t(((frame % count) + count) % count)];
    if (!entry) entry = sprite->frames[0];
    const int32_t texture = TPageEntry_Get(entry, kTPageTexture);
    const int32_t x = TPageEntry_Get(entry, kTPageSourceX), y = TPageEntry_Get(entry, kTPageSourceY);
    const int32_t w = TPageEntry_Get(entry, kTPageSourceWidth), h = TPageEntry_Get(entry, kTPageSourceHeight);
    const int32_t fullW = TPageEntry_Get(entry, kTPageBoundingWidth);
    const int32_t fullH = TPageEntry_Get(entry, kTPageBoundingHeight);
    if (w != fullW || h != fullH)
        DebugConsole->Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n",
                             sprite->name ? sprite->name : "");
    const TextureSlot* slot = Texture_GetSlot(texture);
    // The size is kept at 1 or more because the texture coordinates are divided by it.
    const int32_t texW = slot && slot->width > 0 ? slot->width : std::max(w, 1);
    const int32_t texH = slot && slot->height > 0 ? slot->height : std::max(h, 1);

    spAtlas* atlas = new spAtlas();
    spAtlasPage* page = spAtlasPage_create(atlas, name);
    page->rendererObject = texture;
    page->width = texW;
    page->height = texH;
    spAtlasRegion* region = spAtlasRegion_create();
    region->name = name;
    region->page = page;
    region->x = x;
    region->y = y;
    region->width = w;
    region->height = h;
    // Texture coordinates are fractions of the page: x 64 and width 32 on a 256 wide texture give
    // u 0.25 and u2 0.375.
    region->u = float(x) / float(texW);
    region->v = float(y) / float(texH);
    region->u2 = float(x + w) / float(texW);
    region->v2 = float(y + h) / float(texH);
    region->originalWidth = fullW;
    region->originalHeight = fullH;
    atlas->regions.push_back(region);
    spAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas);
    auto* made = static_cast<spRegionAttachment*>(
        spAttachmentLoader_createAttachment(loader, nullptr, SP_ATTACHMENT_REGION, name, name));
    // The loader is needed only for this one call. The atlas stays, because the attachment refers
    // to its region.
    spAttachmentLoader_dispose(loader);
    if (!made) {
        // The atlas is not yet in createdAtlases, so Delete would not find it and it has to be
        // freed here.
        spAtlas_dispose(atlas);
        return false;
    }
    // The frame's target offset is taken off the origin: an origin of 10 with an offset of 4
    // places it at 6.
    made->x = xOrigin - float(TPageEntry_Get(entry, kTPageTargetX));
    made->y = yOrigin - float(TPageEntry_Get(entry, kTPageTargetY));
    made->scaleX = xScale;
    made->scaleY = yScale;
    made->rotation = rotation;
    made->width = float(w);
    made->height = float(h);
    // Red is in the lowest byte, so 0x0000FF gives red 1 and green and blue 0.
    spColor_setFromFloats(&made->color, float(colour & 0xFF) / 255, float((colour >> 8) & 0xFF) / 255,
                          float((colour >> 16) & 0xFF) / 255, alpha);
    // The runtime works out the corner offsets from position, scale, rotation and size, so this
    // must follow all of those assignments.
    spRegionAttachment_updateOffset(made);
    createdAttachments.push_back(made);
    createdAtlases.push_back(atlas);
    return true;
}

std::string CSkeletonInstance::GetAttachment(const char* slotName) const
{
    const spSlot* slot = skeleton ? spSkeleton_findSlot(skeleton, slotName) : nullptr;
    return slot && slot->attachment ? slot->attachment->name : std::string();
}

int32_t CSkeletonInstance::GetSlotColour(const char* slotName) const
{
    const spSlot* slot = skeleton ? spSkeleton_findSlot(skeleton, slotName) : nullptr;
    // The -1 for a missing slot has the same bits as opaque white, 0xFFFFFFFF.
    if (!slot) return -1;
    // Clamping a copy keeps each channel within its byte and leaves the slot as it is. Fractions
    // are cut off, so 0.5 becomes 127, and the top byte is fixed at 255 whatever the slot's alpha.
    spColor c = slot->color;
    spColor_clamp(&c);
    const uint32_t value = uint32_t(c.r * 255) | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255) << 16 | 0xFF000000u;
    return int32_t(value);
}

// Sets only red, green and blue; alpha has its own setter and is kept.
void CSkeletonInstance::SetSlotColour(const char* slotName, int32_t colour)
{
    spSlot* slot = skeleton ? spSkeleton_findSlot(skeleton, slotName) : nullptr;
    if (!slot) return;
    slot->color.r = float(colour & 0xFF) / 255;
    slot->color.g = float((colour >> 8) & 0xFF) / 255;
    slot->color.b = float((colour >> 16) & 0xFF) / 255;
}

float CSkeletonInstance::GetSlotAlpha(const char* slotName) const
{
    const spSlot* slot = skeleton ? spSkeleton_findSlot(skeleton, slotName) : nullptr;
    return slot ? slot->color.a : 1.0f;
}

void CSkeletonInstance::SetSlotAlpha(const char* slotName, float alpha)
{
    spSlot* slot = skeleton ? spSkeleton_findSlot(skeleton, slotName) : nullptr;
    if (slot) slot->color.a = alpha;
}

// Reads the setup values from the bone's data, not the current pose. The map is cleared only once
// both bone and map are found, so a failed call leaves it as it was.
bool CSkeletonInstance::GetBoneData(const char* boneName, int32_t mapIndex) const
{
    const spBone* bone = skeleton ? spSkeleton_findBone(skeleton, boneName) : nullptr;
    if (!bone) return false;
    // Held until the function returns, so the map found by index stays valid while it is filled.
    DsMutexScope lock;
    CDS_Map* map = DsMap_Get(mapIndex);
    if (!map) return false;
    map->Clear();
    const spBoneData* d = bone->data;
    map->AddString("length", d->length, nullptr);
    map->AddString("x", d->x, nullptr);
    map->AddString("y", d->y, nullptr);
    map->AddString("angle", d->rotation, nullptr);
    map->AddString("xscale", d->scaleX, nullptr);
    map->AddString("yscale", d->scaleY, nullptr);
    map->AddString("parent", 0, d->parent ? d->parent->name.c_str() : "");
    return true;
}

// Reads the bone as it stands now. The world values date from the last world transform update, so
// they can lag behind local values just set by SetBoneState.
bool CSkeletonInstance::GetBoneState(const char* boneName, int32_t mapIndex) const
{
    const spBone* bone = skeleton ? spSkeleton_findBone(skeleton, boneName) : nullptr;
    if (!bone) return false;
    DsMutexScope lock;
    CDS_Map* map = DsMap_Get(mapIndex);
    if (!map) return false;
    map->Clear();
    map->AddString("x", bone->x, nullptr);
    map->AddString("y", bone->y, nullptr);
    map->AddString("angle", bone->rotation, nullptr);
    map->AddString("xscale", bone->scaleX, nullptr);
    map->AddString("yscale", bone->scaleY, nullptr);
    map->AddString("worldX", bone->worldX, nullptr);
    map->AddString("worldY", bone->worldY, nullptr);
    map->AddString("worldAngleX", spBone_getWorldRotationX(bone), nullptr);
    map->AddString("worldAngleY", spBone_getWorldRotationY(bone), nullptr);
    map->AddString("worldScaleX", spBone_getWorldScaleX(bone), nullptr);
    map->AddString("worldScaleY", spBone_getWorldScaleY(bone), nullptr);
    map->AddString("appliedAngle", bone->arotation, nullptr);
    // A root bone gets no "parent" key here, whereas GetBoneData stores an empty text.
    if (bone->parent) map->AddString("parent", 0, bone->parent->data->name.c_str());
    return true;
}

namespace {

// The real under a text key, when the map has it.
bool MapReal(CDS_Map* map, const char* key, float* out)
{
    // The key value is temporary and released right after the lookup; the entry found belongs to
    // the map.
    RValue k{};
    Script_SetString(&k, key);
    const DsMapEntry* e = map->Find(k);
    ReleaseValue(&k);
    // A missing key leaves the target untouched, so a map with only "x" changes only x.
    if (!e) return false;
    *out = float(ValueToReal(e->value));
    return true;
}

} // namespace

// Writes to the setup data, which skeletons made from the same data share, so the change is not
// limited to this instance.
bool CSkeletonInstance::SetBoneData(const char* boneName, int32_t mapIndex)
{
    spBone* bone = skeleton ? spSkeleton_findBone(skeleton, boneName) : nullptr;
    if (!bone) return false;
    DsMutexScope lock;
    CDS_Map* map = DsMap_Get(mapIndex);
    if (!map) return false;
    spBoneData* d = bone->data;
    MapReal(map, "length", &d->length);
    MapReal(map, "x", &d->x);
    MapReal(map, "y", &d->y);
    MapReal(map, "angle", &d->rotation);
    MapReal(map, "xscale", &d->scaleX);
    MapReal(map, "yscale", &d->scaleY);
    return true;
}

// Changes this instance's bone only. The next applied animation overwrites the values it keys, and
// Pose sets the root's scale and rotation itself, so the update event is the place where changes
// last into the shown pose.
bool CSkeletonInstance::SetBoneState(const char* boneName, int32_t mapIndex)
{
    spBone* bone = skeleton ? spSkeleton_findBone(skeleton, boneName) : nullptr;
    if (!bone) return false;
    DsMutexScope lock;
    CDS_Map* map = DsMap_Get(mapIndex);
    if (!map) return false;
    MapReal(map, "x", &bone->x);
    MapReal(map, "y", &bone->y);
    MapReal(map, "angle", &bone->rotation);
    MapReal(map, "xscale", &bone->scaleX);
    MapReal(map, "yscale", &bone->scaleY);
    return true;
}

void CSkeletonInstance::GetSlotDataInstance(CDS_List* list) const
{
    if (!list || !skeleton) return;
    for (const spSlot* slot : skeleton->slots)
        Skeleton_AppendSlotMap(list, slot->data->name.c_str(), slot->bone->data->name.c_str(),
                               slot->attachment ? slot->attachment->name.c_str() : "(none)");
}

void Skeleton_OnAnimationEvent(spAnimationState*, int type, spTrackEntry* entry, spEvent* event)
{
    // The runtime also reports other track changes, such as starts and ends, which are ignored.
    // Without a current instance there is no one to receive the event, and it is dropped.
    if (type != SP_ANIMATION_EVENT || !event || !Skeleton_CurrentInstance) return;
    CInstance* instance = Skeleton_CurrentInstance;
    const int32_t mapIndex = DsMap_Create();
    {
        // The lock covers only the work on the map and is released before the event, so game code
        // does not run under it.
        DsMutexScope lock;
        if (CDS_Map* map = DsMap_Get(mapIndex)) {
            map->AddString("name", 0, event->data ? event->data->name.c_str() : "");
            map->AddString("track", entry ? entry->trackIndex : 0, nullptr);
            map->AddString("integer", event->intValue, nullptr);
            map->AddString("float", event->floatValue, nullptr);
            // The key's own text wins; an empty one falls back to the default text in the event's
            // data.
            const char* text = !event->stringValue.empty() ? event->stringValue.c_str()
                               : event->data          ? event->data->stringValue.c_str()
                                                      : "";
            map->AddString("string", 0, text);
        }
    }
    // The event's code finds the map through this id. The map is destroyed right afterwards, so
    // that code has to copy whatever it wants to keep.
    EventDataMapId = mapIndex;
    PerformEventSafe(instance, instance, kOtherEvent, kAnimationEvent);
    {
        DsMutexScope lock;
        DsMap_Destroy(mapIndex);
    }
    EventDataMapId = -1;
}
