// The raw pads' device list, slots, per-frame poll and device-change refresh.
#include "input/dinput_pads.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/byte_order.h"
#include "core/console.h"
#include "game/command_line.h"
#include "game/main_window.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"
#include "platform/gamepads.h"

// Keeps a linked list of opened raw controllers and a stack of free pad slots, and joins the two.
// The slots are made first; start-up then lists the controllers and reads their objects, and
// DInput_AssignPads hands out slots in list order. Each poll fills a controller's state block,
// decodes it object by object and stores the result in its pad, through the mapping if there is
// one. A refresh matches a new listing against the old list by instance GUID, so a controller that
// stayed keeps its record, handle and slot.
DInputDevice* g_DInputDevices = nullptr;
GamepadDevice* g_DInputSlots[kDInputSlotCount] = {};
DInputSlotStack g_DInputSlotStack;
RawPadObserver g_RawPadObserver;

namespace {

// Whether g_Gamepads owns the slots (they were placed); until then they are ours.
bool s_slotsPlaced = false;

// The three XInput-class product GUIDs by vendor and product.
constexpr uint16_t kXInputModels[3][2] = {{0x28DE, 0x11FF}, {0x045E, 0x02A1}, {0x045E, 0x028E}};

// Enough for every joystick SDL can list at once.
constexpr int32_t kMaxListed = 64;

// Closes the platform handle and frees the record, but leaves the pad alone. A caller that wants
// the slot reused has to give it back first.
void Release(DInputDevice* device)
{
    PlatformRawPads_Close(device->device);
    delete device;
}

void ReleaseList(DInputDevice* list)
{
    while (list) {
        // The link is read before Release deletes the record holding it.
        DInputDevice* next = list->next;
        Release(list);
        list = next;
    }
}

// The attached controllers as a new list, head first; false when the
// joystick layer does not answer.
bool Enumerate(DInputDevice** list)
{
    *list = nullptr;
    std::vector<PlatformRawPadInfo> infos(kMaxListed);
    const int32_t count = PlatformRawPads_Enumerate(infos.data(), kMaxListed);
    // A negative count is a failure, while 0 is a valid empty listing. The difference matters to a
    // refresh, which keeps its controllers on failure but drops them all on an empty listing.
    if (count < 0) return false;
    // Each record is pushed at the head, so the list runs in reverse order of the listing.
    for (int32_t i = 0; i < count; ++i) DInput_EnumDevicesCallback(infos[static_cast<size_t>(i)], list);
    return true;
}

GamepadDevice* TakeSlot()
{
    DInputSlotStack& s = g_DInputSlotStack;
    // The count is lowered before the read, so with eight free slots entry 7 is taken first.
    return s.count > 0 ? s.slots[--s.count] : nullptr;
}

void GiveBackSlot(GamepadDevice* slot)
{
    DInputSlotStack& s = g_DInputSlotStack;
    if (slot && s.count < kDInputSlotCount) s.slots[s.count++] = slot;
}

// Gives the controller the top free slot; false when none is left.
bool Attach(DInputDevice* device)
{
    device->pad = TakeSlot();
    if (!device->pad) return false;
    // The GUID is set before Mapping() is asked, because the mapping is chosen by product GUID. A
    // mapping's name takes precedence over the product name.
    device->pad->SetGuid(device->productGuid);
    const GamepadMapping* m = device->pad->Mapping();
    device->pad->SetDescription(m ? m->name.c_str() : device->productName.c_str());
    return true;
}

void DeleteUnplacedSlots()
{
    // Placed slots belong to g_Gamepads, so for them only the pointers here are cleared; deleting
    // them too would free them twice.
    if (!s_slotsPlaced)
        for (GamepadDevice* slot : g_DInputSlots) delete slot;
    std::fill(std::begin(g_DInputSlots), std::end(g_DInputSlots), nullptr);
    g_DInputSlotStack = DInputSlotStack{};
    s_slotsPlaced = false;
}


// The 0..1 value of one object of the state block.
void ReadObject(const DInputDevice& d, const DInputObject& o, float* buttons, float* axes, int32_t* hats)
{
    switch (o.kind) {
    case kDInputKindButton: {
        // An offset outside the button area reads as released instead of touching other parts of
        // the block.
        const bool inBlock = o.offset >= kRawPadButtonOffset && o.offset < kRawPadButtonOffset + kRawPadButtonSlots;
        DInput_SetButtonValue(buttons, d.buttonCount, o.index, inBlock && d.state[o.offset] ? 1.0f : 0.0f);
        break;
    }
    case kDInputKindAxis: {
        // A third slider and later have no place in the block.
        const bool inBlock = o.offset >= 0 && o.offset < kRawPadAxisOffsetEnd;
        // The low 16 bits are taken as signed: 0xFC18 is -1000, which DInput_SetAxisValue stores
        // as -1.0.
        const int32_t value = inBlock ? static_cast<int16_t>(ReadLE32(d.state + o.offset) & 0xFFFF) : 0;
        DInput_SetAxisValue(axes, d.axisCount, o.index, value);
        break;
    }
    default: {
        const bool inBlock = o.offset >= kRawPadPovOffset && o.offset < kRawPadButtonOffset;
        DInput_SetPovValue(hats, d.povCount, o.index, inBlock ? ReadLE32(d.state + o.offset) : kRawPadPovCentred);
        break;
    }
    }
}

void PollDevice(DInputDevice* d, bool foreground)
{
    const uint32_t result = PlatformRawPads_Poll(d->device, foreground, d->state);
    // The pad is held only while the game window is in front; it keeps its values.
    if (result == kRawPadAccessDenied) return;
    if (result != kRawPadOk) {
        // The state is cleared and the pad marked disconnected, but the record stays listed. Later
        // polls try it again, and a successful one sets the pad connected.
        std::memset(d->state, 0, sizeof d->state);
        if (d->pad) d->pad->SetConnected(false);
        OutputConsole->Output("Lost device -> %s - %08x\n", d->instanceName.c_str(), result);
        return;
    }
    if (!d->pad) return;
    // Each count is at most the object count, so the frame's values fit on
    // the stack (no allocation per device per frame).
    float buttons[kDInputMaxObjects] = {};
    float axes[kDInputMaxObjects] = {};
    int32_t hats[kDInputMaxObjects] = {};
    for (int32_t k = 0; k < d->objectCount; ++k) ReadObject(*d, d->objects[k], buttons, axes, hats);
    // The mapping decides the pad's shape: the standard layout with leftovers, or the raw counts
    // with hats passed on as they are.
    if (d->pad->Mapping()) {
        DInput_ApplyMapping(d, axes, buttons, hats);
    } else {
        d->pad->Resize(d->buttonCount, d->axisCount, d->povCount);
        d->pad->SetAllValues(buttons, axes, hats);
    }
    d->pad->SetConnected(true);
}

// Drops the listed controllers that got no slot: a free slot later finds
// them again at the next refresh.
void DropUnslotted()
{
    // The walk holds the address of the link, so removing the head needs no special case. After a
    // removal it stays put, since the link already names the next record.
    for (DInputDevice** at = &g_DInputDevices; *at;) {
        DInputDevice* d = *at;
        if (d->pad) {
            at = &d->next;
            continue;
        }
        *at = d->next;
        Release(d);
    }
}

}  // namespace

