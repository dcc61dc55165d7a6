// The family registrars of the platform-service layer, called in this order
// by RegisterPellixFunctions (the order fixes the function indices).
#pragma once

#include <cstdint>

#include "net/platform_builtin_rows.h"

// The unicode digests' input: 16-bit units of a UTF-8 text (a code point
// above 0xFFFF as its low then high 16 bits), written little-endian.
int64_t CountUtf16Units(const char* text);
void Utf8ToUtf16Units(const char* text, uint8_t* out);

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
