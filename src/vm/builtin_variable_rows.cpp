// The rows of the built-in variable table, in registration order: the order
// fixes every row's index (its variable id) and the instance-scoped count.
// A row with a null setter is read-only.
//
// Minimal: the getters and setters of the variable families are not built yet.
// Every row reads through BuiltinVar_MinimalGet (the real 0) and the writable
// rows write through BuiltinVar_MinimalSet (the write is accepted and has no
// effect); the families replace them row by row. The two background colour
// pairs already share one getter and one setter per pair, as their final
// functions do.
#include <iterator>

#include "vm/builtin_variables.h"

namespace {

bool BuiltinVar_MinimalGet(CInstance*, int32_t, RValue* out) {
    out->real = 0.0;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}

bool BuiltinVar_MinimalSet(CInstance*, int32_t, RValue*) { return true; }

bool GV_BackgroundColour(CInstance* self, int32_t index, RValue* out) {
    return BuiltinVar_MinimalGet(self, index, out);
}
bool SV_BackgroundColour(CInstance* self, int32_t index, RValue* value) {
    return BuiltinVar_MinimalSet(self, index, value);
}
bool GV_BackgroundShowColour(CInstance* self, int32_t index, RValue* out) {
    return BuiltinVar_MinimalGet(self, index, out);
}
bool SV_BackgroundShowColour(CInstance* self, int32_t index, RValue* value) {
    return BuiltinVar_MinimalSet(self, index, value);
}

constexpr BuiltinVarGetter kGet = BuiltinVar_MinimalGet;
constexpr BuiltinVarSetter kSet = BuiltinVar_MinimalSet;

struct BuiltinVariableRow {
    const char* name;
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;
};

constexpr BuiltinVariableRow kInstanceRows[] = {
    {"x", kGet, kSet},
    {"y", kGet, kSet},
    {"xprevious", kGet, kSet},
    {"yprevious", kGet, kSet},
    {"xstart", kGet, kSet},
    {"ystart", kGet, kSet},
    {"hspeed", kGet, kSet},
    {"vspeed", kGet, kSet},
    {"direction", kGet, kSet},
    {"speed", kGet, kSet},
    {"friction", kGet, kSet},
    {"gravity", kGet, kSet},
    {"gravity_direction", kGet, kSet},
    {"in_collision_tree", kGet, nullptr},
    {"object_index", kGet, nullptr},
    {"id", kGet, nullptr},
    {"alarm", kGet, kSet},
    {"solid", kGet, kSet},
    {"visible", kGet, kSet},
    {"persistent", kGet, kSet},
    {"depth", kGet, kSet},
    {"bbox_left", kGet, nullptr},
    {"bbox_right", kGet, nullptr},
    {"bbox_top", kGet, nullptr},
    {"bbox_bottom", kGet, nullptr},
    {"sprite_index", kGet, kSet},
    {"image_index", kGet, kSet},
    {"image_single", kGet, kSet},
    {"image_number", kGet, nullptr},
    {"sprite_width", kGet, nullptr},
    {"sprite_height", kGet, nullptr},
    {"sprite_xoffset", kGet, nullptr},
    {"sprite_yoffset", kGet, nullptr},
    {"image_xscale", kGet, kSet},
    {"image_yscale", kGet, kSet},
    {"image_angle", kGet, kSet},
    {"image_alpha", kGet, kSet},
    {"image_blend", kGet, kSet},
    {"image_speed", kGet, kSet},
    {"mask_index", kGet, kSet},
    {"path_index", kGet, nullptr},
    {"path_position", kGet, kSet},
    {"path_positionprevious", kGet, kSet},
    {"path_speed", kGet, kSet},
    {"path_scale", kGet, kSet},
    {"path_orientation", kGet, kSet},
    {"path_endaction", kGet, kSet},
    {"timeline_index", kGet, kSet},
    {"timeline_position", kGet, kSet},
    {"timeline_speed", kGet, kSet},
    {"timeline_running", kGet, kSet},
    {"timeline_loop", kGet, kSet},
    {"async_load", kGet, nullptr},
    {"event_data", kGet, nullptr},
    {"phy_rotation", kGet, kSet},
    {"phy_position_x", kGet, kSet},
    {"phy_position_y", kGet, kSet},
    {"phy_angular_velocity", kGet, kSet},
    {"phy_linear_velocity_x", kGet, kSet},
    {"phy_linear_velocity_y", kGet, kSet},
    {"phy_speed_x", kGet, kSet},
    {"phy_speed_y", kGet, kSet},
    {"phy_angular_damping", kGet, kSet},
    {"phy_linear_damping", kGet, kSet},
    {"phy_bullet", kGet, kSet},
    {"phy_fixed_rotation", kGet, kSet},
    {"phy_active", kGet, kSet},
    {"phy_mass", kGet, nullptr},
    {"phy_inertia", kGet, nullptr},
    {"phy_com_x", kGet, nullptr},
    {"phy_com_y", kGet, nullptr},
    {"phy_speed", kGet, nullptr},
    {"phy_dynamic", kGet, nullptr},
    {"phy_kinematic", kGet, nullptr},
    {"phy_sleeping", kGet, nullptr},
    {"phy_position_xprevious", kGet, nullptr},
    {"phy_position_yprevious", kGet, nullptr},
    {"phy_collision_points", kGet, nullptr},
    {"phy_collision_x", kGet, nullptr},
    {"phy_collision_y", kGet, nullptr},
    {"phy_col_normal_x", kGet, nullptr},
    {"phy_col_normal_y", kGet, nullptr},
    {"display_aa", kGet, nullptr},
    {"delta_time", kGet, nullptr},
    {"webgl_enabled", kGet, nullptr},
    {"layer", kGet, kSet},
    {"in_sequence", kGet, nullptr},
    {"sequence_instance", kGet, nullptr},
};

constexpr BuiltinVariableRow kGlobalRows[] = {
    {"argument_relative", kGet, nullptr},
    {"argument", kGet, kSet},
    {"argument0", kGet, kSet},
    {"argument1", kGet, kSet},
    {"argument2", kGet, kSet},
    {"argument3", kGet, kSet},
    {"argument4", kGet, kSet},
    {"argument5", kGet, kSet},
    {"argument6", kGet, kSet},
    {"argument7", kGet, kSet},
    {"argument8", kGet, kSet},
    {"argument9", kGet, kSet},
    {"argument10", kGet, kSet},
    {"argument11", kGet, kSet},
    {"argument12", kGet, kSet},
    {"argument13", kGet, kSet},
    {"argument14", kGet, kSet},
    {"argument15", kGet, kSet},
    {"argument_count", kGet, nullptr},
    {"debug_mode", kGet, nullptr},
    {"pointer_invalid", kGet, nullptr},
    {"pointer_null", kGet, nullptr},
    {"undefined", kGet, nullptr},
    {"NaN", kGet, nullptr},
    {"infinity", kGet, nullptr},
    {"room", kGet, kSet},
    {"room_first", kGet, nullptr},
    {"room_last", kGet, nullptr},
    {"transition_kind", kGet, kSet},
    {"transition_steps", kGet, kSet},
    {"score", kGet, kSet},
    {"lives", kGet, kSet},
    {"health", kGet, kSet},
    {"game_id", kGet, nullptr},
    {"game_display_name", kGet, nullptr},
    {"game_project_name", kGet, nullptr},
    {"game_save_id", kGet, nullptr},
    {"working_directory", kGet, nullptr},
    {"temp_directory", kGet, nullptr},
    {"program_directory", kGet, nullptr},
    {"instance_count", kGet, nullptr},
    {"instance_id", kGet, nullptr},
    {"room_width", kGet, kSet},
    {"room_height", kGet, kSet},
    {"room_caption", kGet, kSet},
    {"room_speed", kGet, kSet},
    {"room_persistent", kGet, kSet},
    {"background_color", GV_BackgroundColour, SV_BackgroundColour},
    {"background_showcolor", GV_BackgroundShowColour, SV_BackgroundShowColour},
    {"background_colour", GV_BackgroundColour, SV_BackgroundColour},
    {"background_showcolour", GV_BackgroundShowColour, SV_BackgroundShowColour},
    {"background_visible", kGet, kSet},
    {"background_foreground", kGet, kSet},
    {"background_index", kGet, kSet},
    {"background_x", kGet, kSet},
    {"background_y", kGet, kSet},
    {"background_width", kGet, nullptr},
    {"background_height", kGet, nullptr},
    {"background_htiled", kGet, kSet},
    {"background_vtiled", kGet, kSet},
    {"background_xscale", kGet, kSet},
    {"background_yscale", kGet, kSet},
    {"background_hspeed", kGet, kSet},
    {"background_vspeed", kGet, kSet},
    {"background_blend", kGet, kSet},
    {"background_alpha", kGet, kSet},
    {"view_enabled", kGet, kSet},
    {"view_current", kGet, nullptr},
    {"view_visible", kGet, kSet},
    {"view_xview", kGet, kSet},
    {"view_yview", kGet, kSet},
    {"view_wview", kGet, kSet},
    {"view_hview", kGet, kSet},
    {"view_xport", kGet, kSet},
    {"view_yport", kGet, kSet},
    {"view_wport", kGet, kSet},
    {"view_hport", kGet, kSet},
    {"view_angle", kGet, kSet},
    {"view_hborder", kGet, kSet},
    {"view_vborder", kGet, kSet},
    {"view_hspeed", kGet, kSet},
    {"view_vspeed", kGet, kSet},
    {"view_object", kGet, kSet},
    {"view_surface_id", kGet, kSet},
    {"view_camera", kGet, kSet},
    {"mouse_x", kGet, nullptr},
    {"mouse_y", kGet, nullptr},
    {"mouse_button", kGet, kSet},
    {"mouse_lastbutton", kGet, kSet},
    {"keyboard_key", kGet, kSet},
    {"keyboard_lastkey", kGet, kSet},
    {"keyboard_lastchar", kGet, kSet},
    {"keyboard_string", kGet, kSet},
    {"cursor_sprite", kGet, kSet},
    {"show_score", kGet, kSet},
    {"show_lives", kGet, kSet},
    {"show_health", kGet, kSet},
    {"caption_score", kGet, kSet},
    {"caption_lives", kGet, kSet},
    {"caption_health", kGet, kSet},
    {"fps", kGet, nullptr},
    {"fps_real", kGet, nullptr},
    {"current_time", kGet, nullptr},
    {"current_year", kGet, nullptr},
    {"current_month", kGet, nullptr},
    {"current_day", kGet, nullptr},
    {"current_weekday", kGet, nullptr},
    {"current_hour", kGet, nullptr},
    {"current_minute", kGet, nullptr},
    {"current_second", kGet, nullptr},
    {"event_type", kGet, nullptr},
    {"event_number", kGet, nullptr},
    {"event_object", kGet, nullptr},
    {"event_action", kGet, nullptr},
    {"error_occurred", kGet, kSet},
    {"error_last", kGet, kSet},
    {"application_surface", kGet, nullptr},
    {"font_texture_page_size", kGet, kSet},
};

// Minimal: the platform services register these six read-only rows once they
// exist; until then they are registered here, last, as those services would.
constexpr BuiltinVariableRow kPlatformRows[] = {
    {"os_type", kGet, nullptr},
    {"os_device", kGet, nullptr},
    {"os_version", kGet, nullptr},
    {"os_browser", kGet, nullptr},
    {"browser_width", kGet, nullptr},
    {"browser_height", kGet, nullptr},
};

template <size_t N>
void AddRows(const BuiltinVariableRow (&rows)[N]) {
    for (const BuiltinVariableRow& row : rows) BuiltinVar_Add(row.name, row.getter, row.setter);
}

static_assert(std::size(kInstanceRows) == 88);
static_assert(std::size(kInstanceRows) + std::size(kGlobalRows) + std::size(kPlatformRows) <= kBuiltinVariableCapacity);

}  // namespace

void BuiltinVar_RegisterInstance() { AddRows(kInstanceRows); }

void BuiltinVar_RegisterGlobal() {
    BuiltinInstanceVarCount = BuiltinVariableCount;
    AddRows(kGlobalRows);
    AddRows(kPlatformRows);
}
