/*
 * Loads a game data image by walking its tagged chunks and handing each to the reader that a fixed
 * table gives for its tag. ProcessChunks first empties the tables of the previous load, then runs
 * the readers in file order, so data that one reader needs from another chunk must come earlier in
 * the file or from the pre-scan. Many readers only pass the image and the chunk's place on to
 * another module, while a few keep lists or offsets in s_kept for TXTR_Load and for the accessors
 * at the end. A reader stops the walk by returning false, and the error text decides whether the
 * load failed.
 */
#include "game/chunk_dispatch.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/audio_groups.h"
#include "audio/sound_assets.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "game/asset_tags.h"
#include "game/code_tables.h"
#include "game/data_file.h"
#include "game/gen8.h"
#include "game/global_object.h"
#include "game/header_flags.h"
#include "game/language_table.h"
#include "game/object_definitions.h"
#include "game/options.h"
#include "game/timelines.h"
#include "gfx/camera.h"
#include "gfx/effect_info.h"
#include "gfx/shader_table.h"
#include "gfx/texture_groups.h"
#include "gfx/texture_table.h"
#include "net/extension_packages.h"
#include "objmodel/standard_setup.h"
#include "physics/particle_draw.h"
#include "physics/path_table.h"
#include "room/room_table.h"
#include "sequence/sequence_chunks.h"
#include "sprite/background_table.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"
#include "vm/script_table.h"

