/*
 * Answers every name with -1 and never writes to kind.
 */
#include "vm/asset_lookup_seam.h"

int32_t FindAssetByName(const char*, int32_t*)
{
    return -1;
}
