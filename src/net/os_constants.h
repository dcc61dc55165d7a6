// The platform services' constants: OS, device and browser codes, the
// achievement, leaderboard and challenge codes, the asset kinds, the
// ds_type_ codes and the virtual-keyboard groups. Added at the end of
// InitBuiltinConstants.
#pragma once

// Rows that depend on the header's version-2 flag follow it as it stands
// (clear at the first start-up, before the header is read): os_psp only
// while clear, the kbv_ groups only while set.
void RegisterOsConstants();
