/*
 * Registers five families of built-ins in turn; the call order matters because it decides their
 * function indexes.
 */
#include "vm/script_layer_functions.h"

#include "objmodel/internal_builtins.h"
#include "vm/builtins_array.h"
#include "vm/builtins_math.h"
#include "vm/builtins_script.h"
#include "vm/builtins_string.h"

void InitScriptLayerFunctions()
{
    InitMathFunctions();
    InitArrayFunctions();
    InitStringFunctions();
    InitScriptFunctions();
    RegisterInternalBuiltins();
}
