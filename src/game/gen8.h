// The header chunk of the game data file (tags "GEN8", "GEN7" and "GENL").
//
// GEN8_Parse reads every field this system uses into a GEN8Header, checking
// that each one the format version V asks for lies inside the chunk, so later
// users never touch the image for the header. The room order sits at a
// position R that moves with V (see RoomOrderPosition); version-2 headers of
// V >= 14 carry the game speed 44 bytes plus four per room after R.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GEN8Header {
    size_t data = 0;                 // file offset of the chunk data
    uint8_t debuggerDisabled = 0;    // +0
    uint8_t version = 0;             // +1: format version V
    const char* gameName = nullptr;  // +8, null when the offset is 0
    uint32_t lastInstanceId = 0;     // +12
    uint32_t lastTileId = 0;         // +16
    int32_t gameId = 0;              // +20
    uint32_t runStateWords[4] = {};  // +24..+39, kept and not used
    const char* projectName = nullptr;  // +40
    uint32_t majorVersion = 0;          // +44: 2 or more sets the version-2 flag
    bool hasWindow = false;             // V >= 8: the next three fields were read
    int32_t windowWidth = 800;          // +60
    int32_t windowHeight = 480;         // +64
    uint32_t infoFlags = 2;             // +68
    const char* displayName = nullptr;  // +100, V >= 10
    uint64_t optionFlags = ~uint64_t(0);  // +112, V >= 12
    uint32_t steamAppId = 0;              // +120, V >= 13
    uint32_t debuggerPort = 6502;         // +124, V >= 14
    size_t roomOrderAt = 0;               // R, from the chunk data
    std::vector<int32_t> roomOrder;
    bool hasGameSpeed = false;  // V >= 14 with the version-2 flag
    float gameSpeed = 0.0f;

    bool Version2() const { return majorVersion >= 2; }
};

inline constexpr uint32_t kInfoFullScreen = 0x1;
inline constexpr uint32_t kInfoSteam = 0x1000;
inline constexpr uint32_t kInfoRoamingSave = 0x2000;  // the save area is in the roaming folder
inline constexpr uint32_t kInfoObjectModel = 0x8000;

// R for a format version.
size_t RoomOrderPosition(uint32_t version);

// Reads the header from the chunk data at [data, data + size) of the image.
// False with *error naming the field's offset when the chunk is too short for
// the fields its version has, or a name offset leaves the file.
[[nodiscard]] bool GEN8_Parse(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, GEN8Header* out,
                std::string* error);

// The header of the game being loaded (kept from the pre-scan and the walk).
const GEN8Header& GEN8_Current();
bool GEN8_Present();
// The header chunk during the walk: the run state's game id, the last ids,
// the window fields ("-inawindow" clears full screen), the room order, the
// object model's globals and the game speed. False on a malformed chunk.
[[nodiscard]] bool GEN8_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
// The room order copied by GEN8_Load (room indices in playing order).
const std::vector<int32_t>& GEN8_RoomOrder();
void GEN8_Reset();