bool DInput_IsXInputDevice(const PlatformRawPadInfo& info)
{
    for (const auto& model : kXInputModels) {
        uint8_t guid[16];
        // The whole 16-byte GUID built from vendor and product has to match; otherwise the
        // platform's own classification decides.
        PlatformRawPads_ProductGuid(model[0], model[1], guid);
        if (std::memcmp(guid, info.productGuid, 16) == 0) return true;
    }
    return info.xinputClass;
}

void DInput_EnumDevicesCallback(const PlatformRawPadInfo& info, DInputDevice** list)
{
    if (DInput_IsXInputDevice(info)) return;
    PlatformRawPad* device = PlatformRawPads_Open(info.instanceGuid);
    if (!device) return;
    auto* record = new DInputDevice;
    std::memcpy(record->instanceGuid, info.instanceGuid, 16);
    std::memcpy(record->productGuid, info.productGuid, 16);
    record->device = device;
    // strnlen stops at the array's end, so a name that fills it without a terminator is still read
    // within bounds.
    record->productName.assign(info.productName, strnlen(info.productName, sizeof info.productName));
    record->instanceName.assign(info.instanceName, strnlen(info.instanceName, sizeof info.instanceName));
    record->next = *list;
    *list = record;
}

bool DInput_EnumObjectsCallback(DInputDevice* d, const PlatformRawObject& object)
{
    if (d->objectCount >= kDInputMaxObjects) return false;
    DInputObject o;
    switch (object.type) {
    case RawPadObjectType::Button:
        o.kind = kDInputKindButton;
        o.index = static_cast<uint8_t>(d->buttonCount);
        // Buttons take one byte each in the order they are reported, so the third one lands at
        // kRawPadButtonOffset + 2. Hats below take four bytes each.
        o.offset = kRawPadButtonOffset + d->buttonCount++;
        break;
    case RawPadObjectType::Pov:
        o.kind = kDInputKindPov;
        o.index = static_cast<uint8_t>(d->povCount);
        o.offset = kRawPadPovOffset + 4 * d->povCount++;
        break;
    // Skipped without using a table entry or an index, and the enumeration goes on.
    case RawPadObjectType::OtherAxis: return true;
    default:
        o.kind = kDInputKindAxis;
        o.index = static_cast<uint8_t>(d->axisCount);
        // Sliders are placed by arrival, the first at 24 and the second at 28. Other axes are
        // placed by type, four bytes per step from AxisX at 0, whatever order they are reported
        // in.
        if (object.type == RawPadObjectType::Slider)
            o.offset = 24 + 4 * d->sliderCount++;
        else
            o.offset = 4 * (static_cast<int32_t>(object.type) - static_cast<int32_t>(RawPadObjectType::AxisX));
        ++d->axisCount;
        break;
    }
    d->objects[d->objectCount++] = o;
    return d->objectCount < kDInputMaxObjects;
}

