// Effect descriptions: what kind each layer effect is (a filter drawn by one
// game shader, or an effect struct made by a constructor script), its target
// (shader or script name) and its parameters with their types, sizes,
// defaults and limits.
//
// Descriptions are JSON texts from the FEDS chunk or from "<name>_info"
// global variables; a name with neither gets a default description. They
// live in one map keyed by the effect name from load to shutdown, and never
// change once made, so callers may keep the pointers. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int32_t kEffectKindNone = 0;
inline constexpr int32_t kEffectKindFilter = 1;
inline constexpr int32_t kEffectKindEffect = 2;

inline constexpr int32_t kEffectParamTypeAny = 0;
inline constexpr int32_t kEffectParamTypeFloat = 1;
inline constexpr int32_t kEffectParamTypeInt = 2;
inline constexpr int32_t kEffectParamTypeBool = 3;
inline constexpr int32_t kEffectParamTypeSampler = 4;

// A block of parameter values: 4-byte floats or ints, 1-byte bools, or
// sprite-name texts for samplers. Absent when the description gives none.
struct EffectValueBlock {
    bool present = false;
    std::vector<uint8_t> bytes;
    std::vector<std::string> texts;

    float Float(int32_t i) const;
    int32_t Int(int32_t i) const;
    bool Bool(int32_t i) const;
};

struct EffectParam {
    std::optional<std::string> name;
    std::optional<std::string> displayName;
    int32_t type = kEffectParamTypeAny;
    int32_t elements = 0;
    int32_t arraySize = 0;
    EffectValueBlock defaults;
    EffectValueBlock min;
    EffectValueBlock max;

    // elements x (array size, or 1 when not an array); never negative.
    int32_t Total() const;
};

struct EffectInfo {
    std::optional<std::string> name;
    std::optional<std::string> displayName;
    std::optional<std::string> target;
    int32_t kind = kEffectKindNone;
    std::vector<EffectParam> parameters;

    int32_t ParameterCount() const { return static_cast<int32_t>(parameters.size()); }
};

namespace EffectsManager {
// Fills a fresh record from a JSON text. A text that does not parse raises
// "JSON parse error"; a text that is not an object leaves the record empty.
void ParseEffectInfo(EffectInfo* info, const char* json);
// The description of the name, made and kept when missing; never null for a
// name (null only for a null name).
EffectInfo* GetEffectInfo(const char* name);
// The map alone; null when the name has no description yet.
EffectInfo* FindEffectInfo(const char* name);
// Takes the record; an existing description of the name is freed.
void InsertEffectInfo(const char* name, EffectInfo* info);
int32_t DescriptionCount();
// Frees every description; the map stays usable for a later game.
void FreeDescriptions();
}  // namespace EffectsManager

// Reads the FEDS chunk (`size` bytes at `data` of the file image): one
// description per entry. False with *error naming the chunk and offset when
// an entry or text lies outside the file or a JSON text does not parse.
bool FEDS_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
