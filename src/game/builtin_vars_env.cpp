// Input, time, display and environment variables: keyboard and mouse state,
// frame figures and clocks, the calendar, the game's identity texts, the
// folders the game may use and a few display facts. Self is never used.
#include "game/builtin_vars_env.h"

#include <cstring>
#include <ctime>

#include "core/console.h"
#include "core/file_system.h"
#include "core/memory_manager.h"
#include "core/support.h"
#include "core/timing.h"
#include "core/utf8.h"
#include "game/builtin_vars_game.h"
#include "game/data_file.h"
#include "game/date_time.h"
#include "game/entry.h"
#include "game/frame_stats.h"
#include "game/run_state.h"
#include "game/startup.h"
#include "gfx/surface.h"
#include "gfx/display.h"
#include "gfx/mouse_mapping.h"
#include "gfx/transform.h"
#include "input/io_state.h"
#include "sprite/font_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_vars_values.h"
#include "vm/string_values.h"

namespace {

// Every mouse variable below reads or writes this one device.
constexpr int32_t kMouseDevice = 0;
constexpr const char* kRule = "#########################################################################\n";

// Callers pass text that dies soon after the call, such as GV_KeyboardLastChar's local array or
// SetFolder's temporary, so this relies on CreateStringValue keeping its own copy.
bool SetText(RValue* out, const char* text)
{
    BVar_SetUndefined(out);
    CreateStringValue(out, text);
    return true;
}

bool SetFolder(RValue* out, const std::string& folder) { return SetText(out, BuiltinVar_FolderText(folder).c_str()); }

// Takes a tracked text (null: empty) and frees it.
std::string TakeText(char* text)
{
    // Copied before the free, since the caller's pointer is dead afterwards. The text must
    // therefore come from MemoryManager.
    std::string copy = text != nullptr ? text : "";
    if (text != nullptr) MemoryManager::Free(text);
    return copy;
}

}  // namespace

std::string BuiltinVar_FolderText(const std::string& folder)
{
    // Either kind of slash counts as an ending: "save" becomes "save/", while "save/" and "save\"
    // stay as they are. An empty folder stays empty, because a lone "/" would name the root.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + '/';
}

void InitWorkingDirectory(const char* gameFilePath)
{
    // Only the first call with a path takes effect; a later one, or a null path, changes nothing.
    if (WorkingDirectory != nullptr || gameFilePath == nullptr) return;
    const char* cut = std::strrchr(gameFilePath, '/');
    // A backslash counts only in a path that has no forward slash at all.
    if (cut == nullptr) cut = std::strrchr(gameFilePath, '\\');
    // The + 1 keeps the separator: "games/demo/file" has its last slash at offset 10, so 11
    // characters are kept, "games/demo/". With no separator the length is 0 and the folder becomes
    // an empty text rather than null, which still blocks later calls.
    const size_t length = cut != nullptr ? static_cast<size_t>(cut - gameFilePath) + 1 : 0;
    WorkingDirectory = static_cast<char*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, true));
    std::memcpy(WorkingDirectory, gameFilePath, length);
    // The copy above stops at the separator and brings no terminator, hence the extra byte
    // allocated and this write.
    WorkingDirectory[length] = '\0';
    if (length == 0) return;
    StartupConsole->Output("%s", kRule);
    StartupConsole->Output("####!!!!$$$$$$ pwd - %s\n", WorkingDirectory);
    StartupConsole->Output("%s", kRule);
}

// ---- keyboard and mouse -----------------------------------------------------

bool GV_KeyboardKey(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, IO_GetKey()); }

bool SV_KeyboardKey(CInstance*, int32_t, RValue* value)
{
    // The script's number is rounded to a whole key code, as in the other numeric keyboard and
    // mouse setters.
    IO_SetKey(BVar_Round(value));
    return true;
}

bool GV_KeyboardLastKey(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, IO_GetLastKey()); }

bool SV_KeyboardLastKey(CInstance*, int32_t, RValue* value)
{
    IO_SetLastKey(BVar_Round(value));
    return true;
}

bool GV_KeyboardLastChar(CInstance*, int32_t, RValue* out)
{
    // Room for the longest UTF-8 character, four bytes, and a terminator. Utf8_Encode moves the
    // cursor past what it wrote, so U+00E9 fills two bytes and the terminator lands in text[2].
    char text[8] = {};
    char* cursor = text;
    Utf8_Encode(&cursor, IO_GetLastChar());
    *cursor = '\0';
    return SetText(out, text);
}