bool DInput_CompareObjects(const DInputObject& a, const DInputObject& b) { return a.offset < b.offset; }

bool DInput_SetupDevice(DInputDevice* d)
{
    // Twice the object table's size, which leaves room for OtherAxis entries that take no place in
    // the table.
    std::vector<PlatformRawObject> objects(kDInputMaxObjects * 2);
    const int32_t count = PlatformRawPads_Objects(d->device, objects.data(), static_cast<int32_t>(objects.size()));
    if (count < 0) return false;
    for (int32_t k = 0; k < count; ++k)
        if (!DInput_EnumObjectsCallback(d, objects[static_cast<size_t>(k)])) break;
    // Indexes given during enumeration follow report order, so they are renumbered after sorting
    // by offset. If a slider (24) is reported before the X axis (0), X ends as axis 0 and the
    // slider as axis 1. The stable sort keeps objects with equal offsets in report order.
    std::stable_sort(d->objects, d->objects + d->objectCount, DInput_CompareObjects);
    int32_t next[3] = {0, 0, 0};
    for (int32_t k = 0; k < d->objectCount; ++k) {
        DInputObject& o = d->objects[k];
        o.index = static_cast<uint8_t>(next[o.kind]++);
    }
    return true;
}

void DInput_CreatePadSlots()
{
    if (g_RawPadObserver.createPadSlots) g_RawPadObserver.createPadSlots();
    // Clears what an earlier call made, so calling again neither leaks unplaced slots nor leaves
    // old entries on the stack.
    DeleteUnplacedSlots();
    if (g_CommandLine.noDirectInput) return;
    for (int32_t k = 0; k < kDInputSlotCount; ++k) {
        g_DInputSlots[k] = new GamepadDevice(kDInputSlotButtons, kDInputSlotAxes);
        // The slot made first ends on top.
        g_DInputSlotStack.slots[kDInputSlotCount - 1 - k] = g_DInputSlots[k];
    }
    g_DInputSlotStack.count = kDInputSlotCount;
}

