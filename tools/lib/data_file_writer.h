// DataFileWriter: builds byte-exact game data files chunk by chunk, the
// inverse of the runtime's readers. Tests write a file, load it with the
// program's own reader and check what was read; korvelt-pack builds games.
//
// Chunk bodies are built first with symbolic fixups (a string's text in STRG,
// a position in this or another chunk), then laid out in the format's chunk
// order and the fixups resolved to absolute file offsets. Code is given as
// assembler source; its function and variable references become the FUNC and
// VARI chains (format 15 and later, or the older layouts with the opcodes
// renumbered back to the old set).
//
// Later readers add their chunks through SetChunkEmitter.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assembler.h"

namespace kvtool {

class ChunkBuilder {
public:
    size_t Size() const { return bytes.size(); }
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v);
    void F32(float v);
    void Bytes(const void* data, size_t count);
    void Zeros(size_t count) { bytes.resize(bytes.size() + count, 0); }
    void Align4();
    void PatchU32(size_t at, uint32_t v);
    // A u32 file offset of the text of a string (interned into STRG); an
    // empty name with allowNone writes 0.
    void StringOffset(const std::string& text, bool allowNone = false);
    // A u32 file offset of a position in this chunk, or in another chunk.
    void LocalOffset(size_t position);
    void ChunkOffset(const std::string& tag, size_t position);
    void PatchLocalOffset(size_t at, size_t position);

    struct Fixup {
        size_t at;
        int kind;  // 0 string, 1 this chunk, 2 another chunk
        std::string text;
        size_t position;
    };
    std::vector<uint8_t> bytes;
    std::vector<Fixup> fixups;
    std::function<int32_t(const std::string&)> intern;
};

struct HeaderSpec {
    uint8_t debuggerDisabled = 1;
    uint8_t version = 17;
    std::string gameName = "Game";
    uint32_t lastInstanceId = 100000;
    uint32_t lastTileId = 10000000;
    int32_t gameId = 0;
    uint32_t runStateWords[4] = {};
    std::string projectName = "Game";
    uint32_t majorVersion = 2;
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
    uint32_t infoFlags = 2;
    std::string displayName = "Game";
    uint64_t optionFlags = 0;
    uint32_t steamAppId = 0;
    uint32_t debuggerPort = 6502;
    std::vector<int32_t> roomOrder;
    float gameSpeed = 60.0f;
};

struct CodeSpec {
    std::string name;
    std::string source;  // assembler listing
    uint16_t locals = 0;
    uint16_t argumentWord = 0;
    std::vector<std::string> localNames;  // the code-locals table
};

struct TexturePageSpec {
    int16_t fields[11] = {};  // source x .. texture index
};

// A page entry for an image of bounding size (bw, bh) cropped to the
// rectangle (cropX, cropY, w, h) of its frame and stored on texture `texture`
// at (sx, sy) with size (sw, sh): sw != w for a page held at another scale.
TexturePageSpec MakeTexturePage(int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t cropX, int16_t cropY,
                                int16_t w, int16_t h, int16_t bw, int16_t bh, int16_t texture);
