// The saved form of one instance inside a saved room: its identity and flags,
// sprite and image fields, motion, box, alarms, the optional path and timeline
// block, its layer and its member values.
//
// A member is saved under its id when the data file fixes that id, and
// otherwise (a name the run made as it first used it: variable_instance_set
// with a made-up name, a struct-like name, one the game's code never names)
// under its name: the id -1, the name as a zero-terminated text, then the
// value. Reading such a member gives the name an id as the game's own use of
// it would, also when the rest of the save then fails to read.
#pragma once

class CInstance;
class IBuffer;
class SaveReader;

void Instance_WriteSave(CInstance* instance, IBuffer* buffer);
// Fills an instance the room reader has just made. With link the instance
// joins its object's lists (never when the record is deactivated). False when
// the record is cut short or damaged; the fields read so far stay.
[[nodiscard]] bool Instance_ReadSave(CInstance* instance, SaveReader& reader, bool link);
