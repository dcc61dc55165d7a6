#include "net/os_builtin_vars.h"

#include "gfx/display.h"
#include "net/os_services.h"
#include "vm/builtin_variables.h"

namespace {

// This is not a browser.
constexpr double kNotABrowser = -1.0;

bool Put(RValue* out, double value)
{
    out->real = value;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}

bool GV_OsType(CInstance*, int32_t, RValue* out) { return Put(out, Platform_GetOsType()); }
bool GV_OsDevice(CInstance*, int32_t, RValue* out) { return Put(out, Platform_GetDeviceType()); }
bool GV_OsVersion(CInstance*, int32_t, RValue* out) { return Put(out, GetOsVersion()); }
bool GV_OsBrowser(CInstance*, int32_t, RValue* out) { return Put(out, kNotABrowser); }
bool GV_BrowserWidth(CInstance*, int32_t, RValue* out) { return Put(out, g_Display.clientWidth); }
bool GV_BrowserHeight(CInstance*, int32_t, RValue* out) { return Put(out, g_Display.clientHeight); }

}  // namespace

void RegisterOsBuiltinVars()
{
    static constexpr BuiltinVarRow kRows[] = {
        {"os_type", GV_OsType},       {"os_device", GV_OsDevice},         {"os_version", GV_OsVersion},
        {"os_browser", GV_OsBrowser}, {"browser_width", GV_BrowserWidth}, {"browser_height", GV_BrowserHeight},
    };
    BuiltinVar_RegisterRows(kRows);
}
