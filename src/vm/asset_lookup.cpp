/*
 * Forwards both lookups to the installed function pointers, testing each pointer on every call, so
 * either may be installed alone.
 */
#include "vm/asset_lookup.h"

AssetLookupServices g_AssetLookupServices;

int32_t FindAssetByName(const char* name, int32_t* kind)
{
    return g_AssetLookupServices.findByName ? g_AssetLookupServices.findByName(name, kind) : -1;
}

const char* AssetNameByIndex(int32_t index, int32_t kind)
{
    return g_AssetLookupServices.nameByIndex ? g_AssetLookupServices.nameByIndex(index, kind) : nullptr;
}