namespace {

// What the readers keep beyond their own call: the two code index lists, the texture ids by file
// index, and the place of the TPAG list until TXTR is read.
struct KeptTables {
    std::vector<int32_t> glob;
    std::vector<int32_t> kven;
    std::vector<int32_t> remap;
    size_t tpag = 0;  // data offset of the TPAG list, 0 when not seen
    uint32_t tpagSize = 0;
};
// Replaced as a whole at the start of each load and by ChunkDispatch_Reset.
KeptTables s_kept;

// The image is writable because TXTR_Load rewrites texture indices inside it.
struct Walk {
    uint8_t* image;
    size_t size;
};

using ChunkReader = bool (*)(Walk& walk, const ChunkRef& chunk, std::string* error);

// A u32 count followed by that many u32 code indices.
bool ReadIndexList(const Walk& w, const ChunkRef& c, std::vector<int32_t>* out, std::string* error)
{
    if (c.size < 4) return DataFile_Fail(error, c.tag, c.data, "count missing");
    const uint32_t count = ReadLE32(w.image + c.data);
    // Dividing the size instead of multiplying the count avoids an overflow with a huge count. A
    // chunk of 12 bytes has room for (12 - 4) / 4 = 2 indices.
    if (count > (c.size - 4) / 4) return DataFile_Fail(error, c.tag, c.data, "count exceeds the chunk");
    out->resize(count);
    for (uint32_t i = 0; i < count; ++i) (*out)[i] = int32_t(ReadLE32(w.image + c.data + 4 + 4 * size_t(i)));
    return true;
}

bool ReadHeader(Walk& w, const ChunkRef& c, std::string* error)
{
    if (!GEN8_Load(w.image, w.size, c.data, c.size, error)) return false;
    // The flag is tested only once the header has loaded; ProcessChunks tests it again after the
    // walk to build the resource object.
    if (InfoFlag15) InitObjectModelGlobals();
    return true;
}

bool ReadCode(Walk& w, const ChunkRef&, std::string* error)
{
    // The chunk's own place is not used; CODE_Load is given the whole image.
    return CODE_Load(w.image, w.size, g_GameData.format15, error);
}

bool ReadFunctions(Walk& w, const ChunkRef& c, std::string* error)
{
    return FUNC_Load(w.image, w.size, c.data, c.size, g_GameData.format15, error);
}

bool ReadGlobalInitialisers(Walk& w, const ChunkRef& c, std::string* error)
{
    return ReadIndexList(w, c, &s_kept.glob, error);
}

bool ReadGameEndCode(Walk& w, const ChunkRef& c, std::string* error)
{
    return ReadIndexList(w, c, &s_kept.kven, error);
}

// Only notes where the list lies, since its entries can't be given texture ids until TXTR_Load has
// made the textures. TPAG therefore has to come before TXTR in the file.
bool KeepTexturePages(Walk&, const ChunkRef& c, std::string*)
{
    s_kept.tpag = c.data;
    s_kept.tpagSize = c.size;
    return true;
}

bool ReadTextureGroups(Walk& w, const ChunkRef& c, std::string* error)
{
    return TGIN_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadEmbeddedImages(Walk& w, const ChunkRef& c, std::string* error)
{
    if (!EMBI_Load(w.image, w.size, c.data, c.size, error)) return false;
    // The shapes are made only after the images have loaded; a failed load leaves them cleared.
    ParticleShapes_Create();
    return true;
}

bool ReadTextures(Walk& w, const ChunkRef& c, std::string* error)
{
    return TXTR_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadScripts(Walk& w, const ChunkRef& c, std::string* error)
{
    // SCPT_Load gives no message of its own, so one is made here. Without it the walk would stop
    // with an empty error text, which ProcessChunks does not count as a failure.
    if (!SCPT_Load(w.image + c.data, c.size, w.image, w.size))
        return DataFile_Fail(error, "SCPT", c.data, "malformed script table");
    return true;
}

bool ReadOptions(Walk& w, const ChunkRef& c, std::string* error) { return OPTN_Load(w.image, w.size, c.data, c.size, error); }
bool ReadLanguages(Walk& w, const ChunkRef& c, std::string* error) { return LANG_Load(w.image, w.size, c.data, c.size, error); }
bool ReadTimelines(Walk& w, const ChunkRef& c, std::string* error) { return TMLN_Load(w.image, w.size, c.data, c.size, error); }
bool ReadObjects(Walk& w, const ChunkRef& c, std::string* error) { return OBJT_Load(w.image, w.size, c.data, c.size, error); }
bool ReadTags(Walk& w, const ChunkRef& c, std::string* error) { return TAGS_Load(w.image, w.size, c.data, c.size, error); }

bool ReadSprites(Walk& w, const ChunkRef& c, std::string* error) { return Sprite_Load(w.image, w.size, c.data, c.size, error); }

bool ReadFonts(Walk& w, const ChunkRef& c, std::string* error)
{
    return Font_LoadChunk(w.image, w.size, c.data, c.size, g_GameData.formatVersion, error);
}

bool ReadBackgrounds(Walk& w, const ChunkRef& c, std::string* error)
{
    return Background_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadCurves(Walk& w, const ChunkRef& c, std::string* error) { return AnimCurve_Load(w.image, w.size, c.data, c.size, error); }
bool ReadSequences(Walk& w, const ChunkRef& c, std::string* error) { return Sequence_Load(w.image, w.size, c.data, c.size, error); }
bool ReadPaths(Walk& w, const ChunkRef& c, std::string* error) { return PATH_Load(w.image, w.size, c.data, c.size, error); }

bool ReadShaders(Walk& w, const ChunkRef& c, std::string* error)
{
    return SHDR_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadEffects(Walk& w, const ChunkRef& c, std::string* error)
{
    return FEDS_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadExtensions(Walk& w, const ChunkRef& c, std::string* error)
{
    return EXTN_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadRooms(Walk& w, const ChunkRef& c, std::string* error) { return ROOM_Load(w.image, w.size, c.data, c.size, error); }

// Sounds are read only when the game uses the new audio system.
bool ReadSounds(Walk& w, const ChunkRef& c, std::string* error)
{
    // Returning true lets the walk go on past the chunk. The option is read as it stands now,
    // after Options_Reset and any OPTN chunk that came earlier.
    if (!g_Options.loadAudioGroups) return true;
    return Audio_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadAudioGroups(Walk& w, const ChunkRef& c, std::string* error)
{
    if (!g_Options.loadAudioGroups) return true;
    return AudioGroup_Load(w.image, w.size, c.data, c.size, error);
}

bool ReadEmbeddedAudio(Walk& w, const ChunkRef& c, std::string* error)
{
    if (!g_Options.loadAudioGroups) return true;
    // The range is checked before an address inside the image is formed from it.
    if (!DataImage{w.image, w.size}.Has(c.data, c.size))
        return DataFile_Fail(error, "AUDO", c.data, "chunk outside the file");
    return Audio_WAVs(w.image + c.data, c.size, w.image, w.size, 0, error);
}

bool ReportNineSlice(Walk&, const ChunkRef&, std::string*)
{
    DebugConsole->Output("Nine-slice resource type not handled yet\n");
    return true;
}

// Chunks read elsewhere (STRG and VARI by the pre-scan) or carrying nothing
// this runtime uses.
bool Nothing(Walk&, const ChunkRef&, std::string*) { return true; }

// The tag holds four characters and a terminator. ProcessChunks calls the reader without a null
// test, so a tag with nothing to do needs the Nothing reader.
struct ChunkRow {
    char tag[5];
    ChunkReader reader;
};

// Every tag of the format.
const ChunkRow kChunkTable[] = {
    {"GEN8", ReadHeader},      {"GEN7", ReadHeader},   {"GENL", ReadHeader},
    {"OPTN", ReadOptions},
    {"LANG", ReadLanguages},
    {"EXTN", ReadExtensions},
    {"SOND", ReadSounds},
    {"AGRP", ReadAudioGroups},
    {"SPRT", ReadSprites},
    {"BGND", ReadBackgrounds},
    {"PATH", ReadPaths},
    {"SCPT", ReadScripts},
    {"GLOB", ReadGlobalInitialisers},
    {"SHDR", ReadShaders},
    {"FONT", ReadFonts},
    {"TMLN", ReadTimelines},
    {"OBJT", ReadObjects},
    {"ACRV", ReadCurves},
    {"SEQN", ReadSequences},
    {"TAGS", ReadTags},
    {"ROOM", ReadRooms},
    {"EMBI", ReadEmbeddedImages},
    {"TPAG", KeepTexturePages},
    {"TGIN", ReadTextureGroups},
    {"CODE", ReadCode},
    {"FUNC", ReadFunctions},
    {"FEDS", ReadEffects},
    {"TXTR", ReadTextures},
    {"AUDO", ReadEmbeddedAudio},
    {"KVEN", ReadGameEndCode},
    {"NINE", ReportNineSlice},
    {"STRG", Nothing},         {"VARI", Nothing},      {"DAFL", Nothing},
    {"HELP", Nothing},         {"RASP", Nothing},      {"PSPS", Nothing},
    {"STAT", Nothing},
};

const ChunkRow* FindRow(const char* tag)
{
    // Compares exactly four bytes, case included; null tells ProcessChunks that the tag is
    // unknown.
    for (const ChunkRow& row : kChunkTable)
        if (std::memcmp(row.tag, tag, 4) == 0) return &row;
    return nullptr;
}

}  // namespace

// Makes a texture for each record, then turns the file's texture indices into the ids of those
// textures, in the TPAG entries and in the texture groups. The remap list holds the id for each
// file index and stays available through TXTR_Remap.
bool TXTR_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    DataImage file{image, imageSize};
    s_kept.remap.clear();
    if (!file.Has(data, size) || size < 4) return DataFile_Fail(error, "TXTR", data, "count missing");
    const uint32_t count = ReadLE32(image + data);
    if (count > (size - 4) / 4) return DataFile_Fail(error, "TXTR", data, "count exceeds the chunk");
    // With no textures the function ends here, so the TPAG entries are neither registered nor
    // changed and the groups are not remapped.
    if (count < 1) return true;
    const bool v2 = GameVersion2Flag;
    // The longer record has one more word in the middle. The flags come first and the block offset
    // last in both, so the offset is read at 12 - 4 = 8 or at 8 - 4 = 4.
    const size_t recordSize = v2 ? 12 : 8;
    s_kept.remap.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t record = ReadLE32(image + slot);
        if (!file.Has(record, recordSize)) return DataFile_Fail(error, "TXTR", slot, "texture record outside the file");
        const uint32_t flags = ReadLE32(image + record);
        const uint32_t extra = v2 ? ReadLE32(image + record + 4) : 0;
        const uint32_t blockAt = ReadLE32(image + record + recordSize - 4);
        // Offset 0 means that the record has no block in the image; a texture is still requested
        // for it, with no data.
        if (blockAt != 0 && blockAt >= imageSize) {
            return DataFile_Fail(error, "TXTR", record + recordSize - 4, "texture data offset outside the file");
        }
        // The block is bounded by the end of the file, never read beyond it.
        const int32_t id = blockAt ? Texture_CreateFromImageFlags(image + blockAt, imageSize - blockAt, flags & 1)
                                   : Texture_CreateFromImageFlags(nullptr, 0, flags & 1);
        if (id < 0 && blockAt != 0) {
            // The slot stays free; drawing with the page finds no texture.
            DebugConsole->Output("Texture %u could not be made from its page block\n", i);
        }
        // The id is stored even when it is negative, so that later records keep their places in
        // the list.
        s_kept.remap[i] = id;
        if (v2 && extra != 0) Texture_SetMipLevels(id, extra);
    }
    if (s_kept.tpag != 0) {
        if (s_kept.tpagSize < 4) return DataFile_Fail(error, "TPAG", s_kept.tpag, "count missing");
        const uint32_t entries = ReadLE32(image + s_kept.tpag);
        if (entries > (s_kept.tpagSize - 4) / 4) {
            return DataFile_Fail(error, "TPAG", s_kept.tpag, "count exceeds the chunk");
        }
        for (uint32_t i = 0; i < entries; ++i) {
            const size_t slot = s_kept.tpag + 4 + 4 * size_t(i);
            const uint32_t entry = ReadLE32(image + slot);
            // 22 bytes reach just past the texture index, which takes two bytes at offset 20.
            if (!file.Has(entry, 22)) return DataFile_Fail(error, "TPAG", slot, "texture-page entry outside the file");
            TPageEntry_Register(reinterpret_cast<const TPageEntry*>(image + entry));
            int16_t index;
            std::memcpy(&index, image + entry + 20, 2);
            // The index is read as signed, so a negative one is caught here too. Such an entry
            // stays registered with its index unchanged, and the loop goes on.
            if (index < 0 || uint32_t(index) >= count) {
                DebugConsole->Output("what!!!!\n");
                continue;
            }
            const uint16_t slotIndex = static_cast<uint16_t>(s_kept.remap[size_t(index)]);
            // The id replaces the index in the image itself: if file textures 0 and 1 got ids 5
            // and 6, an entry with index 1 now holds 6. A second pass over the same bytes would
            // take 6 for a file index, so each load needs freshly read data.
            std::memcpy(image + entry + 20, &slotIndex, 2);
        }
    }
    TextureGroup_RemapTextures(s_kept.remap.data(), int32_t(count));
    return true;
}

// Returns false for a null image, an error text or an unknown chunk that isn't empty. The tables
// are reset before the image is looked at, so the previous game's data is gone even when the load
// fails.
bool ProcessChunks(uint8_t* image, size_t size)
{
    StartupConsole->Output("initialise everything!\n");
    s_kept = KeptTables{};
    Options_Reset();
    Audio_ClearSounds();  // the records point into the image being replaced
    CameraManager_Clear();  // the rooms read below make their cameras afresh
    Room_Init();
    Sprite_Init();
    Background_Init();
    Font_Init();
    Script_Init();
    Path_Clear();
    TextureGroup_Clear();  // names and lists point into the image being replaced
    EMBI_Clear();
    ParticleShapes_Clear();
    // Both counts must be known before the walk begins, which is why VARI is read by the pre-scan
    // and has no real reader in the table.
    GlobalObject_Create(std::max(VARI_GlobalCount(), VARI_InstanceCount()));
    // The destructor sets the allocation generation back to 0 on every way out of the function,
    // early returns included.
    struct BackToGenerationZero {
        ~BackToGenerationZero() { GC_SetCurrentAllocGeneration(0); }
    } restore;

    if (!image) return false;
    ChunkWalker walker(image, size);
    // When the sizes do not match, no chunk is read and the answer is still true.
    if (!walker.SizeMatches()) return true;
    Walk walk{image, size};
    bool result = true;
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error)) {
        StartupConsole->Output("Process Chunk: %s   %d\n", chunk.tag, static_cast<int>(chunk.size));
        // Empty chunks are skipped before the lookup, so an unknown tag with size 0 does not make
        // the load fail.
        if (chunk.size == 0) continue;
        const ChunkRow* row = FindRow(chunk.tag);
        if (!row) {
            DebugConsole->Output("unknown Chunk %s:%d\n", chunk.tag, static_cast<int>(chunk.tagWord));
            // An unknown chunk makes the final answer false, but the remaining chunks are still
            // read.
            result = false;
            continue;
        }
        if (!row->reader(walk, chunk, &error)) break;
    }
    // The text alone decides, whether it came from a reader or from the walker, so a reader that
    // fails has to fill it in.
    if (!error.empty()) {
        DebugConsole->Output("Error on load\n%s\n", error.c_str());
        return false;
    }
    // Runs after the walk, when the chunks have been read, and also when an unknown chunk has
    // already made the result false.
    if (InfoFlag15) BuildResourceObject();
    return result;
}

// These accessors return references into s_kept, so the next load or reset changes the contents
// under a caller that holds on to one.
const std::vector<int32_t>& GLOB_CodeIndices() { return s_kept.glob; }
const std::vector<int32_t>& KVEN_CodeIndices() { return s_kept.kven; }
const std::vector<int32_t>& TXTR_Remap() { return s_kept.remap; }

// Drops the kept lists, texture groups, embedded images and particle shapes, but leaves the other
// tables that ProcessChunks resets, such as sprites, rooms and sounds, as they are.
void ChunkDispatch_Reset()
{
    s_kept = KeptTables{};
    TextureGroup_Clear();
    EMBI_Clear();
    ParticleShapes_Clear();
}
