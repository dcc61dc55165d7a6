// Rows of the drawing group whose handlers come with their own subsystem:
// skeletons.
// They are registered now, in their places, so that function indices stay
// stable; until their subsystem lands each raises a runtime error naming the
// built-in and what is missing, never a made-up result. The skeleton blend-mode switch is real: it is only a stored byte.
#include <iterator>

#include "gfx/builtins_graphic.h"
#include "gfx/draw_state.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Fills the skeleton rows of the drawing function table with handlers that need no skeleton code.
// One shared handler serves the skeleton calls, so it takes the name for its error text from
// RunningBuiltinName, a pointer that may be null and is then replaced by a fixed text. The
// blend-mode pair works instead on g_SkeletonBlendModes, which one handler writes and the other
// reads. SkeletonFunctionRows hands the finished table to the caller, and no handler runs until a
// script calls it.
const char* Running() { return RunningBuiltinName ? RunningBuiltinName : "<unknown>"; }

// The parameters are unnamed because nothing is read from them, so one handler can stand behind
// rows of every argument count. It writes no result either.
void F_PendingSkeleton(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("%s() - not available: skeletal animation is not built yet", Running());
}

void F_DrawEnableSkeletonBlendmodes(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The result is set before the argument is read, so it holds -1 whatever the getter does. The
    // old setting is not returned.
    Graphic_SetReal(result, -1.0);
    g_SkeletonBlendModes = GetArgBool(args, 0);
}

void F_DrawGetEnableSkeletonBlendmodes(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The flag comes back as a real, 1 or 0.
    Graphic_SetReal(result, g_SkeletonBlendModes ? 1.0 : 0.0);
}

// Each row is script name, handler and argument count. Names, order and counts match kSkeletonRows
// in builtins_skeleton.cpp, so keep the two in step when adding a row.
const GraphicFunctionRow kSkeletonRows[] = {
    {"skeleton_animation_set", F_PendingSkeleton, 1},
    {"skeleton_animation_set_ext", F_PendingSkeleton, 2},
    {"skeleton_animation_get", F_PendingSkeleton, 0},
    {"skeleton_animation_get_ext", F_PendingSkeleton, 1},
    {"skeleton_animation_mix", F_PendingSkeleton, 3},
    {"skeleton_animation_clear", F_PendingSkeleton, 1},
    {"skeleton_animation_get_frame", F_PendingSkeleton, 1},
    {"skeleton_animation_set_frame", F_PendingSkeleton, 2},
    {"skeleton_animation_get_duration", F_PendingSkeleton, 1},
    {"skeleton_animation_get_frames", F_PendingSkeleton, 1},
    {"skeleton_animation_get_event_frames", F_PendingSkeleton, 2},
    {"skeleton_skin_set", F_PendingSkeleton, 2},
    {"skeleton_skin_get", F_PendingSkeleton, 2},
    {"skeleton_attachment_set", F_PendingSkeleton, 2},
    {"skeleton_attachment_get", F_PendingSkeleton, 2},
    {"skeleton_attachment_create", F_PendingSkeleton, 8},
    {"skeleton_attachment_create_colour", F_PendingSkeleton, 10},
    {"skeleton_attachment_create_color", F_PendingSkeleton, 10},
    {"skeleton_collision_draw_set", F_PendingSkeleton, 1},
    {"skeleton_bone_data_get", F_PendingSkeleton, 2},
    {"skeleton_bone_data_set", F_PendingSkeleton, 2},
    {"skeleton_bone_state_get", F_PendingSkeleton, 2},
    {"skeleton_bone_state_set", F_PendingSkeleton, 2},
    {"skeleton_slot_colour_set", F_PendingSkeleton, 3},
    {"skeleton_slot_color_set", F_PendingSkeleton, 3},
    {"skeleton_slot_colour_get", F_PendingSkeleton, 1},
    {"skeleton_slot_color_get", F_PendingSkeleton, 1},
    {"skeleton_slot_alpha_get", F_PendingSkeleton, 1},
    {"skeleton_slot_data_instance", F_PendingSkeleton, 1},
    {"skeleton_get_minmax", F_PendingSkeleton, 0},
    {"skeleton_get_num_bounds", F_PendingSkeleton, 0},
    {"skeleton_get_bounds", F_PendingSkeleton, 1},
    {"skeleton_find_slot", F_PendingSkeleton, 3},
    {"skeleton_animation_list", F_PendingSkeleton, 2},
    {"skeleton_skin_list", F_PendingSkeleton, 2},
    {"skeleton_bone_list", F_PendingSkeleton, 2},
    {"skeleton_slot_list", F_PendingSkeleton, 2},
    {"skeleton_slot_data", F_PendingSkeleton, 2},
    {"draw_skeleton", F_PendingSkeleton, 11},
    {"draw_skeleton_time", F_PendingSkeleton, 11},
    {"draw_skeleton_collision", F_PendingSkeleton, 9},
    {"draw_skeleton_instance", F_PendingSkeleton, 4},
    {"draw_enable_skeleton_blendmodes", F_DrawEnableSkeletonBlendmodes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_DrawGetEnableSkeletonBlendmodes, 0},
};

}  // namespace

// The table has static storage, so the returned pointer stays valid. std::size follows the table
// when rows are added.
GraphicFunctionRows SkeletonFunctionRows() { return {kSkeletonRows, std::size(kSkeletonRows)}; }
