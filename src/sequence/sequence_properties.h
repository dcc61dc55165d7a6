// The member rows of the script classes of sequence objects, in prototype
// order (sequence_properties.cpp, keyframe_properties.cpp,
// instance_properties.cpp).
#pragma once

#include <cstdint>

#include "sequence/script_access.h"

class IKeyframeStore;

extern const PropertyRow kSequenceRows[11];
extern const PropertyRow kTrackRows[10];
extern const PropertyRow kClipMaskTrackRows[12];
extern const PropertyRow kParameterTrackRows[11];

extern const PropertyRow kKeyframeRows[5];
// The store's own "keyframes" member.
extern const PropertyRow kKeyframeStoreRow;
extern const PropertyRow kPlainKeyRows[1];
extern const PropertyRow kAudioKeyRows[4];
extern const PropertyRow kBoolKeyRows[2];
extern const PropertyRow kColourKeyRows[4];
extern const PropertyRow kGraphicKeyRows[2];
extern const PropertyRow kInstanceKeyRows[2];
extern const PropertyRow kMessageKeyRows[2];
extern const PropertyRow kRealKeyRows[3];
extern const PropertyRow kSequenceKeyRows[2];
extern const PropertyRow kSpriteFramesKeyRows[2];
extern const PropertyRow kStringKeyRows[2];

extern const PropertyRow kSequenceInstanceRows[11];
extern const PropertyRow kEvalNodeRows[28];

// A store's keyframes replaced by a script array of keyframes (index already
// refused): anything but an array changes nothing; an entry that is not a
// keyframe of the store's key class raises and changes nothing.
void KeyframeStore_ReplaceFromScript(IKeyframeStore* store, int32_t argc, RValue** args);

