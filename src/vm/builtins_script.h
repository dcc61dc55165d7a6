// The script built-ins: script_exists, script_get_name, script_execute and
// script_execute_ext.
#pragma once

void InitScriptFunctions();
