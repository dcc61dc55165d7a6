// A raw reading turned into slot values: hats to masks, and a mapped
// controller's raw values into the standard layout.
#include <memory>
#include <vector>

#include "input/dinput_pads.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"

// Turns one raw controller reading into the float values a pad slot holds. The three setters fill
// plain arrays one object at a time, with hat angles becoming direction masks. For a pad with a
// mapping, DInput_ApplyMapping then builds the standard buttons and axes from those arrays, and
// the element readers mark the raw inputs they consume. Whatever stays unmarked is appended behind
// the standard values, so the mapped reads have to run first.
const int32_t DInputPovTable[8] = {1, 3, 2, 6, 4, 12, 8, 9};

namespace {

constexpr int32_t kElementBack = 20;
constexpr int32_t kElementLeftX = 16;

float RawAt(const float* values, int32_t count, int32_t index)
{
    return values && index >= 0 && index < count ? values[index] : 0.0f;
}

float HatShares(const GamepadElement& element, const DInputRawValues& raw)
{
    const int32_t mask = raw.hats && element.index >= 0 && element.index < raw.hatCount ? raw.hats[element.index] : 0;
    return (mask & element.hatMask) != 0 ? 1.0f : 0.0f;
}

void MarkUsed(bool* used, int32_t count, int32_t index)
{
    if (used && index >= 0 && index < count) used[index] = true;
}

}  // namespace

int32_t DInput_PovToHat(uint32_t pov)
{
    // Only the low 16 bits are compared, so 0xFFFF and 0xFFFFFFFF both count as centred.
    if ((pov & 0xFFFF) == 0xFFFF) return 0;
    // Adding half a sector rounds to the nearest eighth: 4500 gives 6750 / 4500 = 1, mask 3, while
    // 35000 wraps to 1250 and gives entry 0, mask 1. The 64-bit sum cannot overflow before the
    // modulo.
    return DInputPovTable[((static_cast<uint64_t>(pov) + 2250) % 36000) / 4500];
}

void DInput_SetAxisValue(float* axes, int32_t count, int32_t index, int32_t value)
{
    // A reading of -1000 becomes -1.0 and 500 becomes 0.5; nothing is clamped here.
    if (index >= 0 && index < count) axes[index] = static_cast<float>(value) / 1000.0f;
}

void DInput_SetButtonValue(float* buttons, int32_t count, int32_t index, float value)
{
    if (index >= 0 && index < count) buttons[index] = value;
}

void DInput_SetPovValue(int32_t* hats, int32_t count, int32_t index, uint32_t pov)
{
    if (index >= 0 && index < count) hats[index] = DInput_PovToHat(pov);
}

float DInput_MappedButton(const GamepadElement& element, DInputRawValues* raw)
{
    switch (element.kind) {
    // Maps -1..1 onto 0..1, so an axis at rest in the middle reads 0.5. The axis is not marked
    // used here, so it is also appended as an extra axis unless an axis element claims it.
    case kGamepadElementAxis: return (RawAt(raw->axes, raw->axisCount, element.index) + 1.0f) / 2.0f;
    case kGamepadElementButton:
        MarkUsed(raw->buttonUsed, raw->buttonCount, element.index);
        return RawAt(raw->buttons, raw->buttonCount, element.index);
    case kGamepadElementHat: return HatShares(element, *raw);
    default: return 0.0f;
    }
}

float DInput_MappedAxis(const GamepadElement& element, DInputRawValues* raw)
{
    switch (element.kind) {
    case kGamepadElementAxis:
        MarkUsed(raw->axisUsed, raw->axisCount, element.index);
        return RawAt(raw->axes, raw->axisCount, element.index);
    case kGamepadElementButton: return RawAt(raw->buttons, raw->buttonCount, element.index);
    case kGamepadElementHat: return HatShares(element, *raw);
    default: return 0.0f;
    }
}

void DInput_ApplyMapping(DInputDevice* device, const float* axes, const float* buttons, const int32_t* hats)
{
    GamepadDevice* pad = device->pad;
    const GamepadMapping* m = pad ? pad->Mapping() : nullptr;
    if (!m) return;
    std::unique_ptr<bool[]> buttonUsed(new bool[static_cast<size_t>(device->buttonCount) + 1]());
    std::unique_ptr<bool[]> axisUsed(new bool[static_cast<size_t>(device->axisCount) + 1]());
    DInputRawValues raw;
    raw.axes = axes;
    raw.buttons = buttons;
    raw.hats = hats;
    raw.axisCount = device->axisCount;
    raw.buttonCount = device->buttonCount;
    raw.hatCount = device->povCount;
    raw.axisUsed = axisUsed.get();
    raw.buttonUsed = buttonUsed.get();

    std::vector<float> outButtons(kDInputStandardButtons, 0.0f);
    std::vector<float> outAxes(kDInputStandardAxes, 0.0f);
    // Elements 0 to 15 fill the buttons of the same number. Button 16 comes from element 20,
    // because elements 16 to 19 describe the four axes.
    for (int32_t e = 0; e < 16; ++e) outButtons[static_cast<size_t>(e)] = DInput_MappedButton(m->elements[e], &raw);
    outButtons[16] = DInput_MappedButton(m->elements[kElementBack], &raw);
    for (int32_t a = 0; a < kDInputStandardAxes; ++a)
        outAxes[static_cast<size_t>(a)] = DInput_MappedAxis(m->elements[kElementLeftX + a], &raw);
    // With 12 raw buttons of which 10 were marked, two are appended and the pad gets 19 buttons.
    for (int32_t b = 0; b < device->buttonCount; ++b)
        if (!buttonUsed[static_cast<size_t>(b)]) outButtons.push_back(RawAt(buttons, device->buttonCount, b));
    for (int32_t a = 0; a < device->axisCount; ++a)
        if (!axisUsed[static_cast<size_t>(a)]) outAxes.push_back(RawAt(axes, device->axisCount, a));
    // SetValues receives no counts, so the pad must be given the new sizes first.
    pad->Resize(static_cast<int32_t>(outButtons.size()), static_cast<int32_t>(outAxes.size()));
    pad->SetValues(outButtons.data(), outAxes.data());
}
