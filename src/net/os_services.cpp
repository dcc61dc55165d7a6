/*
 * Adapters over the platform layer. The language and region codes each read the user's locale
 * afresh, so nothing is cached between calls, while the adapter description comes from the drawing
 * device when there is one.
 */
#include "net/os_services.h"

#include "gfx/gpu_device.h"
#include "platform/gpu.h"
#include "platform/os_info.h"

std::string GetLanguageCode()
{
    const std::string locale = Os_UserLocale();
    return Os_LanguageFromLocale(locale.c_str());
}
std::string GetRegionCode()
{
    const std::string locale = Os_UserLocale();
    return Os_RegionFromLocale(locale.c_str());
}
double GetOsVersion() { return Os_Version(); }
double Platform_GetOsType() { return 0.0; }
double Platform_GetDeviceType() { return -1.0; }

GraphicsAdapterInfo Graphics_AdapterInfo()
{
    GraphicsAdapterInfo info;
    if (gpu::Device* device = Graphics::Device()) info.description = device->Renderer();
    return info;
}
