// The per-frame image step of an instance. Plain sprites advance the image
// index by the image speed (scaled by the sprite's playback speed in
// version-2 games) and wrap it at the frame count, raising the animation-end
// event ("other" 7); sprites with an embedded sequence advance a play head
// through the sequence instead, and the image index follows the head.
#pragma once

#include "game/instance.h"

void UpdateSpriteAnimation(CInstance* instance);
// Whether any object has the animation-end event (own or inherited).
bool SpriteAnimation_EndEventListed();
// Moves the sequence head; noEvents suppresses the sequence's event keys.
void Instance_AdvanceAnimation(CInstance* instance, float head, bool noEvents);
