// The built-in functions the script layer defines itself: math and type,
// array, string, script and the object model's internal ones.
//
// The game registers every family in the fixed order that gives each built-in
// its function index (game/init_functions.h), these among them at their own
// places. A program of the script layer alone (its tests) registers them with
// InitScriptLayerFunctions, in the same relative order.
#pragma once

// Registers the script layer's families on the current table.
void InitScriptLayerFunctions();