bool SV_KeyboardLastChar(CInstance*, int32_t, RValue* value)
{
    // Anything but a string with text is ignored and the last character stays as it was; the
    // result is true all the same.
    if (value->Kind() != VALUE_STRING || value->str == nullptr || value->str->text == nullptr) return true;
    // The cast keeps a byte such as 0xC3 at 195 where a signed char would give -61. An empty
    // string stores 0.
    IO_SetLastChar(static_cast<uint8_t>(value->str->text[0]));
    return true;
}

bool GV_KeyboardString(CInstance*, int32_t, RValue* out) { return SetText(out, IO_GetKeyboardString()); }

bool SV_KeyboardString(CInstance*, int32_t, RValue* value)
{
    const bool text = value->Kind() == VALUE_STRING && value->str != nullptr;
    // Here a value that is not a string is passed on as null instead of being ignored. A string
    // may hold null text as well, so IO_SetKeyboardString has to accept null.
    IO_SetKeyboardString(text ? value->str->text : nullptr);
    return true;
}

bool GV_MouseX(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, Mouse_DeviceRoomX(kMouseDevice)); }
bool GV_MouseY(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, Mouse_DeviceRoomY(kMouseDevice)); }
bool GV_MouseButton(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, IO_GetMouseButton(kMouseDevice)); }

bool SV_MouseButton(CInstance*, int32_t, RValue* value)
{
    // The button goes first and the device second; both are plain numbers, so a swap would compile
    // unnoticed.
    IO_SetMouseButton(BVar_Round(value), kMouseDevice);
    return true;
}

bool GV_MouseLastButton(CInstance*, int32_t, RValue* out)
{
    return BVar_SetReal(out, IO_GetLastMouseButton(kMouseDevice));
}

bool SV_MouseLastButton(CInstance*, int32_t, RValue* value)
{
    IO_SetLastMouseButton(BVar_Round(value), kMouseDevice);
    return true;
}

bool GV_CursorSprite(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.cursorSprite); }

bool SV_CursorSprite(CInstance*, int32_t, RValue* value)
{
    // Stored without a look at the sprite table, so readers must cope with an index that names no
    // sprite.
    g_RunState.cursorSprite = BVar_Round(value);
    return true;
}

// ---- frames and clocks -------------------------------------------------------

bool GV_Fps(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, FpsFrameCount); }
bool GV_FpsReal(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, FpsReal); }

bool GV_DeltaTime(CInstance*, int32_t, RValue* out)
{
    // Microseconds, unlike current_time below: a frame at 60 per second gives about 16667.
    return BVar_SetReal(out, static_cast<double>(DeltaTimeMicroseconds));
}

bool GV_CurrentTime(CInstance*, int32_t, RValue* out)
{
    // Microseconds divided by 1000 give milliseconds, so a clock at 2,500,000 reads as 2500.
    return BVar_SetReal(out, static_cast<double>(Timing_Microseconds() / 1000));
}

// tm_year counts from 1900, so 124 reads as 2024. Each calendar getter asks for the time anew, so
// a script reading several can straddle a change: hour 10 taken at 10:59:59, then minute 0 a
// moment later.
bool GV_CurrentYear(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_year + 1900); }
// tm_mon runs from 0 to 11, so January needs the + 1; tm_mday already starts at 1.
bool GV_CurrentMonth(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_mon + 1); }
bool GV_CurrentDay(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_mday); }
// Passed on as the C library counts it: 0 is Sunday and 6 is Saturday.
bool GV_CurrentWeekday(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_wday); }
bool GV_CurrentHour(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_hour); }
bool GV_CurrentMinute(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_min); }
bool GV_CurrentSecond(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, CurrentDateTime().tm_sec); }

// ---- identity and folders ----------------------------------------------------

bool GV_GameId(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.gameId); }
bool GV_GameDisplayName(CInstance*, int32_t, RValue* out) { return SetText(out, g_GameData.displayName.c_str()); }
bool GV_GameProjectName(CInstance*, int32_t, RValue* out) { return SetText(out, g_GameData.projectName.c_str()); }
bool GV_GameSaveId(CInstance*, int32_t, RValue* out) { return SetFolder(out, GetSavePrePend()); }

