// The frame loop's way to the audio tick (audio_tick.h).
#pragma once

#include "audio/audio_tick.h"
