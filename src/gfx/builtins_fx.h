// The effect built-ins: fx_create, the parameter getters and setters, and
// layer_set_fx, layer_get_fx and layer_clear_fx. Registered in layer mode only.
#pragma once

void InitFxFunctions();