// Texture blocks from pixel words 0xAABBGGRR, rows from the top: a "RAW "
// block of 32-bit pixels, a "RAW " block of 16-bit 5-6-5 pixels (each word's
// red, green and blue cut down), and an RGBA PNG.
std::vector<uint8_t> MakeRawTextureBlock(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
std::vector<uint8_t> MakeRaw565TextureBlock(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
std::vector<uint8_t> MakePngTextureBlock(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

using ChunkEmitter = std::function<bool(ChunkBuilder& chunk, std::string* error)>;

class DataFileWriter {
public:
    HeaderSpec header;
    bool writeHeader = true;
    // Files that go beside the data file (audio-group files): name, bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> sideFiles;
    // The code indices of the instance creation codes, rooms in order and
    // each room's instances in order: the debug file's INST table names them.
    std::vector<int32_t> instanceCreationCodes;

    // The code index, or -1 with *error set when the listing does not assemble.
    int32_t AddCode(const CodeSpec& code, std::string* error = nullptr);
    // A code that enters the bytecode of code `block` at byte `offset` (as the
    // functions declared inside a script do), written in format 15 only. The
    // code index, or -1 with *error set when there is no such block or offset.
    int32_t AddCodeEntry(const std::string& name, int32_t block, uint32_t offset, std::string* error = nullptr);
    void AddScript(const std::string& name, int32_t codeIndex) { scripts_.push_back({name, codeIndex}); }
    void AddGlobalInit(int32_t codeIndex) { glob_.push_back(codeIndex); }
    void AddGameEnd(int32_t codeIndex) { kven_.push_back(codeIndex); }
    // TXTR entry: flags, the version-2 extra word and the encoded block.
    void AddTexture(uint32_t flags, uint32_t extra, std::vector<uint8_t> block);
    void AddTexturePage(const TexturePageSpec& page) { pages_.push_back(page); }
    size_t TextureCount() const { return textures_.size(); }
    size_t TexturePageCount() const { return pages_.size(); }
    // Where page entry `index` lies in the TPAG chunk's data (for ChunkOffset).
    size_t TexturePagePosition(size_t index) const { return 4 + 4 * pages_.size() + 24 * index; }
    void SetOptions(std::vector<uint8_t> bytes) { options_ = std::move(bytes); hasOptions_ = true; }
    // The string table index of a text (interned).
    int32_t Intern(const std::string& text);
    // A chunk's body by hand; placed before `beforeTag` when given, else in
    // the format's order for a known tag, else at the end.
    void AddRawChunk(const std::string& tag, std::vector<uint8_t> body, const std::string& beforeTag = "");
    // A later reader's chunk, written in the format's order.
    void SetChunkEmitter(const std::string& tag, ChunkEmitter emitter) { emitters_[tag] = std::move(emitter); }

    // The whole file; false with *error set when something cannot be encoded.
    bool Build(std::vector<uint8_t>* out, std::string* error = nullptr);
    // The debug-information file that goes beside it: every code's listing as
    // its source text and a line table from instruction to listing line.
    void BuildDebugInfo(std::vector<uint8_t>* out) const;

private:
    struct Code {
        CodeSpec spec;
        int32_t block = -1;  // an entry into this code's bytes, or -1 for its own
        uint32_t offset = 0;
        std::vector<uint8_t> bytes;
        std::vector<asmtool::LinePosition> lines;
        std::vector<std::pair<std::string, int32_t>> functions;  // name, operand offset
        std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> variables;  // name, (scope, operand)
    };
    struct Texture {
        uint32_t flags, extra;
        std::vector<uint8_t> block;
    };
    struct Raw {
        std::string tag, before;
        std::vector<uint8_t> body;
    };
    bool BuildCode(ChunkBuilder& code, std::vector<size_t>* codeStarts, std::string* error);
    void BuildFunctions(ChunkBuilder& func, ChunkBuilder& code, const std::vector<size_t>& codeStarts);
    void BuildVariables(ChunkBuilder& vari, ChunkBuilder& code, const std::vector<size_t>& codeStarts);

    std::vector<Code> code_;
    std::vector<std::pair<std::string, int32_t>> scripts_;
    std::vector<int32_t> glob_, kven_;
    std::vector<Texture> textures_;
    std::vector<TexturePageSpec> pages_;
    std::vector<uint8_t> options_;
    bool hasOptions_ = false;
    std::vector<std::string> strings_;
    std::map<std::string, int32_t> stringIndex_;
    std::vector<Raw> raw_;
    std::map<std::string, ChunkEmitter> emitters_;
};

// The old-format opcode byte for a current one; false for opcodes the old
// set does not have.
bool ToOldInstruction(uint32_t word, uint32_t* old);

}  // namespace kvtool