void DInput_AssignPads(GamepadDevice** slots, int32_t n)
{
    int32_t given = 0;
    // With n = 8 and ten listed controllers, the first eight get slots and DropUnslotted then
    // closes the other two.
    for (DInputDevice* d = g_DInputDevices; d && given < n; d = d->next, ++given) Attach(d);
    DropUnslotted();
    // Without raw slots, as under "-nodirectinput", the caller's array stays as it is.
    if (!g_DInputSlots[0]) return;
    for (int32_t k = 0; k < n && k < kDInputSlotCount; ++k) {
        // The pad being replaced is deleted, unless it already is this slot; that check keeps a
        // repeated call from freeing a pad in use.
        if (slots[k] != g_DInputSlots[k]) delete slots[k];
        slots[k] = g_DInputSlots[k];
    }
    s_slotsPlaced = true;
}

int32_t DInput_Init()
{
    if (g_RawPadObserver.initDevices) g_RawPadObserver.initDevices();
    if (g_CommandLine.noDirectInput) {
        Gamepad_CreatePads(0);
        return -1;
    }
    DInputDevice* list = nullptr;
    // The old device list is replaced only after a successful listing. On failure it stays, and
    // the gamepad slots are still created.
    if (!PlatformPads_Start() || !Enumerate(&list)) {
        Gamepad_CreatePads(kGamepadDirectSlots);
        return -1;
    }
    ReleaseList(g_DInputDevices);
    g_DInputDevices = nullptr;
    // Appending through the tail link keeps the order of the enumerated list, which is the order
    // DInput_AssignPads serves.
    DInputDevice** tail = &g_DInputDevices;
    int32_t usable = 0;
    while (list) {
        DInputDevice* d = list;
        list = d->next;
        d->next = nullptr;
        if (!DInput_SetupDevice(d)) {
            Release(d);
            continue;
        }
        *tail = d;
        tail = &d->next;
        // Counts controllers that were set up, whether or not a slot is left for them.
        ++usable;
    }
    Gamepad_CreatePads(kGamepadDirectSlots);
    return usable;
}

void DInput_Poll()
{
    // Focus is read once, so one pass treats every controller alike.
    const bool foreground = MainWindow_HasFocus();
    for (DInputDevice* d = g_DInputDevices; d; d = d->next) PollDevice(d, foreground);
}

void DInput_RefreshDevices()
{
    if (g_RawPadObserver.refreshDevices) g_RawPadObserver.refreshDevices();
    DInputDevice* fresh = nullptr;
    if (!Enumerate(&fresh)) return;
    DInputDevice* old = g_DInputDevices;
    g_DInputDevices = nullptr;
    while (fresh) {
        DInputDevice* d = fresh;
        fresh = d->next;
        d->next = nullptr;
        // Looks for the same instance in the old list. On a match the old record moves over with
        // its handle and slot, and the freshly opened duplicate is closed. Records still in the
        // old list after this loop are the controllers that are gone.
        DInputDevice** at = &old;
        while (*at && std::memcmp((*at)->instanceGuid, d->instanceGuid, 16) != 0) at = &(*at)->next;
        if (*at) {
            DInputDevice* kept = *at;
            *at = kept->next;
            kept->next = g_DInputDevices;
            g_DInputDevices = kept;
            Release(d);
            continue;
        }
        // A controller with no slot left is left out until one is free.
        if (!DInput_SetupDevice(d) || !Attach(d)) {
            Release(d);
            continue;
        }
        d->next = g_DInputDevices;
        g_DInputDevices = d;
    }
    // Slots come back only after the new controllers were served, so one freed here is available
    // from the next refresh on.
    while (old) {
        DInputDevice* gone = old;
        old = gone->next;
        if (gone->pad) {
            // The pad outlives the record, so it is marked disconnected and loses its description
            // before going back on the stack. The last slot returned is the next one handed out.
            gone->pad->SetConnected(false);
            gone->pad->SetDescription("");
            GiveBackSlot(gone->pad);
        }
        Release(gone);
    }
}

void DInput_Shutdown()
{
    // The controllers are closed first. The slots are then deleted only if they were never placed.
    ReleaseList(g_DInputDevices);
    g_DInputDevices = nullptr;
    DeleteUnplacedSlots();
}
