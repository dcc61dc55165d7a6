#include "game/instance_save.h"

#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "core/hash_map.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_value_stream.h"
#include "data/save_record_io.h"
#include "game/code_tables.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "game/instance_motion.h"
#include "vm/global_save.h"
#include "vm/value_save.h"
#include "vm/variable_names.h"

namespace {

// Bits that describe where the instance sits in the runtime's own lists and
// trees, not the game's state: a freshly read instance keeps its own.
constexpr uint32_t kReaderOwnedFlags = kInstOnLayer | kInstInTree | kInstObjectChangeQueued | kInstInDeactivatedList;

// Smallest saved member: the id and the value's kind word.
constexpr int64_t kMinMemberBytes = 8;
constexpr int32_t kMaxMembers = 1 << 24;
// In place of a member id: the member's name follows (a zero-terminated
// text), then its value. Members whose ids a run makes as it first uses
// their names go by name, so that a load in another run puts each value
// under its own name; an id the data file fixes goes as it is.
constexpr int32_t kNamedMember = -1;

// The ids the record lists, in order: set entries of the slot array, then the
// member map's occupied entries.
std::vector<int32_t> MemberIds(const CInstance* instance)
{
    std::vector<int32_t> ids;
    if (instance->slots != nullptr)
        for (int32_t k = 0; k < instance->slotCount; ++k)
            if (instance->slots[k].Kind() != VALUE_UNSET) ids.push_back(k);
    if (instance->members != nullptr) {
        int32_t cursor = -1;
        int32_t id = 0;
        while (instance->members->Iterate(&cursor, &id, nullptr))
            if (instance->slots == nullptr || id < 0 || id >= instance->slotCount) ids.push_back(id);
    }
    return ids;
}

RValue* MemberForWrite(CInstance* instance, int32_t id)
{
    if (instance->slots != nullptr && id >= 0 && id < instance->slotCount) return &instance->slots[id];
    return instance->GetOrAddSlot(id);
}

}  // namespace

void Instance_WriteSave(CInstance* instance, IBuffer* buffer)
{
    if (instance->flags & kInstBoxDirty) Instance_ComputeBBox(instance, true);
    SaveWriter w(buffer);
    w.S32(instance->i_id);
    w.U32(instance->flags);
    w.S32(instance->i_objindex);
    w.S32(instance->i_spriteindex);
    w.F32(instance->i_imageindex);
    w.F32(instance->i_imagespeed);
    w.F32(instance->i_imagescalex);
    w.F32(instance->i_imagescaley);
    w.F32(instance->i_imageangle);
    w.F32(instance->i_imagealpha);
    w.U32(instance->i_imageblend);
    w.S32(instance->i_maskindex);
    w.F32(instance->depth);
    for (float v : {instance->i_x, instance->i_y, instance->i_xstart, instance->i_ystart, instance->i_xprevious,
                    instance->i_yprevious, instance->i_direction, instance->i_speed, instance->i_friction,
                    instance->i_gravitydir, instance->i_gravity, instance->i_hspeed, instance->i_vspeed})
        w.F32(v);
    for (int32_t b : instance->i_bbox) w.S32(b);
    w.Bool(instance->flags & kInstPersistent);
    for (int32_t t : instance->i_timer) w.S32(t);
    const PathTimelineState* p = instance->pathTimeline;
    w.Bool(p != nullptr);
    if (p) {
        w.S32(p->pathIndex);
        w.F32(p->pathPosition);
        w.F32(p->pathPositionPrevious);
        w.F32(p->pathSpeed);
        w.F32(p->pathScale);
        w.F32(p->pathOrientation);
        w.S32(p->pathEndAction);
        w.F32(p->pathXOffset);
        w.F32(p->pathYOffset);
        w.S32(p->timelineIndex);
        w.F32(p->timelinePositionPrevious);
        w.F32(p->timelinePosition);
        w.F32(p->timelineSpeed);
    }
    w.S32(instance->layerId);
    const std::vector<int32_t> ids = MemberIds(instance);
    w.S32(static_cast<int32_t>(ids.size()));
    BufferValueStream stream(buffer);
    for (int32_t id : ids) {
        const char* name = VARI_IdIsFixed(id) ? nullptr : SavedMemberName(id);
        if (name) {
            w.S32(kNamedMember);
            w.Str(name);
        } else {
            w.S32(id);
        }
        WriteValue(MemberForWrite(instance, id), &stream);
    }
}

