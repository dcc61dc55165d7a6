// The rows of the built-in variable table, in registration order: the order
// fixes every row's index (its variable id) and the instance-scoped count.
// The script engine's own rows come with their functions; every other row is
// a name here, and the subsystem that owns what it reads registers its getter
// and setter (BuiltinVar_Register). A row with a null setter is read-only.
//
// The names stay here, in one list, rather than each owner adding its rows:
// the families interleave (async_load and event_data sit between the path and
// the physics rows, the room, input and game-state rows alternate among the
// globals), so no order of owners' registrations would give the same ids,
// and the interpreter's short argument reads and the tests name rows by
// number. The script engine alone thus has every row at its place.
#include <cstring>
#include <iterator>

#include "vm/builtin_variables.h"
#include "vm/builtin_vars_families.h"
#include "vm/builtin_vars_values.h"
#include "vm/plain_argument.h"

namespace {

constexpr BuiltinVarRow kInstanceRows[] = {
    {"x"},
    {"y"},
    {"xprevious"},
    {"yprevious"},
    {"xstart"},
    {"ystart"},
    {"hspeed"},
    {"vspeed"},
    {"direction"},
    {"speed"},
    {"friction"},
    {"gravity"},
    {"gravity_direction"},
    {"in_collision_tree"},
    {"object_index"},
    {"id"},
    {"alarm"},
    {"solid"},
    {"visible"},
    {"persistent"},
    {"depth"},
    {"bbox_left"},
    {"bbox_right"},
    {"bbox_top"},
    {"bbox_bottom"},
    {"sprite_index"},
    {"image_index"},
    {"image_single"},
    {"image_number"},
    {"sprite_width"},
    {"sprite_height"},
    {"sprite_xoffset"},
    {"sprite_yoffset"},
    {"image_xscale"},
    {"image_yscale"},
    {"image_angle"},
    {"image_alpha"},
    {"image_blend"},
    {"image_speed"},
    {"mask_index"},
    {"path_index"},
    {"path_position"},
    {"path_positionprevious"},
    {"path_speed"},
    {"path_scale"},
    {"path_orientation"},
    {"path_endaction"},
    {"timeline_index"},
    {"timeline_position"},
    {"timeline_speed"},
    {"timeline_running"},
    {"timeline_loop"},
    {"async_load"},
    {"event_data"},
    {"phy_rotation"},
    {"phy_position_x"},
    {"phy_position_y"},
    {"phy_angular_velocity"},
    {"phy_linear_velocity_x"},
    {"phy_linear_velocity_y"},
    {"phy_speed_x"},
    {"phy_speed_y"},
    {"phy_angular_damping"},
    {"phy_linear_damping"},
    {"phy_bullet"},
    {"phy_fixed_rotation"},
    {"phy_active"},
    {"phy_mass"},
    {"phy_inertia"},
    {"phy_com_x"},
    {"phy_com_y"},
    {"phy_speed"},
    {"phy_dynamic"},
    {"phy_kinematic"},
    {"phy_sleeping"},
    {"phy_position_xprevious"},
    {"phy_position_yprevious"},
    {"phy_collision_points"},
    {"phy_collision_x"},
    {"phy_collision_y"},
    {"phy_col_normal_x"},
    {"phy_col_normal_y"},
    {"display_aa"},
    {"delta_time"},
    {"webgl_enabled"},
    {"layer"},
    {"in_sequence"},
    {"sequence_instance"},
};

constexpr BuiltinVarRow kGlobalRows[] = {
    {"argument_relative"},
    {"argument", GV_Argument, SV_Argument},
    {"argument0", GV_ArgumentN<0>, SV_ArgumentN<0>},
    {"argument1", GV_ArgumentN<1>, SV_ArgumentN<1>},
    {"argument2", GV_ArgumentN<2>, SV_ArgumentN<2>},
    {"argument3", GV_ArgumentN<3>, SV_ArgumentN<3>},
    {"argument4", GV_ArgumentN<4>, SV_ArgumentN<4>},
    {"argument5", GV_ArgumentN<5>, SV_ArgumentN<5>},
    {"argument6", GV_ArgumentN<6>, SV_ArgumentN<6>},
    {"argument7", GV_ArgumentN<7>, SV_ArgumentN<7>},
    {"argument8", GV_ArgumentN<8>, SV_ArgumentN<8>},
    {"argument9", GV_ArgumentN<9>, SV_ArgumentN<9>},
    {"argument10", GV_ArgumentN<10>, SV_ArgumentN<10>},
    {"argument11", GV_ArgumentN<11>, SV_ArgumentN<11>},
    {"argument12", GV_ArgumentN<12>, SV_ArgumentN<12>},
    {"argument13", GV_ArgumentN<13>, SV_ArgumentN<13>},
    {"argument14", GV_ArgumentN<14>, SV_ArgumentN<14>},
    {"argument15", GV_ArgumentN<15>, SV_ArgumentN<15>},
    {"argument_count", GV_ArgumentCount, nullptr},
    {"debug_mode"},
    {"pointer_invalid", GV_PointerInvalid, nullptr},
    {"pointer_null", GV_PointerNull, nullptr},
    {"undefined", GV_Undefined, nullptr},
    {"NaN", GV_NaN, nullptr},
    {"infinity", GV_Infinity, nullptr},
    {"room"},
    {"room_first"},
    {"room_last"},
    {"transition_kind"},
    {"transition_steps"},
    {"score"},
    {"lives"},
    {"health"},
    {"game_id"},
    {"game_display_name"},
    {"game_project_name"},
    {"game_save_id"},
    {"working_directory"},
    {"temp_directory"},
    {"program_directory"},
    {"instance_count"},
    {"instance_id"},
    {"room_width"},
    {"room_height"},
    {"room_caption"},
    {"room_speed"},
    {"room_persistent"},
    {"background_color"},
    {"background_showcolor"},
    {"background_colour"},
    {"background_showcolour"},
    {"background_visible"},
    {"background_foreground"},
    {"background_index"},
    {"background_x"},
    {"background_y"},
    {"background_width"},
    {"background_height"},
    {"background_htiled"},
    {"background_vtiled"},
    {"background_xscale"},
    {"background_yscale"},
    {"background_hspeed"},
    {"background_vspeed"},
    {"background_blend"},
    {"background_alpha"},
    {"view_enabled"},
    {"view_current"},
    {"view_visible"},
    {"view_xview"},
    {"view_yview"},
    {"view_wview"},
    {"view_hview"},
    {"view_xport"},
    {"view_yport"},
    {"view_wport"},
    {"view_hport"},
    {"view_angle"},
    {"view_hborder"},
    {"view_vborder"},
    {"view_hspeed"},
    {"view_vspeed"},
    {"view_object"},
    {"view_surface_id"},
    {"view_camera"},
    {"mouse_x"},
    {"mouse_y"},
    {"mouse_button"},
    {"mouse_lastbutton"},
    {"keyboard_key"},
    {"keyboard_lastkey"},
    {"keyboard_lastchar"},
    {"keyboard_string"},
    {"cursor_sprite"},
    {"show_score"},
    {"show_lives"},
    {"show_health"},
    {"caption_score"},
    {"caption_lives"},
    {"caption_health"},
    {"fps"},
    {"fps_real"},
    {"current_time"},
    {"current_year"},
    {"current_month"},
    {"current_day"},
    {"current_weekday"},
    {"current_hour"},
    {"current_minute"},
    {"current_second"},
    {"event_type"},
    {"event_number"},
    {"event_object"},
    {"event_action"},
    {"error_occurred", GV_ErrorOccurred, SV_ErrorOccurred},
    {"error_last", GV_ErrorLast, SV_ErrorLast},
    {"application_surface"},
    {"font_texture_page_size"},
    // The platform's rows, last.
    {"os_type"},
    {"os_device"},
    {"os_version"},
    {"os_browser"},
    {"browser_width"},
    {"browser_height"},
};

constexpr int32_t kInstanceRowCount = static_cast<int32_t>(std::size(kInstanceRows));
constexpr int32_t kListedRowCount = kInstanceRowCount + static_cast<int32_t>(std::size(kGlobalRows));
static_assert(kInstanceRowCount == 88);
static_assert(kListedRowCount <= kBuiltinVariableCapacity);

// What the owners registered, by position in the lists (zero until then).
struct Registered {
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;
};
Registered RegisteredRows[kListedRowCount];

const BuiltinVarRow& ListedRow(int32_t position)
{
    return position < kInstanceRowCount ? kInstanceRows[position] : kGlobalRows[position - kInstanceRowCount];
}

int32_t ListedPosition(const char* name)
{
    for (int32_t position = 0; position < kListedRowCount; ++position) {
        if (std::strcmp(ListedRow(position).name, name) == 0) return position;
    }
    return -1;
}

// The functions a listed row gets: its owner's, else its own, else none.
Registered AccessOf(int32_t position)
{
    if (RegisteredRows[position].getter != nullptr) return RegisteredRows[position];
    const BuiltinVarRow& row = ListedRow(position);
    if (row.getter != nullptr) return {row.getter, row.setter};
    return {GV_Unregistered, nullptr};
}

void AddListedRow(int32_t position)
{
    const Registered access = AccessOf(position);
    BuiltinVar_Add(ListedRow(position).name, access.getter, access.setter);
}

}  // namespace

