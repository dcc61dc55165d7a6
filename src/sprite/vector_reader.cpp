// Reading a vector block into memory. Every 16-bit value of the block sits
// in the low half of its own 4-byte word, index arrays included. Each count
// is checked against what is left of the block before anything is allocated,
// and every index against the array it names, so a damaged block is refused
// with the offset where it went wrong and never read past.
#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "sprite/vector_data.h"

namespace {

// A cursor over memory it does not own. The position at_ never exceeds size_, which is what makes
// the subtraction size_ - at_ valid in each check. Each read tests the remaining length before it
// moves.
class BlockReader {
public:
    BlockReader(const uint8_t* block, size_t size, VectorReadError* error) : p_(block), size_(size), error_(error) {}

    bool Word(uint32_t* out, const char* what)
    {
        if (size_ - at_ < 4) return Fail(what);
        *out = ReadLE32(p_ + at_);
        at_ += 4;
        return true;
    }
    bool Int(int32_t* out, const char* what)
    {
        uint32_t w = 0;
        if (!Word(&w, what)) return false;
        *out = int32_t(w);
        return true;
    }
    bool Real(float* out, const char* what)
    {
        uint32_t w = 0;
        if (!Word(&w, what)) return false;
        std::memcpy(out, &w, 4);
        return true;
    }
    // A count of elements of `words` words each that must fit what is left.
    bool Count(uint32_t* out, size_t words, const char* what)
    {
        // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
        // With 100 bytes left and 8 words per element, 100 / 32 allows 3, so a count of 4 is
        // refused. The position is put back so that the error offset names the count itself.
        // Passing 0 for words turns the check off, and the caller must then test the length.
        const size_t start = at_;
        if (!Word(out, what)) return false;
        if (words != 0 && *out > (size_ - at_) / (4 * words)) {
            at_ = start;
            return Fail(what);
        }
        return true;
    }
    bool Reals(std::vector<float>* out, size_t n, const char* what)
    {
        if (n > (size_ - at_) / 4) return Fail(what);
        out->resize(n);
        for (size_t i = 0; i < n; ++i) (*out)[i] = ReadLEFloat(p_ + at_ + 4 * i);
        at_ += 4 * n;
        return true;
    }
    // n 16-bit values, each from the low half of a word, all below `limit`.
    bool Indices(std::vector<uint16_t>* out, size_t n, size_t limit, const char* what)
    {
        if (n > (size_ - at_) / 4) return Fail(what);
        out->resize(n);
        for (size_t i = 0; i < n; ++i) {
            // The high half of the word is ignored, not checked. A limit of 0 refuses any index,
            // but an empty list still passes.
            const uint16_t v = uint16_t(ReadLE32(p_ + at_ + 4 * i) & 0xFFFF);
            if (v >= limit) {
                // Moves to the offending word, so that the reported offset points at the bad index
                // and not at the start of the array.
                at_ += 4 * i;
                return Fail(what);
            }
            (*out)[i] = v;
        }
        at_ += 4 * n;
        return true;
    }
    bool Skip(size_t bytes, const char* what)
    {
        if (bytes > size_ - at_) return Fail(what);
        at_ += bytes;
        return true;
    }
    // Returns false in every case so that callers can report and leave in one statement. The error
    // pointer may be null.
    bool Fail(const char* what)
    {
        if (error_) *error_ = VectorReadError{what, at_};
        return false;
    }
    size_t At() const { return at_; }
    const uint8_t* Here() const { return p_ + at_; }

private:
    const uint8_t* p_;
    size_t size_;
    size_t at_ = 0;
    VectorReadError* error_;
};

// Rounds up to a multiple of 4: 5 becomes 8, while 8 and 0 stay as they are.
size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

// a, b, tx, c, d, ty and three words not read, as a row-vector matrix.
bool ReadMatrix(BlockReader& r, Matrix* m, const char* what)
{
    // All nine words are read even though six are used, as the reader must end up at the next
    // field. A point then maps to x' = v[0] * x + v[1] * y + v[2] and y' = v[3] * x + v[4] * y +
    // v[5].
    float v[9];
    for (float& f : v)
        if (!r.Real(&f, what)) return false;
    Matrix_Identity(*m);
    m->At(0, 0) = v[0];
    m->At(1, 0) = v[1];
    m->At(3, 0) = v[2];
    m->At(0, 1) = v[3];
    m->At(1, 1) = v[4];
    m->At(3, 1) = v[5];
    return true;
}

bool ReadFill(BlockReader& r, int32_t dataVersion, const std::vector<VectorItem>& itemsSoFar, VectorFillStyle* f)
{
    if (!r.Int(&f->type, "fill style missing")) return false;
    switch (f->type) {
    case VECTOR_FILL_SOLID: return r.Word(&f->colour, "fill colour missing");
    case VECTOR_FILL_GRADIENT: {
        if (!r.Int(&f->kind, "gradient kind missing")) return false;
        // Only blocks of version 8 and up contain this word, so older ones leave bakedEntry at its
        // initial value. Reading it regardless would shift everything that follows.
        if (dataVersion >= 8 && !r.Int(&f->bakedEntry, "gradient entry missing")) return false;
        if (!ReadMatrix(r, &f->matrix, "gradient matrix missing")) return false;
        uint32_t count = 0;
        // Each record takes two words, a ratio and a colour, hence the 2 in the check.
        if (!r.Count(&count, 2, "gradient records exceed the block")) return false;
        f->records.resize(count);
        for (auto& rec : f->records) {
            if (!r.Int(&rec.ratio, "gradient record missing") || !r.Word(&rec.colour, "gradient record missing"))
                return false;
        }
        return true;
    }
    case VECTOR_FILL_BITMAP: {
        if (!r.Int(&f->kind, "bitmap fill kind missing") || !r.Int(&f->bitmapId, "bitmap fill id missing") ||
            !ReadMatrix(r, &f->matrix, "bitmap fill matrix missing"))
            return false;
        // The search covers only items read before this shape, so a bitmap has to come earlier in
        // the block than the fills that use it. With duplicate ids the first one wins. If nothing
        // matches, the block is still accepted and bitmapItem keeps its initial value.
        for (size_t i = 0; i < itemsSoFar.size(); ++i) {
            if (itemsSoFar[i].type == VECTOR_ITEM_BITMAP && itemsSoFar[i].id == f->bitmapId) {
                f->bitmapItem = int32_t(i);
                break;
            }
        }
        return true;
    }
    // Other types are taken to consist of the type word alone, and DrawVectorShape does not draw
    // them.
    default: return true;
    }
}

bool ReadMesh(BlockReader& r, int32_t dataVersion, VectorMesh* m)
{
    // The header has grown with the version: 8 words, 10 from version 5 and 12 from version 6.
    // Words that an older block lacks stay 0, so its fringe arrays are read as empty and the same
    // code below serves all versions.
    uint32_t header[12] = {};
    const size_t words = dataVersion >= 6 ? 12 : dataVersion >= 5 ? 10 : 8;
    for (size_t i = 0; i < words; ++i)
        if (!r.Word(&header[i], "mesh header missing")) return false;
    m->fillStyle = int32_t(header[1]);
    m->lineStyle = int32_t(header[2]);
    const size_t a = header[3], b = header[4], c = header[5], d = header[6], e = header[7];
    const size_t fe = header[8], fo = header[9], le = header[10], lo = header[11];
    // The arrays follow each other in exactly this order, and the vertex counts a and d double as
    // the limits for the indices that refer to them.
    if (!r.Reals(&m->fillVertices, 2 * a, "fill vertices exceed the block")) return false;
    if (!r.Skip(8 * b, "kept pairs exceed the block")) return false;
    if (!r.Indices(&m->fillTriangles, 3 * c, a, "fill triangle index out of range")) return false;
    if (!r.Reals(&m->lineVertices, 2 * d, "line vertices exceed the block")) return false;
    if (!r.Indices(&m->lineTriangles, 3 * e, d, "line triangle index out of range")) return false;
    // Fringe edges are checked against the number of vertices, not of fringe offsets, and the two
    // counts may differ. EmitPart therefore tests each edge against the offsets again.
    if (!r.Indices(&m->fillFringeEdges, 2 * fe, a, "fill fringe edge out of range")) return false;
    if (!r.Reals(&m->fillFringeOffsets, 2 * fo, "fill fringe offsets exceed the block")) return false;
    if (!r.Indices(&m->lineFringeEdges, 2 * le, d, "line fringe edge out of range")) return false;
    return r.Reals(&m->lineFringeOffsets, 2 * lo, "line fringe offsets exceed the block");
}

bool ReadShape(BlockReader& r, int32_t dataVersion, const std::vector<VectorItem>& itemsSoFar, VectorItem* item)
{
    if (!r.Skip(16, "shape header missing")) return false;
    uint32_t subshapes = 0;
    // The 3 is the least a subshape can take up, its own three counts. The counts below use
    // minimum sizes too: a fill has at least its type word, and a mesh at least the 8-word header.
    // The real contents are checked as they are read.
    if (!r.Count(&subshapes, 3, "subshapes exceed the block")) return false;
    item->subshapes.resize(subshapes);
    for (VectorSubshape& s : item->subshapes) {
        uint32_t nf = 0, nl = 0, nm = 0;
        if (!r.Count(&nf, 1, "fill styles exceed the block") || !r.Count(&nl, 1, "line colours exceed the block") ||
            !r.Count(&nm, 8, "meshes exceed the block"))
            return false;
        s.fills.resize(nf);
        for (VectorFillStyle& f : s.fills)
            if (!ReadFill(r, dataVersion, itemsSoFar, &f)) return false;
        s.lineColours.resize(nl);
        for (uint32_t& colour : s.lineColours)
            if (!r.Word(&colour, "line colours exceed the block")) return false;
        s.meshes.resize(nm);
        for (VectorMesh& m : s.meshes)
            if (!ReadMesh(r, dataVersion, &m)) return false;
    }
    return true;
}

bool ReadBitmap(BlockReader& r, int32_t dataVersion, VectorItem* item)
{
    if (!r.Int(&item->bitmapKind, "bitmap kind missing") || !r.Int(&item->width, "bitmap width missing") ||
        !r.Int(&item->height, "bitmap height missing"))
        return false;
    // From version 8 on, a bitmap is only a reference to a texture-page entry, and no lengths or
    // blobs follow.
    if (dataVersion >= 8) return r.Int(&item->bakedEntry, "bitmap entry missing");
    uint32_t lengths[3] = {};
    for (uint32_t& l : lengths)
        if (!r.Word(&l, "bitmap blob lengths missing")) return false;
    // The three blobs lie end to end with padding only after the last. Lengths 5, 3 and 2 starting
    // at offset 100 put them at 100, 105 and 108, and the 10 bytes are skipped as 12. Only offsets
    // are kept, so the block must stay in memory until the textures are made.
    const size_t total = size_t(lengths[0]) + lengths[1] + lengths[2];
    size_t at = r.At();
    for (int i = 0; i < 3; ++i) {
        item->blobAt[i] = at;
        item->blobSize[i] = lengths[i];
        at += lengths[i];
    }
    return r.Skip(Padded(total), "bitmap blobs exceed the block");
}

bool ReadFrames(BlockReader& r, VectorSpriteData* out, uint32_t* maskCount)
{
    uint32_t kept = 0, frames = 0;
    // The first word is read to move past it and is not used. A frame takes at least five words,
    // its object count and four bounds.
    if (!r.Word(&kept, "frames section missing") || !r.Count(&frames, 5, "frames exceed the block")) return false;
    float bounds[4];
    for (float& b : bounds)
        if (!r.Real(&b, "frame bounds missing")) return false;
    // The bounds are stored as left, right, top, bottom, with both horizontal values first, here
    // as well as for frames and objects.
    out->left = bounds[0] * kTwipsToPixels;
    out->right = bounds[1] * kTwipsToPixels;
    out->top = bounds[2] * kTwipsToPixels;
    out->bottom = bounds[3] * kTwipsToPixels;
    // The masks themselves come after all the frames, so their count is handed back to the caller
    // for ReadMasks.
    if (!r.Count(maskCount, 1, "masks exceed the block") || !r.Int(&out->maskWidth, "mask width missing") ||
        !r.Int(&out->maskHeight, "mask height missing"))
        return false;
    out->frames.resize(frames);
    for (VectorFrame& f : out->frames) {
        uint32_t objects = 0;
        // An object is exactly 25 words: the 16 read into w and the 9 of its matrix.
        if (!r.Count(&objects, 25, "objects exceed the block")) return false;
        for (float& b : bounds)
            if (!r.Real(&b, "frame bounds missing")) return false;
        f.left = bounds[0] * kTwipsToPixels;
        f.right = bounds[1] * kTwipsToPixels;
        f.top = bounds[2] * kTwipsToPixels;
        f.bottom = bounds[3] * kTwipsToPixels;
        f.objects.resize(objects);
        for (VectorObject& o : f.objects) {
            int32_t w[16];
            for (int32_t& v : w)
                if (!r.Int(&v, "object missing")) return false;
            // The second word, w[1], is not kept. Words 4 to 7 are the multipliers, 8 to 11 the
            // additions and 12 to 15 the bounds.
            o.item = w[0];
            o.depth = w[2];
            o.clipDepth = w[3];
            // The file gives blue, green, red, alpha; kept as red, green, blue, alpha.
            const int order[4] = {2, 1, 0, 3};
            // Red is at index 0 in memory but third in the block, so multiply[0] comes from w[6]
            // and add[0] from w[10].
            for (int k = 0; k < 4; ++k) {
                o.multiply[k] = w[4 + order[k]];
                o.add[k] = w[8 + order[k]];
            }
            o.fringeAdd[0] = 0;
            for (int k = 1; k < 4; ++k) o.fringeAdd[k] = o.add[k];
            float ob[4];
            // These four words are floats that were read as integers, so their bits are copied
            // instead of their values being converted.
            std::memcpy(ob, &w[12], sizeof ob);
            o.left = ob[0] * kTwipsToPixels;
            o.right = ob[1] * kTwipsToPixels;
            o.top = ob[2] * kTwipsToPixels;
            o.bottom = ob[3] * kTwipsToPixels;
            if (!ReadMatrix(r, &o.matrix, "object matrix missing")) return false;
        }
    }
    return true;
}

// Each byte b stands for (b & 0x7F) + 1 bytes of b >> 7; runs stop at the
// mask's size.
bool ReadMasks(BlockReader& r, uint32_t count, VectorSpriteData* out)
{
    // Taken in 64 bits, as the product of two 32-bit sizes may not fit in 32. The size is checked
    // only when there are masks, since it is not used for any allocation otherwise.
    const int64_t area = int64_t(out->maskWidth) * int64_t(out->maskHeight);
    if (count > 0 && (out->maskWidth < 0 || out->maskHeight < 0 || area > int64_t(1) << 28))
        return r.Fail("mask size out of range");
    out->masks.resize(count);
    for (std::vector<uint8_t>& mask : out->masks) {
        uint32_t length = 0;
        // The length is in bytes rather than words, so the check in Count is turned off with 0 and
        // the Skip below does the test on the padded length.
        if (!r.Count(&length, 0, "mask missing")) return false;
        // Runs of at most 128 bytes each must be able to fill the mask, so a
        // few bytes cannot ask for a huge mask.
        if (uint64_t(area) > uint64_t(length) * 128) return r.Fail("mask runs cannot fill the mask");
        // The pointer is taken before Skip moves on, and is read only after Skip has confirmed
        // that the bytes lie within the block.
        const uint8_t* bytes = r.Here();
        if (!r.Skip(Padded(length), "mask exceeds the block")) return false;
        // Starting from zeros means that runs which end early leave the rest of the mask as 0.
        mask.assign(size_t(area), 0);
        size_t at = 0;
        for (uint32_t i = 0; i < length && at < mask.size(); ++i) {
            // The byte 0x83 writes four 1s, as its low bits give 3 + 1, and 0x03 writes four 0s.
            // The last run is cut to the space left, and surplus bytes are ignored.
            const size_t run = std::min<size_t>((bytes[i] & 0x7F) + 1, mask.size() - at);
            std::memset(mask.data() + at, bytes[i] >> 7, run);
            at += run;
        }
    }
    return true;
}

}  // namespace

