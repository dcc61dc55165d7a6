// The event display names are tables of data; the texts are the system's own
// and are used byte for byte.
#include "game/event_names.h"

#include <cstdio>

#include "game/instance_access.h"

namespace {

char s_name[512];
// Kept apart from s_name because Event_GetName passes the key name as an argument while it writes
// s_name; with one buffer, source and destination would overlap, which snprintf leaves undefined.
char s_key[64];

// The values have gaps (in kMouse 11 is followed by 16), so a table is searched by value and never
// indexed by it.
struct NamedEvent {
    int32_t value;
    const char* name;
};

// Never gives null: a value without a row yields the fallback text, so callers can pass the result
// straight to a %s.
const char* Lookup(const NamedEvent* table, size_t count, int32_t value)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].value == value) return table[i].name;
    return "<unknown>";
}

// Each joystick 2 row lies 15 above its joystick 1 twin: 16 and 31 are Left, 21 and 36 are Button
// 1.
constexpr NamedEvent kMouse[] = {
    {0, "Left Button"},           {1, "Right Button"},         {2, "Middle Button"},        {3, "No Button"},
    {4, "Left Pressed"},          {5, "Right Pressed"},        {6, "Middle Pressed"},       {7, "Left Released"},
    {8, "Right Released"},        {9, "Middle Released"},      {10, "Mouse Enter"},         {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},      {17, "Joystick 1 Right"},    {18, "Joystick 1 Up"},       {19, "Joystick 1 Down"},
    {21, "Joystick 1 Button 1"},  {22, "Joystick 1 Button 2"}, {23, "Joystick 1 Button 3"}, {24, "Joystick 1 Button 4"},
    {25, "Joystick 1 Button 5"},  {26, "Joystick 1 Button 6"}, {27, "Joystick 1 Button 7"}, {28, "Joystick 1 Button 8"},
    {31, "Joystick 2 Left"},      {32, "Joystick 2 Right"},    {33, "Joystick 2 Up"},       {34, "Joystick 2 Down"},
    {36, "Joystick 2 Button 1"},  {37, "Joystick 2 Button 2"}, {38, "Joystick 2 Button 3"}, {39, "Joystick 2 Button 4"},
    {40, "Joystick 2 Button 5"},  {41, "Joystick 2 Button 6"}, {42, "Joystick 2 Button 7"}, {43, "Joystick 2 Button 8"},
    {50, "Glob Left Button"},     {51, "Glob Right Button"},   {52, "Glob Middle Button"},  {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"},   {55, "Glob Middle Pressed"}, {56, "Glob Left Released"},  {57, "Glob Right Released"},
    {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},      {61, "Mouse Wheel Down"},
};

// A user event's number is its value less 10, so 15 is "User Defined 5".
constexpr NamedEvent kOther[] = {
    {0, "Outside Room"},     {1, "Intersect Boundary"}, {2, "Game Start"},       {3, "Game End"},
    {4, "Room Start"},       {5, "Room End"},           {6, "No More Lives"},    {7, "Animation End"},
    {8, "End Of Path"},      {9, "No More Health"},     {10, "User Defined 0"},  {11, "User Defined 1"},
    {12, "User Defined 2"},  {13, "User Defined 3"},    {14, "User Defined 4"},  {15, "User Defined 5"},
    {16, "User Defined 6"},  {17, "User Defined 7"},    {18, "User Defined 8"},  {19, "User Defined 9"},
    {20, "User Defined 10"}, {21, "User Defined 11"},   {22, "User Defined 12"}, {23, "User Defined 13"},
    {24, "User Defined 14"}, {25, "User Defined 15"},   {30, "Close Button"},    {40, "Outside View 0"},
    {41, "Outside View 1"},  {42, "Outside View 2"},    {43, "Outside View 3"},  {44, "Outside View 4"},
    {45, "Outside View 5"},  {46, "Outside View 6"},    {47, "Outside View 7"},  {50, "Boundary View 0"},
    {51, "Boundary View 1"}, {52, "Boundary View 2"},   {53, "Boundary View 3"}, {54, "Boundary View 4"},
    {55, "Boundary View 5"}, {56, "Boundary View 6"},   {57, "Boundary View 7"}, {58, "Animation Update"},
};

// Starts at 60, the value at which Event_GetName leaves kOther for this table; 64 and 65 have no
// row and give "<unknown>".
constexpr NamedEvent kAsync[] = {
    {60, "Image Loaded"}, {61, "Sound Loaded"},    {62, "HTTP"},           {63, "Dialog"},       {66, "IAP"},
    {67, "Cloud"},        {68, "Networking"},      {69, "Steam"},          {70, "Social"},       {71, "Push"},
    {72, "Save-Load"},    {73, "Audio Recording"}, {74, "Audio Playback"}, {75, "System Event"},
};

// Holds just the keys whose names cannot be computed; Event_KeyName deals with digits, letters,
// keypad digits and function keys before it looks here.
constexpr NamedEvent kKeys[] = {
    {0, "<no key>"},   {1, "<any key>"},    {8, "<Backspace>"}, {9, "<Tab>"},      {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},      {18, "<Alt>"},      {27, "<Escape>"},  {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},      {36, "<Home>"},    {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},     {40, "<Down>"},     {45, "<Insert>"},  {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"},   {109, "Keypad -"},  {110, "Keypad ."}, {111, "Keypad /"},
};

// Takes the row count from the array's type, so a table can grow without a separate count to keep
// in step.
template <size_t N>
const char* Lookup(const NamedEvent (&table)[N], int32_t value)
{
    return Lookup(table, N, value);
}

}  // namespace

// The result is either s_key, overwritten by the next computed key name, or a constant text from
// the table.
const char* Event_KeyName(int32_t key)
{
    // These codes equal the ASCII codes of 0-9 and A-Z, so %c prints them directly: 65 gives
    // "A-key".
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
        std::snprintf(s_key, sizeof s_key, "%c-key", key);
    } else if (key >= 96 && key <= 105) {
        // 96 gives "Keypad-0" and 105 "Keypad-9".
        std::snprintf(s_key, sizeof s_key, "Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        // 112 gives "F1" and 123 "F12"; 124 is past the range and ends as "<unknown>" from the
        // table.
        std::snprintf(s_key, sizeof s_key, "F%d", key - 111);
    } else {
        return Lookup(kKeys, key);
    }
    return s_key;
}

const char* Event_MouseName(int32_t subtype) { return Lookup(kMouse, subtype); }
const char* Event_OtherName(int32_t subtype) { return Lookup(kOther, subtype); }
const char* Event_AsyncName(int32_t subtype) { return Lookup(kAsync, subtype); }

// Fixed names are returned as constants and leave s_name untouched; the cases that break out of
// the switch have written s_name, which is returned after it.
const char* Event_GetName(int32_t type, int32_t subtype)
{
    switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: std::snprintf(s_name, sizeof s_name, "Alarm Event for alarm %d", subtype); break;
    // The text has a leading space and no gap before the number: subtype 1 gives " Step Event1".
    case 3: std::snprintf(s_name, sizeof s_name, " Step Event%d", subtype); break;
    // For this type the subtype is an object index, hence the object's name in place of a number.
    case 4: std::snprintf(s_name, sizeof s_name, " Step Event%s", Object_GetName(subtype)); break;
    // The key name brings its own decoration, so key 13 reads "Keyboard Event for <Enter> Key".
    case 5: std::snprintf(s_name, sizeof s_name, "%s%s%s", "Keyboard Event for ", Event_KeyName(subtype), " Key"); break;
    case 9: std::snprintf(s_name, sizeof s_name, "%s%s%s", "Key Press Event for ", Event_KeyName(subtype), " Key"); break;
    case 10:
        std::snprintf(s_name, sizeof s_name, "%s%s%s", "Key Release Event for ", Event_KeyName(subtype), " Key");
        break;
    case 6: std::snprintf(s_name, sizeof s_name, "%s%s", "Mouse Event for ", Event_MouseName(subtype)); break;
    case 7:
        // Type 7 covers two families split at 60: 59 reads "Other Event: <unknown>", while 62
        // reads "Async Event: HTTP".
        if (subtype < 60) std::snprintf(s_name, sizeof s_name, "%s%s", "Other Event: ", Event_OtherName(subtype));
        else std::snprintf(s_name, sizeof s_name, "Async Event: %s", Event_AsyncName(subtype));
        break;
    case 8: return "Draw Event";
    case 14: return "PreCreate Event";
    default: return "<Unknown Event>";
    }
    return s_name;
}
