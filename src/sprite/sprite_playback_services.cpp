/*
 * Forwards playback queries to the installed function, rejecting negative indexes beforehand.
 */
#include "sprite/sprite_playback_services.h"

SpritePlaybackServices g_SpritePlaybackServices;

bool Sprite_GetPlayback(int32_t sprite, SpritePlayback* out)
{
    return sprite >= 0 && g_SpritePlaybackServices.playback && g_SpritePlaybackServices.playback(sprite, out);
}