// On failure the output may be partly filled, so the caller has to discard it, as LoadVectorData
// does.
bool Vector_ReadBlock(const uint8_t* block, size_t size, VectorSpriteData* out, VectorReadError* error)
{
    BlockReader r(block, block ? size : 0, error);
    if (block == nullptr) return r.Fail("no vector block");
    uint32_t w = 0;
    if (!r.Word(&w, "vector tables length missing")) return false;
    size_t tables = w;
    out->dataVersion = 4;
    // The top bit of the first word tells whether a version word follows, and the other 31 bits
    // are the length of the tables. The word 0x80000010 means 16 bytes of tables with the version
    // in the next word, while 0x00000010 means the same length and version 4.
    if (int32_t(w) < 0) {
        tables = w & 0x7FFFFFFFu;
        if (!r.Int(&out->dataVersion, "vector data version missing")) return false;
    }
    const uint8_t* tableBytes = r.Here();
    if (!r.Skip(tables, "JPEG tables exceed the block")) return false;
    out->jpegTables.assign(tableBytes, tableBytes + tables);
    // The padding is skipped separately so that the copy above holds the tables alone.
    if (!r.Skip(Padded(tables) - tables, "JPEG tables exceed the block")) return false;
    uint32_t items = 0;
    if (!r.Count(&items, 2, "items exceed the block")) return false;
    out->items.reserve(items);
    for (uint32_t i = 0; i < items; ++i) {
        VectorItem item;
        if (!r.Int(&item.type, "item missing") || !r.Int(&item.id, "item missing")) return false;
        // The list read so far is passed on so that fills can find their bitmaps. Items are only
        // ever appended, so the positions stored in bitmapItem remain valid. An item of another
        // type is kept with just its type and id.
        if (item.type == VECTOR_ITEM_SHAPE && !ReadShape(r, out->dataVersion, out->items, &item)) return false;
        if (item.type == VECTOR_ITEM_BITMAP && !ReadBitmap(r, out->dataVersion, &item)) return false;
        out->items.push_back(std::move(item));
    }
    uint32_t masks = 0;
    if (!ReadFrames(r, out, &masks)) return false;
    return ReadMasks(r, masks, out);
}
