// Reading BGND records. A record is 24 bytes, or 64 bytes followed by its
// tile-id table when it carries the tileset part (the version-2 flag and a
// record version of 2 or more). Every word is read through the little-endian
// accessors; the entry and the tile ids are used where they lie.
//
// Every offset and size is checked before use: the record and its tile-id
// table against the chunk, the name and the texture-page entry against the
// image. A record that does not fit stops the load with the chunk and the
// offset named.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "game/data_file.h"
#include "game/header_flags.h"
#include "gfx/bitmap32.h"
#include "sprite/background.h"

namespace {

constexpr size_t kRecordSize = 24;
constexpr size_t kTilesetRecordSize = 64;

class BackgroundRecordReader {
public:
    BackgroundRecordReader(const BackgroundLoadContext& c, std::string* error)
        : c_(c), file_{c.image, c.imageSize}, end_(c.chunk + c.chunkSize), error_(error)
    {
    }
    bool InChunk(size_t at, uint64_t count) const { return at >= c_.chunk && at <= end_ && count <= end_ - at; }
    bool Fail(size_t at, const char* what)
    {
        if (error_) *error_ = DataFile_Error("BGND", at, what);
        return false;
    }
    size_t ChunkEnd() const { return end_; }
    const DataImage& File() const { return file_; }
    const uint8_t* At(size_t offset) const { return c_.image + offset; }

private:
    const BackgroundLoadContext& c_;
    DataImage file_;
    size_t end_;
    std::string* error_;
};

}  // namespace

bool CBackground::LoadFromChunk(const BackgroundLoadContext& context, size_t record, std::string* error)
{
    Clear();
    BackgroundRecordReader r(context, error);
    if (!r.InChunk(record, kRecordSize)) return r.Fail(record, "background record exceeds the chunk");
    const uint8_t* p = r.At(record);
    if (!r.File().TextAt(ReadLE32(p))) return r.Fail(record, "background name outside the file");
    transparent = ReadLE32(p + 4) != 0;
    smooth = ReadLE32(p + 8) != 0;
    preload = ReadLE32(p + 12) != 0;
    const uint32_t entryAt = ReadLE32(p + 16);
    if (entryAt != 0) {
        if (!r.File().Has(entryAt, sizeof(TPageEntry))) return r.Fail(record + 16, "texture-page entry outside the file");
        entry = reinterpret_cast<const TPageEntry*>(r.At(entryAt));
        width = TPageEntry_Get(entry, kTPageBoundingWidth);
        height = TPageEntry_Get(entry, kTPageBoundingHeight);
    }
    const uint32_t version = ReadLE32(p + 20);
    if (!GameVersion2Flag || version < 2) return true;

    if (!r.InChunk(record, kTilesetRecordSize)) return r.Fail(record + 24, "tileset fields exceed the chunk");
    tileWidth = ReadLEInt32(p + 24);
    tileHeight = ReadLEInt32(p + 28);
    borderX = ReadLEInt32(p + 32);
    borderY = ReadLEInt32(p + 36);
    columns = ReadLEInt32(p + 40);
    framesPerTile = ReadLEInt32(p + 44);
    tileCount = ReadLEInt32(p + 48);
    // Low word first.
    frameTime = int64_t(uint64_t(ReadLE32(p + 56)) | uint64_t(ReadLE32(p + 60)) << 32);
    if (tileCount < 0) return r.Fail(record + 48, "negative tile count");
    // A tileset without animation frames has no table to read (it never
    // animates and shows no tile).
    const uint64_t words = framesPerTile > 0 ? uint64_t(tileCount) * uint64_t(framesPerTile) : 0;
    if (!r.InChunk(record + kTilesetRecordSize, words * 4)) return r.Fail(record + 44, "tile-id table exceeds the chunk");
    tileIds = r.At(record + kTilesetRecordSize);
    return true;
}

bool Background_LoadRecords(const BackgroundLoadContext& context, std::vector<std::unique_ptr<CBackground>>* backgrounds,
                            std::vector<std::unique_ptr<char[]>>* names, std::string* error)
{
    BackgroundRecordReader r(context, error);
    const DataImage file{context.image, context.imageSize};
    if (!file.Has(context.chunk, context.chunkSize)) return r.Fail(context.chunk, "chunk outside the file");
    if (context.chunkSize < 4) return r.Fail(context.chunk, "count missing");
    const uint32_t count = ReadLE32(context.image + context.chunk);
    if (count > (context.chunkSize - 4) / 4) return r.Fail(context.chunk, "count exceeds the chunk");
    backgrounds->resize(count);
    names->resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = context.chunk + 4 + 4 * size_t(i);
        const uint32_t record = ReadLE32(context.image + slot);
        if (record == 0) continue;
        auto background = std::make_unique<CBackground>();
        if (!background->LoadFromChunk(context, record, error)) return false;
        const char* text = file.TextAt(ReadLE32(context.image + record));
        const size_t n = std::strlen(text);
        (*names)[i] = std::make_unique<char[]>(n + 1);
        std::memcpy((*names)[i].get(), text, n + 1);
        (*backgrounds)[i] = std::move(background);
    }
    return true;
}
