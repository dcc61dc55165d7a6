#include "audio/frame_audio_seam.h"

void Audio_Tick() {}
