// Reading SPRT records. Records are used where they lie: every word is read
// through the little-endian accessors (records are not aligned), frames and
// stored masks stay in the image, and only the name is copied.
//
// Every offset, count and size is checked before it is used: the record's
// own words and the blocks that follow it against the chunk, the texture-page
// entries, the name and the sequence and nine-slice blocks against the image.
// A record that does not fit stops the load with the chunk and the offset
// named; no sprite is left half read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "game/data_file.h"
#include "game/header_flags.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_chunks.h"
#include "sprite/nine_slice.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "vm/value_conversions.h"

namespace {

// Stands where a plain record has its frame count. Read as signed it is -1, so it must be
// recognised before the check for negative counts.
constexpr uint32_t kExtendedLayout = 0xFFFFFFFFu;
constexpr size_t kTPageEntrySize = sizeof(TPageEntry);

// Bounded reads of one record.
class RecordReader {
public:
    // Keeps a reference to the context, which must therefore outlive the reader. The chunk end is
    // a plain sum, meaningful once the chunk is known to lie inside the image.
    RecordReader(const SpriteLoadContext& c, std::string* error)
        : c_(c), file_{c.image, c.imageSize}, end_(c.chunk + c.chunkSize), error_(error)
    {
    }
    // Compares with the room left instead of adding, so a huge count cannot wrap round. With the
    // end at 100, four bytes at 98 fail because only 2 remain; the test of at comes first to keep
    // the subtraction from going below zero.
    bool InChunk(size_t at, size_t count) const { return at >= c_.chunk && at <= end_ && count <= end_ - at; }
    bool Word(size_t at, uint32_t* out, const char* what)
    {
        if (!InChunk(at, 4)) return Fail(at, what);
        *out = ReadLE32(c_.image + at);
        return true;
    }
    // The result is false in every case, so callers can report and leave in one return statement.
    // The error string may be null.
    bool Fail(size_t at, const std::string& what)
    {
        if (error_) *error_ = DataFile_Error("SPRT", at, what.c_str());
        return false;
    }
    size_t ChunkEnd() const { return end_; }
    const DataImage& File() const { return file_; }
    const uint8_t* At(size_t offset) const { return c_.image + offset; }

private:
    const SpriteLoadContext& c_;
    DataImage file_;
    size_t end_;
    std::string* error_;
};

int32_t I32(const uint8_t* p) { return int32_t(ReadLE32(p)); }

// `count` texture-page entry offsets from `at`; each nonzero one must hold a
// whole entry inside the image.
bool ReadFrameOffsets(RecordReader& r, size_t at, uint32_t count, std::vector<const TPageEntry*>* frames)
{
    // The minimum gives zero room when the list would start past the chunk's end. Dividing the
    // room by 4 avoids overflow in 4 * count, and checking before assign means an oversized count
    // allocates nothing.
    if (count > (r.ChunkEnd() - std::min(at, r.ChunkEnd())) / 4) return r.Fail(at, "frame list exceeds the chunk");
    frames->assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = at + 4 * size_t(i);
        const uint32_t entry = ReadLE32(r.At(slot));
        // The frame keeps its place in the list with a null entry, so later frames are not
        // renumbered.
        if (entry == 0) continue;
        // Entries are addressed from the start of the file and may lie outside this chunk, so the
        // whole image is the limit.
        if (!r.File().Has(entry, kTPageEntrySize)) return r.Fail(slot, "texture-page entry outside the file");
        (*frames)[i] = reinterpret_cast<const TPageEntry*>(r.At(entry));
    }
    return true;
}

void PrintSkeletonBanner(const char* spriteName)
{
    const std::string bangs(77, '!');
    char message[1024];
    // Formatted before the runtime's error is replaced, since the text includes that error. Longer
    // text is cut to fit the buffer.
    std::snprintf(message, sizeof message, "Spine Error Detected: %s - %s\n", spriteName, Skeleton_RuntimeLastError());
    Skeleton_SetRuntimeLastError(message);
    for (int i = 0; i < 2; ++i) OutputConsole->Output("%s\n", bangs.c_str());
    OutputConsole->Output("%s", message);
    for (int i = 0; i < 2; ++i) OutputConsole->Output("%s\n", bangs.c_str());
}

}  // namespace

