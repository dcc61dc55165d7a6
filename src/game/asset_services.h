// The asset tables as the script layer sees them: the lookup by name and
// kind of vm/asset_lookup.h and the families the "resource" object lists
// (objmodel/resource_object.h), read from the tables of the subsystems that
// own them.
#pragma once

// Called by start-up (Runtime_InstallServices); calling it again changes
// nothing.
void Asset_InstallScriptServices();