bool Instance_ReadSave(CInstance* instance, SaveReader& r, bool link)
{
    const int32_t id = r.S32();
    const uint32_t savedFlags = r.U32();
    const int32_t objectIndex = r.S32();
    if (!r.Ok()) return false;
    instance->i_id = id;
    instance->Instance_SetObject(objectIndex, link && (savedFlags & kInstDeactivated) == 0);
    // The object's defaults (visible, solid, persistent) give way to the record.
    instance->flags = (savedFlags & ~kReaderOwnedFlags) | (instance->flags & kReaderOwnedFlags);
    instance->seenFrameCount = -1.0f;
    instance->i_spriteindex = r.S32();
    instance->i_imageindex = r.F32();
    instance->i_imagespeed = r.F32();
    instance->i_imagescalex = r.F32();
    instance->i_imagescaley = r.F32();
    instance->i_imageangle = r.F32();
    instance->i_imagealpha = r.F32();
    instance->i_imageblend = r.U32();
    instance->i_maskindex = r.S32();
    instance->depth = r.F32();
    for (float* v : {&instance->i_x, &instance->i_y, &instance->i_xstart, &instance->i_ystart, &instance->i_xprevious,
                     &instance->i_yprevious, &instance->i_direction, &instance->i_speed, &instance->i_friction,
                     &instance->i_gravitydir, &instance->i_gravity, &instance->i_hspeed, &instance->i_vspeed})
        *v = r.F32();
    for (int32_t& b : instance->i_bbox) b = r.S32();
    if (r.S32() != 0) instance->flags |= kInstPersistent;
    else instance->flags &= ~kInstPersistent;
    for (int32_t& t : instance->i_timer) t = r.S32();
    if (!r.Ok()) return false;
    instance->RecomputePlainDrawing();
    if (r.S32() != 0) {
        Instance_SetPathIndex(instance, r.S32());
        Instance_SetPathPosition(instance, r.F32());
        Instance_SetPathPositionPrevious(instance, r.F32());
        Instance_SetPathSpeed(instance, r.F32());
        Instance_SetPathScale(instance, r.F32());
        Instance_SetPathOrientation(instance, r.F32());
        Instance_SetPathEndAction(instance, r.S32());
        Instance_SetPathXOffset(instance, r.F32());
        Instance_SetPathYOffset(instance, r.F32());
        Instance_SetTimelineIndex(instance, r.S32());
        PathTimelineState* p = instance->PathTimeline();
        p->timelinePositionPrevious = r.F32();
        p->timelinePosition = r.F32();
        p->timelineSpeed = r.F32();
    }
    instance->layerId = r.S32();
    const int32_t count = r.Count(kMinMemberBytes, kMaxMembers);
    if (!r.Ok()) return false;
    BufferValueStream stream(r.Buffer());
    for (int32_t k = 0; k < count; ++k) {
        int32_t memberId = r.S32();
        if (memberId == kNamedMember) {
            // The id the game's own first use of the name would give it.
            const std::string name = r.Str();
            memberId = r.Ok() ? VariableIdForName(name.c_str(), true) : -1;
        }
        if (!r.Ok() || memberId < 0) {
            r.Fail();
            return false;
        }
        RValue value{};
        value.kind = VALUE_UNDEFINED;
        if (!ReadValue(&value, &stream)) {
            ReleaseValue(&value);
            r.Fail();
            return false;
        }
        {
            ContextStackScope owner(instance);
            RValue* slot = MemberForWrite(instance, memberId);
            CopyValue(slot, &value);
        }
        ReleaseValue(&value);
    }
    return r.Ok();
}
