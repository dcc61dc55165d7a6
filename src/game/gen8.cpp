/*
 * Decodes the header chunk of the game data file and hands its values to the rest of the program.
 * GEN8_Parse fills a local header and moves it to the caller only on success, so a failed
 * GEN8_Load leaves the globals untouched. After a good parse GEN8_Load copies fields into
 * g_GameData, g_RunState, the last-id setters and the frame timer, and keeps the header and room
 * order for the accessors.
 */
#include "game/gen8.h"

#include <cstring>

#include "core/timing.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/run_state.h"
#include "room/room_table.h"

namespace {

GEN8Header s_header;
bool s_present = false;
std::vector<int32_t> s_roomOrder;

// The chunk length a version needs before the room order.
size_t FixedLength(uint32_t v)
{
    // The length has to cover the highest fixed offset GEN8_Parse reads for the version: version
    // 12 reads option flags at 112 to 119, hence 120.
    if (v >= 14) return 128;
    if (v >= 13) return 124;
    if (v >= 12) return 120;
    if (v >= 11) return 112;
    if (v >= 10) return 104;
    if (v >= 8) return 72;
    return 48;
}

}  // namespace

// From version 10 on the position equals FixedLength. Versions 8 and 9 need 72 fixed bytes but
// keep the order at 100, so GEN8_Parse checks the length again before it reads the count.
size_t RoomOrderPosition(uint32_t v)
{
    if (v <= 7) return 36;
    if (v <= 9) return 100;
    if (v == 10) return 104;
    if (v == 11) return 112;
    if (v == 12) return 120;
    if (v == 13) return 124;
    return 128;
}

bool GEN8_Parse(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, GEN8Header* out,
                std::string* error)
{
    DataImage file{image, imageSize};
    GEN8Header h;
    h.data = data;
    // Takes an offset within the chunk and reports it as a file offset; error may be null.
    auto fail = [&](size_t at, const char* what) {
        if (error) *error = DataFile_Error("GEN8", data + at, what);
        return false;
    };
    if (!file.Has(data, size)) return fail(0, "chunk runs past the end of the file");
    const uint8_t* p = image + data;
    // Does no bounds check of its own, so each call depends on a size test made before it.
    auto u32 = [&](size_t at) { return ReadLE32(p + at); };
    auto text = [&](size_t at, const char** name) {
        const uint32_t offset = u32(at);
        // Offset 0 is a valid absent name and leaves the pointer null; only a non-zero offset that
        // yields no text is an error.
        if (offset == 0) return true;
        *name = file.TextAt(offset);
        return *name != nullptr;
    };

    if (size < 2) return fail(0, "header too short for its version");
    h.debuggerDisabled = p[0];
    h.version = p[1];
    const uint32_t v = h.version;
    if (size < FixedLength(v)) return fail(0, "header too short for its version");
    if (!text(8, &h.gameName)) return fail(8, "game name offset outside the file");
    h.lastInstanceId = u32(12);
    h.lastTileId = u32(16);
    h.gameId = static_cast<int32_t>(u32(20));
    for (int i = 0; i < 4; ++i) h.runStateWords[i] = u32(24 + 4 * size_t(i));
    if (!text(40, &h.projectName)) return fail(40, "project name offset outside the file");
    h.majorVersion = u32(44);
    if (v >= 8) {
        h.hasWindow = true;
        h.windowWidth = static_cast<int32_t>(u32(60));
        h.windowHeight = static_cast<int32_t>(u32(64));
        h.infoFlags = u32(68);
    }
    if (v >= 10 && !text(100, &h.displayName)) return fail(100, "display name offset outside the file");
    // The low word comes first: 1 at 112 and 2 at 116 give 0x200000001.
    if (v >= 12) h.optionFlags = uint64_t(u32(112)) | uint64_t(u32(116)) << 32;
    if (v >= 13) h.steamAppId = u32(120);
    if (v >= 14) h.debuggerPort = u32(124);

    const size_t r = RoomOrderPosition(v);
    h.roomOrderAt = r;
    if (size < r + 4) return fail(r, "room order count missing");
    const uint32_t rooms = u32(r);
    // Dividing the bytes left cannot overflow as multiplying the count could, and it bounds the
    // resize below. A chunk of 140 bytes with the order at 128 has 8 bytes left, so it takes at
    // most 2 rooms.
    if (rooms > (size - r - 4) / 4) return fail(r, "room order count exceeds the chunk");
    h.roomOrder.resize(rooms);
    for (uint32_t i = 0; i < rooms; ++i) h.roomOrder[i] = static_cast<int32_t>(u32(r + 4 + 4 * size_t(i)));
    if (v >= 14 && h.Version2()) {
        // The 44 bytes include the room count itself. With 3 rooms and the order at 128, the speed
        // is at 128 + 44 + 12 = 184 and the chunk needs 188 bytes.
        const size_t speedAt = r + 44 + 4 * size_t(rooms);
        if (size < speedAt + 4) return fail(speedAt, "game speed missing");
        std::memcpy(&h.gameSpeed, p + speedAt, 4);
        h.hasGameSpeed = true;
    }
    *out = std::move(h);
    return true;
}

const GEN8Header& GEN8_Current() { return s_header; }
bool GEN8_Present() { return s_present; }
const std::vector<int32_t>& GEN8_RoomOrder() { return s_roomOrder; }

bool GEN8_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    GEN8Header h;
    if (!GEN8_Parse(image, imageSize, data, size, &h, error)) return false;
    s_header = h;
    s_present = true;
    g_GameData.formatVersion = h.version;
    g_GameData.format15 = h.version >= 15;
    g_GameData.gameId = h.gameId;
    g_RunState.gameId = h.gameId;
    SetLastInstanceId(static_cast<int32_t>(h.lastInstanceId));
    SetLastTileId(static_cast<int32_t>(h.lastTileId));
    if (h.hasWindow) {
        g_GameData.windowWidth = h.windowWidth;
        g_GameData.windowHeight = h.windowHeight;
        // Only this published copy loses the full-screen bit; GEN8_Current still returns the flags
        // as read.
        g_GameData.infoFlags = g_CommandLine.inAWindow ? (h.infoFlags & ~kInfoFullScreen) : h.infoFlags;
    }
    s_roomOrder = h.roomOrder;
    // The object model's standard constructors and prototypes are made by the
    // object model once it is built; nothing to create before that.
    if (h.hasGameSpeed) {
        g_GameData.gameSpeed = h.gameSpeed;
        GameFrameTimer.SetFps(h.gameSpeed);
    }
    return true;
}

// Clears just the copies held here; what GEN8_Load wrote to g_GameData, g_RunState and the frame
// timer stays.
void GEN8_Reset()
{
    s_header = GEN8Header{};
    s_present = false;
    s_roomOrder.clear();
    s_roomOrder.shrink_to_fit();
}
