#include "game/builtins_extension_options.h"

#include "data/ini_file.h"
#include "game/data_file.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

// The option text of an extension from "options.ini": its section is named
// after the extension; an option the section lacks reads as "<none>".
void F_ExtensionGetString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 2) {
        RaiseRuntimeError("extension_get_string() - should be passed two parameters");
        return;
    }
    const char* extension = GetArgString(args, 0);
    const char* option = GetArgString(args, 1);
    IniFile* options = g_GameData.optionsIni;
    if (options == nullptr || IniFile_FindSection(options, extension) == nullptr) {
        RaiseRuntimeError("extension_get_string() - Extension not found, extension name not listed with options");
        return;
    }
    const char* text = IniFile_ReadString(options, extension, option, "<none>");
    if (text == nullptr) {
        RaiseRuntimeError("extension_get_string() - Option name not found, option name not listed with options");
        return;
    }
    CreateStringValue(&result, text);
}
