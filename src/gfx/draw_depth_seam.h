// Stand-in until the draw state is built: the drawing depth that every quad
// and primitive takes as z, kept here with its setter.
#pragma once

float Graphics_GetDepth();
void Graphics_SetDepth(float depth);
