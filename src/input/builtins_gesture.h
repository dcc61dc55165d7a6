// The gesture_ built-ins: eleven setters and their getters for the touch
// gesture thresholds. Registered only for games of major version 2 or more.
#pragma once

void RegisterGestureBuiltins();