// Fills the sprite from one record. Frames and stored masks point into the image, which must stay
// in memory as long as the sprite uses them. On false the sprite may be partly filled and is to be
// discarded.
bool CSprite::LoadFromChunk(const SpriteLoadContext& context, size_t record, std::string* error)
{
    Clear();
    RecordReader r(context, error);
    // The fifteen words common to both layouts take 60 bytes; this one check covers the direct
    // reads up to the count word.
    if (!r.InChunk(record, 60)) return r.Fail(record, "sprite record exceeds the chunk");
    const uint8_t* p = r.At(record);
    const char* recordName = r.File().TextAt(ReadLE32(p));
    if (!recordName) return r.Fail(record, "sprite name outside the file");
    width = I32(p + 4);
    height = I32(p + 8);
    // The mask size below converts both to unsigned, which relies on neither being negative.
    if (width < 0 || height < 0) return r.Fail(record + 4, "negative sprite size");
    // The record's order is left, right, bottom, top, unlike the left, top, right, bottom of the
    // box arrays used for masks.
    bboxLeft = I32(p + 12);
    bboxRight = I32(p + 16);
    bboxBottom = I32(p + 20);
    bboxTop = I32(p + 24);
    transparent = ReadLE32(p + 28) != 0;
    smooth = ReadLE32(p + 32) != 0;
    preload = ReadLE32(p + 36) != 0;
    bboxMode = ReadLE32(p + 40);
    // 1 selects precise collision and 2 a rotated box; other values leave both flags false.
    const uint32_t collision = ReadLE32(p + 44);
    precise = collision == 1;
    rotatedBox = collision == 2;
    xOrigin = I32(p + 48);
    yOrigin = I32(p + 52);
    const uint32_t countWord = ReadLE32(p + 56);

    const bool v2 = GameVersion2Flag;
    size_t kindData = record + 60;
    uint32_t sequenceAt = 0, nineSliceAt = 0;
    bool countDue = false;
    uint32_t count = 0;
    if (countWord != kExtendedLayout) {
        if (int32_t(countWord) < 0) return r.Fail(record + 56, "negative frame count");
        kind = SPRITE_KIND_BITMAP;
        // In a version-2 game a zero here means that the real count follows in the next word, at
        // record + 60.
        countDue = v2 && countWord == 0;
        count = countWord;
    } else {
        uint32_t version = 0, kindWord = 0;
        if (!r.Word(record + 60, &version, "record version missing") ||
            !r.Word(record + 64, &kindWord, "sprite kind missing"))
            return false;
        // The comparison is unsigned, so a word that would be negative as an int is refused as
        // well.
        if (kindWord > SPRITE_KIND_SKELETON) return r.Fail(record + 64, "unknown sprite kind");
        kind = int32_t(kindWord);
        kindData = record + 68;
        if (v2) {
            uint32_t speedBits = 0, type = 0;
            if (!r.Word(record + 68, &speedBits, "playback speed missing") ||
                !r.Word(record + 72, &type, "speed type missing"))
                return false;
            // The word holds the bits of a float, so they are copied unconverted.
            std::memcpy(&speed, &speedBits, 4);
            speedType = type;
            kindData = record + 76;
            // Each later record version inserts one more word, so in a version-2 game the kind's
            // data starts at record + 76, 80 or 84 for versions 1, 2 and 3. The two offsets are
            // only kept here and followed after the kind's data is loaded.
            if (version > 1) {
                if (!r.Word(record + 76, &sequenceAt, "sequence offset missing")) return false;
                kindData = record + 80;
            }
            if (version > 2) {
                if (!r.Word(record + 80, &nineSliceAt, "nine-slice offset missing")) return false;
                kindData = record + 84;
            }
        }
        countDue = v2 && kind == SPRITE_KIND_BITMAP;
    }
    frameCount = 0;

    if (kind == SPRITE_KIND_BITMAP) {
        size_t at = kindData;
        if (countDue) {
            if (!r.Word(at, &count, "frame count missing")) return false;
            if (int32_t(count) < 0) return r.Fail(at, "negative frame count");
            at += 4;
        } else if (countWord == kExtendedLayout) {
            count = 0;  // an extended record without the version-2 flag names no frames
        }
        // Checks the count against the chunk, so the position after the list, computed next, stays
        // within it.
        if (!ReadFrameOffsets(r, at, count, &frames)) return false;
        at += 4 * size_t(count);
        frameCount = int32_t(count);
        uint32_t maskWord = 0;
        if (!r.Word(at, &maskWord, "mask count missing")) return false;
        const int32_t masksStored = int32_t(maskWord);
        at += 4;
        // Zero or a negative word means that no masks are stored.
        if (masksStored >= 1) {
            // Rows are padded to whole bytes: a width of 10 takes 2 bytes, so 16 rows make 32
            // bytes a mask.
            const uint64_t maskBytes = uint64_t(height) * ((uint64_t(width) + 7) / 8);
            const uint64_t total = maskBytes * uint64_t(masksStored);
            // The empty InChunk test ensures that at is not past the end before it is subtracted.
            // The error names the count word, four bytes back.
            if (!r.InChunk(at, 0) || total > r.ChunkEnd() - at) return r.Fail(at - 4, "stored masks exceed the chunk");
            oneMaskPerFrame = masksStored == frameCount;
            // Only the address is kept; UnpackMasks expands the bits on first use.
            storedMasks = r.At(at);
            storedMaskCount = masksStored;
        }
        ComputeCullRadius();
    } else if (kind == SPRITE_KIND_VECTOR) {
        uint32_t vectorVersion = 0;
        if (!r.Word(kindData, &vectorVersion, "vector version missing")) return false;
        size_t blockAt = kindData + 4;
        // From version 8 a list of frame textures comes before the vector block. With 3 of them
        // the block starts 8 + 12 = 20 bytes after the version word.
        if (vectorVersion >= 8) {
            uint32_t rendered = 0;
            if (!r.Word(kindData + 4, &rendered, "vector frame count missing")) return false;
            if (!ReadFrameOffsets(r, kindData + 8, rendered, &frames)) return false;
            blockAt = kindData + 8 + 4 * size_t(rendered);
        }
        vectorFromData = true;
        std::string what;
        size_t at = 0;
        // On failure the loader's position counts from the start of the block, so blockAt is added
        // to name a place in the file.
        if (!LoadVectorData(r.At(blockAt), r.ChunkEnd() - blockAt, xOrigin, yOrigin, &what, &at))
            return r.Fail(blockAt + at, "vector block: " + what);
    } else {
        uint32_t skeletonVersion = 0;
        if (!r.Word(kindData, &skeletonVersion, "skeleton version missing")) return false;
        // The header has five words up to version 1 and three in version 2, so the skeleton data
        // starts 24 or 16 bytes into the kind's data.
        const size_t wordsCount = skeletonVersion <= 1 ? 5 : 3;
        if (skeletonVersion <= 2) {
            uint32_t words[5] = {};
            for (size_t k = 0; k < wordsCount; ++k)
                if (!r.Word(kindData + 4 + 4 * k, &words[k], "skeleton header missing")) return false;
            const size_t dataAt = kindData + 4 + 4 * wordsCount;
            const size_t dataSize = r.ChunkEnd() - dataAt;
            std::string field;
            // The creators receive the same words and data, so the sizes have to be checked before
            // either is called.
            if (!Skeleton_CheckBlock(skeletonVersion, words, r.At(dataAt), dataSize, &field))
                return r.Fail(dataAt, std::string(recordName) + ": skeleton block " + field + " exceeds the chunk");
            skeleton = skeletonVersion <= 1 ? CSkeletonSprite::CreateFromTexture(r.At(dataAt), dataSize, words)
                                            : CSkeletonSprite::CreateFromPages(r.At(dataAt), dataSize, words);
        }
        // Versions above 2 make no skeleton: a failed load like any other.
        frameCount = kSkeletonFrameCount;
        // A skeleton that cannot be made only prints the banner; the record still counts as loaded
        // and the sprite keeps its place.
        if (!skeleton || !skeleton->IsValid()) PrintSkeletonBanner(recordName);
    }

    if (!v2) return true;
    if (sequenceAt != 0) {
        // The block's first word must exist because the sequence loader is started just behind it.
        if (!r.File().Has(sequenceAt, 4)) return r.Fail(record + 76, "sequence block outside the file");
        sequence = Sequence_LoadEmbedded(context.image, context.imageSize, size_t(sequenceAt) + 4,
                                         context.chunk + context.chunkSize, error);
        // The error string was passed to the loader, so nothing is added to it here.
        if (sequence == nullptr) return false;
        // The sequence's origin, truncated, is the sprite's (a file's origin
        // past int's range, or NaN, truncates as the value conversions do).
        xOrigin = TruncateToInt32(sequence->xorigin);
        yOrigin = TruncateToInt32(sequence->yorigin);
    }
    if (nineSliceAt != 0) {
        // Ten words: left, top, right, bottom, enabled, then the five modes.
        if (!r.File().Has(nineSliceAt, 40)) return r.Fail(record + 80, "nine-slice block outside the file");
        const uint8_t* words = context.image + nineSliceAt;
        auto* settings = new CNineSliceData();
        settings->left = int32_t(ReadLE32(words));
        settings->top = int32_t(ReadLE32(words + 4));
        settings->right = int32_t(ReadLE32(words + 8));
        settings->bottom = int32_t(ReadLE32(words + 12));
        settings->enabled = ReadLE32(words + 16) != 0;
        // The modes follow the five words above, from byte 20 of the block.
        for (int32_t i = 0; i < kNineSliceModeCount; ++i) settings->tileModes[i] = int32_t(ReadLE32(words + 20 + 4 * i));
        settings->dirty = true;
        SetNineSlice(settings);
    }
    return true;
}

