// Path and timeline variables over the instance's PathTimelineState block.
// The block is made on first need: getters read fixed defaults while it is
// missing and every setter but the two timeline flags makes it. The path
// fields are written through the instance's path setters (which clamp the
// positions).
#include "game/builtin_vars_game.h"
#include "game/instance.h"
#include "game/instance_motion.h"
#include "vm/builtin_vars_values.h"

namespace {

// Reads a field of the block, or the row's default without one.
template <class Read>
bool BlockRead(CInstance* self, RValue* out, double missing, Read read)
{
    const PathTimelineState* block = self->pathTimeline;
    return BVar_SetReal(out, block != nullptr ? read(*block) : missing);
}

bool FlagRead(CInstance* self, RValue* out, uint32_t bit) { return BVar_SetReal(out, (self->flags & bit) ? 1.0 : 0.0); }

bool FlagWrite(CInstance* self, RValue* value, uint32_t bit)
{
    if (BVar_RoundFlag(value)) {
        self->flags |= bit;
    } else {
        self->flags &= ~bit;
    }
    return true;
}

}  // namespace

// A getter over the block and a setter through the instance's path setter.
#define KV_PATH_ROW(Name, field, missing, convert, setter)                                        \
    bool GV_##Name(CInstance* self, int32_t, RValue* out)                                         \
    {                                                                                             \
        return BlockRead(self, out, missing, [](const PathTimelineState& b) { return b.field; }); \
    }                                                                                             \
    bool SV_##Name(CInstance* self, int32_t, RValue* value)                                       \
    {                                                                                             \
        setter(self, convert(value));                                                             \
        return true;                                                                              \
    }
KV_PATH_ROW(PathPosition, pathPosition, 0.0, BVar_Float, Instance_SetPathPosition)
KV_PATH_ROW(PathPositionPrevious, pathPositionPrevious, 0.0, BVar_Float, Instance_SetPathPositionPrevious)
KV_PATH_ROW(PathSpeed, pathSpeed, 0.0, BVar_Float, Instance_SetPathSpeed)
KV_PATH_ROW(PathScale, pathScale, 0.0, BVar_Float, Instance_SetPathScale)
KV_PATH_ROW(PathOrientation, pathOrientation, 0.0, BVar_Float, Instance_SetPathOrientation)
KV_PATH_ROW(PathEndAction, pathEndAction, 0.0, BVar_FloatRound, Instance_SetPathEndAction)
KV_PATH_ROW(TimelineIndex, timelineIndex, -1.0, BVar_FloatRound, Instance_SetTimelineIndex)
// Timeline position and speed have no coupled state: stored in the block.
KV_PATH_ROW(TimelinePosition, timelinePosition, -1.0, BVar_Float,
            [](CInstance* i, float v) { i->PathTimeline()->timelinePosition = v; })
KV_PATH_ROW(TimelineSpeed, timelineSpeed, -1.0, BVar_Float,
            [](CInstance* i, float v) { i->PathTimeline()->timelineSpeed = v; })
#undef KV_PATH_ROW

bool GV_PathIndex(CInstance* self, int32_t, RValue* out)
{
    return BlockRead(self, out, -1.0, [](const PathTimelineState& b) { return b.pathIndex; });
}

bool GV_TimelineRunning(CInstance* self, int32_t, RValue* out) { return FlagRead(self, out, kInstTimelineRunning); }
bool SV_TimelineRunning(CInstance* self, int32_t, RValue* value) { return FlagWrite(self, value, kInstTimelineRunning); }
bool GV_TimelineLoop(CInstance* self, int32_t, RValue* out) { return FlagRead(self, out, kInstTimelineLoop); }
bool SV_TimelineLoop(CInstance* self, int32_t, RValue* value) { return FlagWrite(self, value, kInstTimelineLoop); }

void PathTimeline_RegisterBuiltinVariables()
{
    static constexpr BuiltinVarRow kRows[] = {
        {"path_index", GV_PathIndex, nullptr},
        {"path_position", GV_PathPosition, SV_PathPosition},
        {"path_positionprevious", GV_PathPositionPrevious, SV_PathPositionPrevious},
        {"path_speed", GV_PathSpeed, SV_PathSpeed},
        {"path_scale", GV_PathScale, SV_PathScale},
        {"path_orientation", GV_PathOrientation, SV_PathOrientation},
        {"path_endaction", GV_PathEndAction, SV_PathEndAction},
        {"timeline_index", GV_TimelineIndex, SV_TimelineIndex},
        {"timeline_position", GV_TimelinePosition, SV_TimelinePosition},
        {"timeline_speed", GV_TimelineSpeed, SV_TimelineSpeed},
        {"timeline_running", GV_TimelineRunning, SV_TimelineRunning},
        {"timeline_loop", GV_TimelineLoop, SV_TimelineLoop},
    };
    BuiltinVar_RegisterRows(kRows);
}
