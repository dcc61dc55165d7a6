// Rows of the drawing group whose handlers come with their own subsystems:
// the display and the game window, texture and font queries, and skeletons.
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

const char* Running() { return RunningBuiltinName ? RunningBuiltinName : "<unknown>"; }

void F_PendingDisplayWindow(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("%s() - not available: the display and window built-ins are not built yet", Running());
}

void F_PendingTextureQuery(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("%s() - not available: texture, sprite and font queries are not built yet", Running());
}

void F_PendingSkeleton(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("%s() - not available: skeletal animation is not built yet", Running());
}

void F_DrawEnableSkeletonBlendmodes(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Graphic_SetReal(result, -1.0);
    g_SkeletonBlendModes = GetArgBool(args, 0);
}

void F_DrawGetEnableSkeletonBlendmodes(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    Graphic_SetReal(result, g_SkeletonBlendModes ? 1.0 : 0.0);
}

const GraphicFunctionRow kDisplayWindowRows[] = {
    {"display_get_width", F_PendingDisplayWindow, 0},
    {"display_get_height", F_PendingDisplayWindow, 0},
    {"display_get_colordepth", F_PendingDisplayWindow, 0},
    {"display_get_frequency", F_PendingDisplayWindow, 0},
    {"display_get_orientation", F_PendingDisplayWindow, 0},
    {"display_set_size", F_PendingDisplayWindow, 2},
    {"display_set_colordepth", F_PendingDisplayWindow, 1},
    {"display_set_frequency", F_PendingDisplayWindow, 1},
    {"display_set_all", F_PendingDisplayWindow, 4},
    {"display_test_all", F_PendingDisplayWindow, 4},
    {"display_reset", F_PendingDisplayWindow, 1},
    {"display_mouse_get_x", F_PendingDisplayWindow, 0},
    {"display_mouse_get_y", F_PendingDisplayWindow, 0},
    {"display_mouse_set", F_PendingDisplayWindow, 2},
    {"display_set_sleep_margin", F_PendingDisplayWindow, 1},
    {"display_get_sleep_margin", F_PendingDisplayWindow, 0},
    {"display_set_timing_method", F_PendingDisplayWindow, 1},
    {"display_get_timing_method", F_PendingDisplayWindow, 0},
    {"display_set_ui_visibility", F_PendingDisplayWindow, 1},
    {"display_set_windows_alternate_sync", F_PendingDisplayWindow, 1},
    {"window_set_caption", F_PendingDisplayWindow, 1},
    {"window_get_caption", F_PendingDisplayWindow, 0},
    {"window_set_colour", F_PendingDisplayWindow, 1},
    {"window_set_color", F_PendingDisplayWindow, 1},
    {"window_get_colour", F_PendingDisplayWindow, 0},
    {"window_get_color", F_PendingDisplayWindow, 0},
    {"window_set_cursor", F_PendingDisplayWindow, 1},
    {"window_get_cursor", F_PendingDisplayWindow, 0},
    {"window_set_fullscreen", F_PendingDisplayWindow, 1},
    {"window_get_fullscreen", F_PendingDisplayWindow, 0},
    {"window_set_position", F_PendingDisplayWindow, 2},
    {"window_set_size", F_PendingDisplayWindow, 2},
    {"window_set_rectangle", F_PendingDisplayWindow, 4},
    {"window_center", F_PendingDisplayWindow, 0},
    {"window_default", F_PendingDisplayWindow, 0},
    {"window_set_min_width", F_PendingDisplayWindow, 1},
    {"window_set_max_width", F_PendingDisplayWindow, 1},
    {"window_set_min_height", F_PendingDisplayWindow, 1},
    {"window_set_max_height", F_PendingDisplayWindow, 1},
    {"window_get_x", F_PendingDisplayWindow, 0},
    {"window_get_y", F_PendingDisplayWindow, 0},
    {"window_get_width", F_PendingDisplayWindow, 0},
    {"window_get_height", F_PendingDisplayWindow, 0},
    {"window_get_visible_rects", F_PendingDisplayWindow, 4},
    {"window_mouse_get_x", F_PendingDisplayWindow, 0},
    {"window_mouse_get_y", F_PendingDisplayWindow, 0},
    {"window_mouse_set", F_PendingDisplayWindow, 2},
    {"window_view_mouse_get_x", F_PendingDisplayWindow, 1},
    {"window_view_mouse_get_y", F_PendingDisplayWindow, 1},
    {"window_views_mouse_get_x", F_PendingDisplayWindow, 0},
    {"window_views_mouse_get_y", F_PendingDisplayWindow, 0},
    {"window_set_visible", F_PendingDisplayWindow, 1},
    {"window_set_showborder", F_PendingDisplayWindow, 1},
    {"window_set_showicons", F_PendingDisplayWindow, 1},
    {"window_set_stayontop", F_PendingDisplayWindow, 1},
    {"window_set_sizeable", F_PendingDisplayWindow, 1},
    {"window_get_showborder", F_PendingDisplayWindow, 0},
    {"window_get_showicons", F_PendingDisplayWindow, 0},
    {"window_get_stayontop", F_PendingDisplayWindow, 0},
    {"window_get_sizeable", F_PendingDisplayWindow, 0},
    {"window_get_visible", F_PendingDisplayWindow, 0},
    {"window_view_mouse_set", F_PendingDisplayWindow, 3},
    {"window_views_mouse_set", F_PendingDisplayWindow, 2},
};

// tileset_get_texture and tileset_get_uvs register with the layers.
const GraphicFunctionRow kTextureQueryRows[] = {
    {"texture_get_width", F_PendingTextureQuery, 1},
    {"texture_get_height", F_PendingTextureQuery, 1},
    {"texture_get_uvs", F_PendingTextureQuery, 1},
    {"texture_preload", F_PendingTextureQuery, 1},
    {"texture_set_priority", F_PendingTextureQuery, 2},
    {"texture_global_scale", F_PendingTextureQuery, 1},
    {"sprite_get_texture", F_PendingTextureQuery, 2},
    {"sprite_get_uvs", F_PendingTextureQuery, 2},
    {"sprite_get_info", F_PendingTextureQuery, 1},
    {"font_get_texture", F_PendingTextureQuery, 1},
    {"font_get_uvs", F_PendingTextureQuery, 2},
    {"font_get_info", F_PendingTextureQuery, 1},
    {"font_cache_glyph", F_PendingTextureQuery, 2},
};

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

GraphicFunctionRows DisplayWindowFunctionRows() { return {kDisplayWindowRows, std::size(kDisplayWindowRows)}; }
GraphicFunctionRows TextureQueryFunctionRows() { return {kTextureQueryRows, std::size(kTextureQueryRows)}; }
GraphicFunctionRows SkeletonFunctionRows() { return {kSkeletonRows, std::size(kSkeletonRows)}; }