bool GV_Unregistered(CInstance*, int32_t, RValue* out) { return BVar_SetUndefined(out); }

void BuiltinVar_RegisterInstance()
{
    for (int32_t position = 0; position < kInstanceRowCount; ++position) AddListedRow(position);
}

void BuiltinVar_RegisterGlobal()
{
    BuiltinInstanceVarCount = BuiltinVariableCount;
    for (int32_t position = kInstanceRowCount; position < kListedRowCount; ++position) AddListedRow(position);
}

bool BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter)
{
    if (name == nullptr) return false;
    const int32_t position = ListedPosition(name);
    if (position < 0) return false;
    RegisteredRows[position] = getter != nullptr ? Registered{getter, setter} : Registered{};
    // A table made before the registration gets it too, when it holds the
    // listed row at its place.
    if (position < BuiltinVariableCount && BuiltinVariables[position].name != nullptr &&
        std::strcmp(BuiltinVariables[position].name, name) == 0) {
        const Registered access = AccessOf(position);
        BuiltinVariable& row = BuiltinVariables[position];
        row.getter = access.getter;
        row.setter = access.setter;
        row.writable = access.setter != nullptr ? 1 : 0;
        BuiltinVar_NoteFloatField(row);
        VM_ArgumentRowsChanged();
    }
    return true;
}
