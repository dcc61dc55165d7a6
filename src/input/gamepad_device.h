// Gamepad slots: one GamepadDevice per controller slot in g_Gamepads (0..3
// the XInput-class ports, 4.. the raw-joystick slots). A slot exists whether
// or not a controller is attached; attaching and detaching switch its
// connected flag and post a "gamepad discovered" / "gamepad lost" system
// event naming the slot. Each poll moves the current values to the previous
// ones, so pressed and released compare the two.
//
// Codes: script button and axis arguments are raw indices (below 32768) or
// the gp_ constants, translated per slot by Gamepad_TranslateButton and
// Gamepad_TranslateAxis. In translated codes bit 15 on an axis negates it,
// bit 12 on an axis reads that button as an axis value, and bit 12 on a
// button reads an axis direction as a button (bit 13: the negative one).
// Out-of-range codes and indices read as 0 or false. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/value.h"

struct GamepadMapping;

inline constexpr int32_t kGamepadXInputPorts = 4;
inline constexpr int32_t kGamepadDirectSlots = 8;
inline constexpr int32_t kGamepadCodeFirstConstant = 32768;
inline constexpr int32_t kGamepadAxisNegate = 0x8000;
inline constexpr int32_t kGamepadCodeCross = 0x1000;
inline constexpr int32_t kGamepadAxisNegativeDirection = 0x2000;
inline constexpr int32_t kGamepadDescriptionSize = 512;

struct GamepadOption {
    std::string name;  // empty: a free entry
    RValue value{};
    uint8_t set = 0;
};

class GamepadDevice {
public:
    GamepadDevice(int32_t buttonCount, int32_t axisCount);
    ~GamepadDevice();
    GamepadDevice(const GamepadDevice&) = delete;
    GamepadDevice& operator=(const GamepadDevice&) = delete;

    void Clear();
    // Null leaves that kind as it is.
    void SetValues(const float* buttons, const float* axes);
    void SetAllValues(const float* buttons, const float* axes, const int32_t* hats);
    void Resize(int32_t buttonCount, int32_t axisCount);
    void Resize(int32_t buttonCount, int32_t axisCount, int32_t hatCount);
    void SetConnected(bool on);
    bool IsConnected() const { return connected_; }
    void SetDescription(const char* text);
    const char* Description() const { return description_; }
    void SetGuid(const uint8_t guid[16]);
    void TestMapping(const char* text);
    void RemoveMapping();
    // Null without one.
    const char* GetGuidText() const { return guidText_.empty() ? nullptr : guidText_.c_str(); }
    // Empty without a mapping.
    std::string GetMappingText() const;
    const GamepadMapping* Mapping() const { return mapping_; }
    void SetVibration(float left, float right);
    float VibrationLeft() const { return vibrationLeft_; }
    float VibrationRight() const { return vibrationRight_; }
    float ButtonThreshold() const { return threshold_; }
    void SetButtonThreshold(float threshold) { threshold_ = threshold; }
    float AxisDeadZone() const { return deadZone_; }
    void SetAxisDeadZone(float deadZone) { deadZone_ = deadZone; }

    int32_t ButtonCount() const { return connected_ ? buttonCount_ : 0; }
    int32_t AxisCount() const { return connected_ ? axisCount_ : 0; }
    int32_t HatCount() const { return connected_ ? hatCount_ : 0; }
    bool ButtonDown(int32_t code) const;
    bool ButtonPressed(int32_t code) const;
    bool ButtonReleased(int32_t code) const;
    float ButtonValue(int32_t code) const;
    float AxisValue(int32_t code) const;
    int32_t HatValue(int32_t index) const;
    // The axis direction of a bit-12 button code, against the dead zone; 0
    // for an axis index outside the axes.
    float AxisAsButton(int32_t code, const std::vector<float>& axes) const;

    GamepadOption* FindOption(const char* name);
    bool SetOption(const char* name, const RValue& value);
    void SetColour(int32_t) {}

private:
    void DropOwnMapping();

    bool connected_ = false;
    int32_t buttonCount_ = 0, axisCount_ = 0, hatCount_ = 0;
    std::vector<float> previousButtons_, currentButtons_;
    std::vector<float> currentAxes_, previousAxes_;
    std::vector<int32_t> currentHats_, previousHats_;
    GamepadMapping* mapping_ = nullptr;  // the database's, or owned when not in it
    std::string guidText_;
    float threshold_ = 0.5f;
    float deadZone_ = 0.0f;
    float vibrationLeft_ = 0.0f, vibrationRight_ = 0.0f;
    char description_[kGamepadDescriptionSize] = {};
    std::vector<GamepadOption> options_;
};

extern GamepadDevice** g_Gamepads;
extern int32_t g_GamepadCount;

// Reports the new count; new entries are null, dropped entries are deleted.
void Gamepad_SetCount(int32_t count);
// The slot, or null for an index outside the array.
GamepadDevice* Gamepad_Get(int32_t device);
// Deletes every slot; the count becomes 0.
void Gamepad_DestroyAll();
// Posts "gamepad discovered" for every connected slot, in index order.
void Gamepad_PostDiscovered();
int32_t Gamepad_TranslateButton(int32_t device, int32_t code);
int32_t Gamepad_TranslateAxis(int32_t device, int32_t code);

// ---- the four XInput-class ports (gamepad_ports.cpp) ------------------------
// Makes directSlots + 4 slots: 0..3 the ports, then the raw slots (unless
// "-nodirectinput"); scans the ports when XInput is enabled.
void Gamepad_CreatePads(int32_t directSlots);
// Once per frame: the raw pads, then the connected ports while XInput is
// enabled and the game window is active (ports keep their values otherwise),
// resending each port's vibration.
void Gamepad_Update();
// Connects ports that answer and were not connected, with a description by
// the pad's subtype; disconnects ports that no longer answer.
void XInput_Scan();
// Available when the platform's game-controller layer started at
// XInput_Load; enabled when also bit 2 of the header's option word is set.
void XInput_Load();
bool XInput_IsAvailable();
bool XInput_IsEnabled();
// Reports the missing library once per run.
void XInput_WarnMissing();
// The description of a port's capability subtype.
const char* XInput_SubtypeDescription(int32_t subtype);
