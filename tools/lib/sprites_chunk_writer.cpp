/*
 * Installs an emitter that writes a count, an offset table and one record per present sprite.
 * WriteRecord puts out the shared fields, then either the legacy frame block or an extended part
 * whose body WriteKindData chooses by kind. Both ways use WriteBitmapData for bitmaps, which packs
 * masks through PackSpriteMask. The version-2 flag decides where the frame count goes and which
 * extended fields exist.
 */
#include "sprites_chunk_writer.h"

namespace kvtool {

namespace {

// Writes no count of its own, so callers must put it where their layout wants it.
void WriteFrameList(ChunkBuilder& c, const DataFileWriter& w, const std::vector<int32_t>& frames)
{
    for (int32_t page : frames) {
        if (page < 0) c.U32(0);
        else c.ChunkOffset("TPAG", w.TexturePagePosition(size_t(page)));
    }
}

// An extended record without the version-2 flag has no frame list.
void WriteBitmapData(ChunkBuilder& c, const DataFileWriter& w, const SpriteSpec& s, bool countDue, bool framesDue)
{
    if (countDue) c.U32(uint32_t(s.frames.size()));
    if (framesDue) WriteFrameList(c, w, s.frames);
    // The mask count is written even when it is 0, and follows the frames directly.
    c.U32(uint32_t(s.masks.size()));
    for (const auto& mask : s.masks) {
        const std::vector<uint8_t> packed = PackSpriteMask(s.width, s.height, mask);
        c.Bytes(packed.data(), packed.size());
    }
    c.Align4();
}

void WriteKindData(ChunkBuilder& c, const DataFileWriter& w, const SpriteSpec& s, bool v2)
{
    if (s.kind == 1) {
        c.U32(s.vectorVersion);
        // From version 8 on, the frame count and list stand before the vector block; earlier
        // versions go straight to the block.
        if (s.vectorVersion >= 8) {
            c.U32(uint32_t(s.frames.size()));
            WriteFrameList(c, w, s.frames);
        }
        c.Bytes(s.vectorBlock.data(), s.vectorBlock.size());
    } else if (s.kind == 2) {
        c.U32(s.skeletonVersion);
        // No word count is written, so skeletonWords must have the length that skeletonVersion
        // implies.
        for (uint32_t word : s.skeletonWords) c.U32(word);
        c.Bytes(s.skeletonData.data(), s.skeletonData.size());
    } else {
        WriteBitmapData(c, w, s, v2, v2);
    }
    c.Align4();
}

void WriteRecord(ChunkBuilder& c, const DataFileWriter& w, const SpriteSpec& s, bool v2)
{
    c.StringOffset(s.name);
    c.I32(s.width);
    c.I32(s.height);
    // The box is stored as left, right, bottom, top, unlike the field order in SpriteSpec.
    c.I32(s.bboxLeft);
    c.I32(s.bboxRight);
    c.I32(s.bboxBottom);
    c.I32(s.bboxTop);
    c.U32(s.transparent);
    c.U32(s.smooth);
    c.U32(s.preload);
    c.U32(s.bboxMode);
    c.U32(s.collisionKind);
    c.I32(s.xOrigin);
    c.I32(s.yOrigin);
    if (!s.extended) {
        // With the version-2 flag a count of 0 here means the count leads
        // the frame block.
        const bool countInBlock = s.countInFrameBlock || (v2 && s.frames.empty());
        c.U32(countInBlock ? 0 : uint32_t(s.frames.size()));
        WriteBitmapData(c, w, s, countInBlock, true);
        // Legacy records end here, so a sequence or nine-slice set on such a sprite is not
        // written.
        return;
    }
    c.I32(-1);
    c.U32(s.recordVersion);
    c.I32(s.kind);
    // 0 can mean "no slot" because the chunk's count already occupies position 0.
    size_t sequenceSlot = 0, nineSliceSlot = 0;
    if (v2) {
        c.F32(s.speed);
        c.U32(s.speedType);
        // The slot exists from the record version alone; without a sequence it stays zero, so the
        // later fields keep their places.
        if (s.recordVersion > 1) {
            sequenceSlot = c.Size();
            c.U32(0);
        }
        if (s.recordVersion > 2) {
            nineSliceSlot = c.Size();
            c.U32(0);
        }
    }
    WriteKindData(c, w, s, v2);
    if (sequenceSlot && s.hasSequence) {
        c.PatchLocalOffset(sequenceSlot, c.Size());
        c.U32(0);  // the word the reader skips
        if (!s.sequence.empty())
            WriteSequenceRecord(c, s.sequence.front());
        else
            c.Bytes(s.sequenceBlock.data(), s.sequenceBlock.size());
        c.Align4();
    }
    if (nineSliceSlot && s.hasNineSlice) {
        c.PatchLocalOffset(nineSliceSlot, c.Size());
        const SpriteNineSliceSpec& n = s.nineSlice;
        c.I32(n.left);
        c.I32(n.top);
        c.I32(n.right);
        c.I32(n.bottom);
        c.U32(n.enabled);
        for (int32_t mode : n.tileModes) c.I32(mode);
    }
}

}  // namespace

std::vector<uint8_t> PackSpriteMask(int32_t width, int32_t height, const std::vector<uint8_t>& mask)
{
    // Negative sizes become 0 and give an empty result instead of a huge size_t.
    const size_t w = size_t(width > 0 ? width : 0), h = size_t(height > 0 ? height : 0);
    // Each row starts on a new byte: width 10 takes 2 bytes, and the pixel at x = 9 sets bit 0x40
    // of the second. Pixels beyond the end of a short mask count as empty.
    const size_t rowBytes = (w + 7) / 8;
    std::vector<uint8_t> out(rowBytes * h, 0);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            if (y * w + x < mask.size() && mask[y * w + x]) out[y * rowBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
    return out;
}

void SetSpritesChunk(DataFileWriter& writer, std::vector<SpriteSpec> sprites)
{
    // The emitter keeps this pointer, so the writer must stay alive at the same address until the
    // chunk is emitted.
    DataFileWriter* w = &writer;
    writer.SetChunkEmitter("SPRT", [w, sprites = std::move(sprites)](ChunkBuilder& c, std::string*) {
        const bool v2 = w->header.majorVersion >= 2;
        c.U32(uint32_t(sprites.size()));
        const size_t table = c.Size();
        c.Zeros(4 * sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (!sprites[i].present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            WriteRecord(c, *w, sprites[i], v2);
        }
        return true;
    });
}

}  // namespace kvtool
