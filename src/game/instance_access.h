// The game layer's side of the instance tables of vm/instance_access.h: the
// queue only the game reads, and the installation of its real tables.
#pragma once

#include "vm/instance_access.h"

// Older-format games re-sort an instance by depth after a change of object.
extern InstanceQueue DepthResortQueue;
// Drops the instance from every queue (the script engine's and the one above).
void InstanceQueues_Forget(CInstance* instance);

// Makes CInstance, the object table and the running room the default
// answers of the instance services and of the instance lookups.
void InstanceAccess_InstallGameTables();
