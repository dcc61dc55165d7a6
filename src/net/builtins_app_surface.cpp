// zsl_release_mode and the application-surface switches: whether the game
// draws through the application surface, whether the room draw puts it on
// screen by itself, and where it lands in the window.
#include "game/startup.h"
#include "gfx/mouse_mapping.h"
#include "gfx/surface.h"
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"

AppSurfaceSavedSize g_AppSurfaceSaved;

namespace {

// Release mode (0.5 or more) selects the unchecked grid and vertex writers.
void F_ReleaseMode(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const double r = GetArgReal(args, 0);
    SetReleaseMode(r < 0.5 ? 1 : 0);
}

void F_AppSurfaceEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const double r = GetArgReal(args, 0);
    if (ViewPorts.appSurfaceEnabled) {
        g_AppSurfaceSaved.width = g_AppSurface.width;
        g_AppSurfaceSaved.height = g_AppSurface.height;
    }
    ViewPorts.appSurfaceEnabled = r > 0.5;
}

void F_AppSurfaceIsEnabled(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, ViewPorts.appSurfaceEnabled ? 1.0 : 0.0);
}

void F_AppSurfaceDrawEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    g_AppSurface.autoDraw = GetArgReal(args, 0) > 0.5;
}

// [left, top, right, bottom] of the area the surface fills in the window.
void F_AppGetPosition(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const LetterboxRect box = Window_GetLetterbox();
    const double reals[4] = {double(box.left), double(box.top), double(box.right), double(box.bottom)};
    NewArrayValue(&result, 4, reals);
}

constexpr PlatformBuiltinRow kAppSurfaceRows[] = {
    {"zsl_release_mode", F_ReleaseMode, 1},
    {"application_surface_enable", F_AppSurfaceEnable, 1},
    {"application_surface_is_enabled", F_AppSurfaceIsEnabled, 0},
    {"application_surface_draw_enable", F_AppSurfaceDrawEnable, 1},
    {"application_get_position", F_AppGetPosition, 0},
};

}  // namespace

void RegisterReleaseModeBuiltins() { RegisterPlatformRows(kAppSurfaceRows); }