// The chunk holds a count and then that many record offsets, measured from the start of the file.
// Sprites and names are filled in parallel, the index being the position in that list.
bool Sprite_LoadRecords(const SpriteLoadContext& context, std::vector<std::unique_ptr<CSprite>>* sprites,
                        std::vector<std::unique_ptr<char[]>>* names, std::string* error)
{
    RecordReader r(context, error);
    const DataImage file{context.image, context.imageSize};
    // Comes before any read through the reader, whose limits are taken from the chunk's position
    // and size.
    if (!file.Has(context.chunk, context.chunkSize)) return r.Fail(context.chunk, "chunk outside the file");
    uint32_t count = 0;
    if (!r.Word(context.chunk, &count, "count missing")) return false;
    // The subtraction cannot wrap, because reading the count has shown that the chunk holds at
    // least four bytes.
    if (count > (context.chunkSize - 4) / 4) return r.Fail(context.chunk, "count exceeds the chunk");
    sprites->resize(count);
    names->resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = context.chunk + 4 + 4 * size_t(i);
        const uint32_t record = ReadLE32(context.image + slot);
        // An empty slot leaves both the sprite and its name null, and the following indexes
        // unchanged.
        if (record == 0) continue;
        auto sprite = std::make_unique<CSprite>();
        // The sprite that failed is dropped, while those read earlier stay in the lists.
        if (!sprite->LoadFromChunk(context, record, error)) return false;
        // Not null here: LoadFromChunk has already refused records whose name lies outside the
        // file.
        const char* text = file.TextAt(ReadLE32(context.image + record));
        const size_t n = std::strlen(text);
        (*names)[i] = std::make_unique<char[]>(n + 1);
        // The extra byte copies the terminating zero.
        std::memcpy((*names)[i].get(), text, n + 1);
        (*sprites)[i] = std::move(sprite);
    }
    return true;
}
