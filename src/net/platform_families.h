// The family registrars of the platform-service layer, called in this order
// by RegisterPellixFunctions (the order fixes the function indices). The
// achievement, social-network, pause and digest families are still minimal
// (platform_service_seams.cpp).
#pragma once

#include "net/platform_builtin_rows.h"

void RegisterVirtualKeyBuiltins();
void RegisterAchievementBuiltins();
void RegisterCloudBuiltins();
void RegisterUrlBuiltins();
void RegisterAdsBuiltins();
void RegisterClickableBuiltins();
void RegisterShopBuiltins();
void RegisterPlatformQueryBuiltins();
void RegisterOsQueryBuiltins();
void RegisterCodeIsCompiledBuiltin();
void RegisterDisplayBuiltins();
void RegisterSocialBuiltins();
void RegisterDeviceBuiltins();
void RegisterPauseQueryBuiltin();
void RegisterWindowFocusBuiltin();
void RegisterDigestBuiltins();
void RegisterNetworkStateBuiltins();
void RegisterAnalyticsBuiltins();
void RegisterWinPhoneBuiltins();
void RegisterReleaseModeBuiltins();
void RegisterExtensionStubBuiltins();
void RegisterOtherPlatformBuiltins();
// Called by RegisterOtherPlatformBuiltins at its place among those names.
void RegisterInputRecordingBuiltins();

// Rows of the OS and device files (builtins_os.cpp, builtins_device.cpp),
// placed by the registrars above.
void RegisterOsInfoRows();
void RegisterDpiRows();
void RegisterNetworkStateRows();
void RegisterGuiSizeRows();
void RegisterDeviceMouseRows();
