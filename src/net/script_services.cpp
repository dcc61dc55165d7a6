/*
 * Hooks the extension lookup functions and the constant registration into the script layer's
 * service tables by plain assignment.
 */
#include "net/script_services.h"

#include "net/extension_packages.h"
#include "net/os_constants.h"
#include "vm/builtin_registry.h"
#include "vm/constants.h"

void Net_InstallScriptServices()
{
    g_ExtensionFunctionServices.find = Extension_FindFunction;
    g_ExtensionFunctionServices.argumentCount = Extension_GetArgCount;
    g_ConstantServices.addPlatformConstants = RegisterOsConstants;
}