bool GV_WorkingDirectory(CInstance*, int32_t, RValue* out)
{
    // Until InitWorkingDirectory has run the pointer is null, and the variable reads as empty
    // text.
    return SetFolder(out, WorkingDirectory != nullptr ? WorkingDirectory : "");
}

bool GV_TempDirectory(CInstance*, int32_t, RValue* out) { return SetFolder(out, TakeText(Platform_GetTempDirectory())); }

bool GV_ProgramDirectory(CInstance*, int32_t, RValue* out)
{
    // Only the text returned by Filename_Path is freed here; the pointer from GetExePath is left
    // alone.
    return SetFolder(out, TakeText(Filename_Path(GetExePath(), false)));
}

// ---- display -----------------------------------------------------------------

bool GV_ApplicationSurface(CInstance*, int32_t, RValue* out)
{
    // Made signed first, so an id with the top bit set reads as a negative number rather than a
    // large positive one.
    return BVar_SetReal(out, static_cast<int32_t>(g_AppSurface.surfaceId));
}

bool GV_FontTexturePageSize(CInstance*, int32_t, RValue* out)
{
    // Filled in by hand because BVar_SetReal would make it a real; scripts get a 64-bit integer.
    // Value and kind have to agree, so change them together.
    out->i64 = FontTexturePageSize;
    out->flags = 0;
    out->kind = VALUE_INT64;
    return true;
}

bool SV_FontTexturePageSize(CInstance*, int32_t, RValue* value)
{
    // Treats the value as an argument list of one and reads entry 0, so conversion follows the
    // rules for function arguments, not BVar_Round.
    FontTexturePageSize = GetArgInt32(value, 0);
    return true;
}

bool GV_DisplayAA(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, SupportedAAMask); }
// A constant: nothing is looked up.
bool GV_WebglEnabled(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, 1.0); }

void Env_RegisterBuiltinVariables()
{
    // Each row gives name, getter and setter. A null setter marks a variable with no way to write
    // it here, so mouse_x has only a getter while mouse_button has both. A new getter is not
    // reachable by name until it has a row.
    static constexpr BuiltinVarRow kRows[] = {
        {"display_aa", GV_DisplayAA, nullptr},
        {"delta_time", GV_DeltaTime, nullptr},
        {"webgl_enabled", GV_WebglEnabled, nullptr},
        {"game_id", GV_GameId, nullptr},
        {"game_display_name", GV_GameDisplayName, nullptr},
        {"game_project_name", GV_GameProjectName, nullptr},
        {"game_save_id", GV_GameSaveId, nullptr},
        {"working_directory", GV_WorkingDirectory, nullptr},
        {"temp_directory", GV_TempDirectory, nullptr},
        {"program_directory", GV_ProgramDirectory, nullptr},
        {"mouse_x", GV_MouseX, nullptr},
        {"mouse_y", GV_MouseY, nullptr},
        {"mouse_button", GV_MouseButton, SV_MouseButton},
        {"mouse_lastbutton", GV_MouseLastButton, SV_MouseLastButton},
        {"keyboard_key", GV_KeyboardKey, SV_KeyboardKey},
        {"keyboard_lastkey", GV_KeyboardLastKey, SV_KeyboardLastKey},
        {"keyboard_lastchar", GV_KeyboardLastChar, SV_KeyboardLastChar},
        {"keyboard_string", GV_KeyboardString, SV_KeyboardString},
        {"cursor_sprite", GV_CursorSprite, SV_CursorSprite},
        {"fps", GV_Fps, nullptr},
        {"fps_real", GV_FpsReal, nullptr},
        {"current_time", GV_CurrentTime, nullptr},
        {"current_year", GV_CurrentYear, nullptr},
        {"current_month", GV_CurrentMonth, nullptr},
        {"current_day", GV_CurrentDay, nullptr},
        {"current_weekday", GV_CurrentWeekday, nullptr},
        {"current_hour", GV_CurrentHour, nullptr},
        {"current_minute", GV_CurrentMinute, nullptr},
        {"current_second", GV_CurrentSecond, nullptr},
        {"application_surface", GV_ApplicationSurface, nullptr},
        {"font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize},
    };
    BuiltinVar_RegisterRows(kRows);
}
