// The rooms' entries into the global instance-id hash (kept by the game
// layer, game/instance.h): an instance enters when its room takes it and
// leaves when the room lets it go.
//
// Removal is by instance, not by id: two instances may briefly share an id
// (a room copied from a running room holds copies of its instances), and
// dropping "the first node with that id" would leave the hash pointing at
// whichever of them is deleted next.
#pragma once

class CInstance;

// Appends a node for the instance at its bucket's tail.
void InstanceIdHash_Add(CInstance* instance);
// Drops this instance's node; nothing when the hash does not hold it.
void InstanceIdHash_Remove(CInstance* instance);
