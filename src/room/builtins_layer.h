// The layer, tile and tilemap built-ins: one registrar for the whole family,
// called last by InitFunctions.
#pragma once

void RegisterLayerBuiltins();
