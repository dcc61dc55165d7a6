// The game data file: locating and reading it whole, the header pre-scan,
// the chunk walk and its release at shutdown.
//
// The image is one tracked block that lives until FreeGameData; records are
// used where they lie and refer to each other by 32-bit file offsets, resolved
// as base + offset when read (the image never holds pointers). The file is
// untrusted: every offset, count and chain step is checked against the image,
// and a malformed file stops the load with an error naming the chunk and the
// offset ("Error on load\n..." on DebugConsole), never a crash.
//
// What start-up needs of the header is kept in g_GameData; its defaults stand
// while no header has been read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/byte_order.h"

class IniFile;

struct LoadedGameData {
    uint8_t* image = nullptr;  // null while nothing is loaded
    size_t size = 0;
    bool imageMapped = false;  // the file mapped (Platform_MapWholeFile), else a tracked block
    bool headerRead = false;
    bool debuggerDisabled = true;  // no header: nothing to debug
    bool version2 = false;
    uint32_t formatVersion = 0;
    bool format15 = false;         // format 15 and later: new CODE, FUNC and VARI layouts
    int32_t gameId = 0;
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
    uint32_t infoFlags = 2;
    uint64_t optionFlags = ~uint64_t(0);
    uint32_t steamAppId = 0;
    uint32_t debuggerPort = 6502;
    double gameSpeed = 0.0;  // version-2 games: the header's frames per second
    std::string gameName = "Default";
    std::string projectName;
    std::string displayName = "Made with Korvelt: Plonko";
    std::string optionsIniPath;
    std::string debugInfoPath;
    IniFile* optionsIni = nullptr;  // "options.ini" beside the file, kept for the run
    // The first malformed-data error of the pre-scan; the walk refuses to run
    // after one.
    std::string loadError;
};

extern LoadedGameData g_GameData;

// Locates and reads the file. False when no game could be read or what was
// read is no game data file: the reason has been shown (one line naming the
// file), and the run ends with exit code 1.
[[nodiscard]] bool TrovikLoadGame();
// The pre-scan of the header chunks: GEN8 (registers the built-in functions),
// CODE, STRG and VARI. False (with g_GameData.loadError set and logged) when
// the file is malformed; a FORM size mismatch reads nothing and is no error.
[[nodiscard]] bool ScanGameHeader(uint8_t* image, size_t size);
// Logs "LoadGameData()\n" and walks the chunks.
[[nodiscard]] bool LoadGameData();
// Frees the image, the paths, "options.ini", the header copies and the
// debug-information file; every table read from the image is forgotten.
void FreeGameData();

// ---- bounded reads over an image --------------------------------------------

// An image and its size; every accessor checks the range it touches.
struct DataImage {
    const uint8_t* base = nullptr;
    size_t size = 0;

    bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
    bool U32(size_t offset, uint32_t* out) const
    {
        if (!Has(offset, 4)) return false;
        *out = ReadLE32(base + offset);
        return true;
    }
    // A NUL-terminated text starting at a nonzero offset inside the image;
    // null otherwise.
    const char* TextAt(uint32_t offset) const
    {
        if (offset == 0 || offset >= size) return nullptr;
        return std::memchr(base + offset, 0, size - offset) ? reinterpret_cast<const char*>(base + offset) : nullptr;
    }
};

// What makes the bytes no FORM container whose size matches the file (empty,
// shorter than the header, another tag, a FORM size that disagrees); empty
// when they are one.
std::string DataFile_ContainerProblem(const uint8_t* bytes, size_t size);

// "<TAG> chunk at offset <offset>: <what>" — the form of every load error.
std::string DataFile_Error(const char* tag, size_t offset, const char* what);

// One chunk of a FORM container.
struct ChunkRef {
    char tag[5] = {};      // the four letters and a NUL
    uint32_t tagWord = 0;  // the letters as a little-endian word
    size_t offset = 0;     // of the chunk header
    size_t data = 0;       // of the chunk data
    uint32_t size = 0;     // of the chunk data
};

// Steps through the chunks of a container whose FORM size matches. Next gives
// false at the end, or with *error set when a chunk header or its data would
// run past the end of the image.
class ChunkWalker {
public:
    ChunkWalker(const uint8_t* image, size_t size) : image_(image), size_(size) {}
    // The container's FORM size word equals the image size - 8.
    bool SizeMatches() const { return image_ && size_ >= 8 && ReadLE32(image_ + 4) == size_ - 8; }
    bool Next(ChunkRef* chunk, std::string* error);

private:
    const uint8_t* image_;
    size_t size_;
    size_t offset_ = 8;
};
