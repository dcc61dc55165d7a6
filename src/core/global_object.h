// The global object: the instance-less collected object that holds the game's
// global variables and is self and other of global initialisers and of error
// reports without a context. It carries the collector's root container as its
// member "ObjectContainer" and is a root of the oldest generation.
#pragma once

#include <cstdint>

class QvObjectBase;

// Null until the chunk walk makes it; the run-state reset clears it.
extern QvObjectBase* GlobalObject;

// Makes the global object with that many slots and the root container, puts
// it into generation 4's remembered set and starts the collector thread when
// the collector wants one. Objects made meanwhile are born in generation 4.
void GlobalObject_Create(int32_t slotCount);
