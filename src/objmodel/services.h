// Hands the object model's operations to the core (g_ObjectModelServices):
// the standard hooks, native function and property objects, the Object
// prototype, the callable test and the call with a self that the collector's
// dispose calls use. It also registers the object model's part of the
// collector's shutdown (its cached objects are forgotten).
#pragma once

// Called once by start-up before any object of the model is made; calling
// it again changes nothing.
void ObjectModel_InstallServices();
