/*
 * Defines the one hook table, whose members all start null.
 */
#include "platform/hooks.h"

PlatformHooks g_PlatformHooks;
