// The saved form of one instance inside a saved room: its identity and flags,
// sprite and image fields, motion, box, alarms, the optional path and timeline
// block, its layer and its member values.
#pragma once

class CInstance;
class IBuffer;
class SaveReader;

void Instance_WriteSave(CInstance* instance, IBuffer* buffer);
// Fills an instance the room reader has just made. With link the instance
// joins its object's lists (never when the record is deactivated). False when
// the record is cut short or damaged; the fields read so far stay.
[[nodiscard]] bool Instance_ReadSave(CInstance* instance, SaveReader& reader, bool link);
