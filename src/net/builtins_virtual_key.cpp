// virtual_key_add, _delete, _show and _hide (and their older Pellix_ names):
// scripts know a key by its handle, the record's index + 1.
#include "input/virtual_keys.h"
#include "net/platform_families.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

constexpr uint16_t kKeyActive = 1;
constexpr uint16_t kKeyVisible = 2;

void F_VirtualKeyAdd(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 5)) return;
    const int32_t x = GetArgInt32(args, 0);
    const int32_t y = GetArgInt32(args, 1);
    const int32_t w = GetArgInt32(args, 2);
    const int32_t h = GetArgInt32(args, 3);
    const int32_t key = GetArgInt32(args, 4);
    const int32_t free = VirtualKey_FindFree();
    if (free < 0) {
        SetReal(result, -1.0);
        return;
    }
    VirtualKey* slot = &g_VirtualKeys[free];
    slot->flags = kKeyActive;
    slot->x = x;
    slot->y = y;
    // Wrapping sums of extreme script values stay defined.
    slot->right = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(w));
    slot->bottom = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(h));
    slot->w = w;
    slot->h = h;
    slot->key = key;
    slot->u = 0;
    slot->v = 0;
    slot->button = 0;
    SetReal(result, static_cast<double>(slot - g_VirtualKeys) + 1.0);
}

// The record of a script handle; raises for a handle that names none.
VirtualKey* KeyOfHandle(RValue* args)
{
    const int64_t index = static_cast<int64_t>(GetArgInt32(args, 0)) - 1;
    if (index < 0 || index >= g_VirtualKeyCount) {
        RaiseRuntimeError("Illegal virtual key handle");
        return nullptr;
    }
    return &g_VirtualKeys[index];
}

void F_VirtualKeyDelete(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    if (VirtualKey* key = KeyOfHandle(args)) VirtualKey_Delete(static_cast<int32_t>(key - g_VirtualKeys));
}

void F_VirtualKeyShow(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    if (VirtualKey* key = KeyOfHandle(args)) key->flags |= kKeyVisible;
}

void F_VirtualKeyHide(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    if (VirtualKey* key = KeyOfHandle(args)) key->flags &= static_cast<uint16_t>(~kKeyVisible);
}

constexpr PlatformBuiltinRow kVirtualKeyRows[] = {
    {"Pellix_AddVirtualKey", F_VirtualKeyAdd, 5},
    {"virtual_key_add", F_VirtualKeyAdd, 5},
    {"Pellix_DeleteVirtualKey", F_VirtualKeyDelete, 1},
    {"virtual_key_delete", F_VirtualKeyDelete, 1},
    {"Pellix_ShowVirtualKey", F_VirtualKeyShow, 1},
    {"virtual_key_show", F_VirtualKeyShow, 1},
    {"Pellix_HideVirtualKey", F_VirtualKeyHide, 1},
    {"virtual_key_hide", F_VirtualKeyHide, 1},
};

}  // namespace

void RegisterVirtualKeyBuiltins() { RegisterPlatformRows(kVirtualKeyRows); }
