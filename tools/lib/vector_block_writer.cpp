/*
 * Serialises a vector block description into one byte vector, front to back with no patching, so
 * counts and sizes go ahead of the data they describe. BuildVectorBlock sets the order: header and
 * JPEG tables, items, frames with their placed objects, then run-length coded masks. The data
 * version is handed down to the item, fill and mesh writers, where it decides which fields exist,
 * so a reader has to know it before parsing them. The helpers at the end fill in specs for simple
 * shapes and placements.
 */
#include "vector_block_writer.h"

#include <cstring>

namespace kvtool {

namespace {

// Padding is measured from the start of this vector, so 4-byte alignment carries over only when
// the block itself is placed at an aligned position.
class Words {
public:
    void U32(uint32_t v)
    {
        // Low byte first whatever the host order: 0x11223344 becomes 44 33 22 11.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Reals(const std::vector<float>& v)
    {
        for (float f : v) F32(f);
    }
    void Shorts(const std::vector<uint16_t>& v)
    {
        for (uint16_t s : v) U32(s);
    }
    void Bytes(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
    void Pad()
    {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
    void Matrix(const VectorAffine& m)
    {
        // Written row by row as a full 3 x 3 matrix, 36 bytes, with the constant last row 0, 0, 1.
        for (float f : {m.a, m.b, m.tx, m.c, m.d, m.ty, 0.0f, 0.0f, 1.0f}) F32(f);
    }
    std::vector<uint8_t> bytes;
};

void WriteFill(Words& w, const VectorFillSpec& f, int32_t version)
{
    w.I32(f.type);
    if (f.type == 1) {
        w.U32(f.colour);
    } else if (f.type == 2) {
        w.I32(f.kind);
        // Only gradients gain this word, and it moves the matrix and stops 4 bytes further on.
        if (version >= 8) w.I32(f.bakedEntry);
        w.Matrix(f.matrix);
        w.U32(uint32_t(f.stops.size()));
        for (const VectorGradientStop& s : f.stops) {
            w.I32(s.ratio);
            w.U32(s.colour);
        }
    } else if (f.type == 3) {
        w.I32(f.kind);
        w.I32(f.bitmapId);
        w.Matrix(f.matrix);
    }
}

void WriteMesh(Words& w, const VectorMeshSpec& m, int32_t version)
{
    w.U32(0);
    w.I32(m.fillStyle);
    w.I32(m.lineStyle);
    // Counts are in vertices, pairs and triangles, not array elements: 8 floats give 4 vertices.
    // Array lengths must be exact multiples of 2 or 3, because the division rounds down while the
    // arrays below are written whole.
    w.U32(uint32_t(m.fillVertices.size() / 2));
    w.U32(uint32_t(m.keptPairs.size() / 2));
    w.U32(uint32_t(m.fillTriangles.size() / 3));
    w.U32(uint32_t(m.lineVertices.size() / 2));
    w.U32(uint32_t(m.lineTriangles.size() / 3));
    if (version >= 5) {
        w.U32(uint32_t(m.fillFringeEdges.size() / 2));
        w.U32(uint32_t(m.fillFringeOffsets.size() / 2));
    }
    if (version >= 6) {
        w.U32(uint32_t(m.lineFringeEdges.size() / 2));
        w.U32(uint32_t(m.lineFringeOffsets.size() / 2));
    }
    w.Reals(m.fillVertices);
    w.Shorts(m.keptPairs);
    w.Shorts(m.fillTriangles);
    w.Reals(m.lineVertices);
    w.Shorts(m.lineTriangles);
    // These version tests must match those around the counts above, or the reader loses its place.
    if (version >= 5) {
        w.Shorts(m.fillFringeEdges);
        w.Reals(m.fillFringeOffsets);
    }
    if (version >= 6) {
        w.Shorts(m.lineFringeEdges);
        w.Reals(m.lineFringeOffsets);
    }
}

void WriteItem(Words& w, const VectorItemSpec& item, int32_t version)
{
    w.I32(item.type);
    w.I32(item.id);
    if (item.type == 1) {
        for (int i = 0; i < 4; ++i) w.U32(0);
        w.U32(uint32_t(item.subshapes.size()));
        for (const VectorSubshapeSpec& s : item.subshapes) {
            w.U32(uint32_t(s.fills.size()));
            w.U32(uint32_t(s.lineColours.size()));
            w.U32(uint32_t(s.meshes.size()));
            for (const VectorFillSpec& f : s.fills) WriteFill(w, f, version);
            for (uint32_t c : s.lineColours) w.U32(c);
            for (const VectorMeshSpec& m : s.meshes) WriteMesh(w, m, version);
        }
    } else if (item.type == 2) {
        w.I32(item.bitmapKind);
        w.I32(item.width);
        w.I32(item.height);
        if (version >= 8) {
            w.I32(item.bakedEntry);
        } else {
            // All three sizes come first, then the blobs back to back with one padding at the end:
            // sizes 5, 0 and 2 give 7 bytes and 1 pad byte.
            for (const auto& blob : item.blobs) w.U32(uint32_t(blob.size()));
            for (const auto& blob : item.blobs) w.Bytes(blob);
            w.Pad();
        }
    }
}

}  // namespace

std::vector<uint8_t> EncodeVectorMask(const std::vector<uint8_t>& mask)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < mask.size();) {
        const uint8_t value = mask[i] != 0 ? 1 : 0;
        // The length has seven bits, hence the limit of 128. A run of 130 set bytes becomes 0xFF
        // (128) and 0x81 (2); any nonzero byte counts as 1.
        size_t run = 1;
        while (run < 128 && i + run < mask.size() && (mask[i + run] != 0 ? 1 : 0) == value) ++run;
        out.push_back(uint8_t((run - 1) | value << 7));
        i += run;
    }
    return out;
}

std::vector<uint8_t> BuildVectorBlock(const VectorBlockSpec& spec)
{
    Words w;
    const bool word = spec.versionWord || spec.dataVersion != 4;
    const uint32_t tables = uint32_t(spec.jpegTables.size());
    // The top bit announces the version word, so the table length must stay below 2^31. Version 6
    // without tables gives 0x80000000, then 6.
    w.U32(word ? tables | 0x80000000u : tables);
    if (word) w.I32(spec.dataVersion);
    w.Bytes(spec.jpegTables);
    w.Pad();
    w.U32(uint32_t(spec.items.size()));
    for (const VectorItemSpec& item : spec.items) WriteItem(w, item, spec.dataVersion);
    w.U32(0);
    w.U32(uint32_t(spec.frames.size()));
    for (float b : spec.bounds) w.F32(b);
    // Mask count and size stand before the frames, but the mask data follows them.
    w.U32(uint32_t(spec.masks.size()));
    w.I32(spec.maskWidth);
    w.I32(spec.maskHeight);
    for (const VectorFrameSpec& f : spec.frames) {
        w.U32(uint32_t(f.objects.size()));
        for (float b : f.bounds) w.F32(b);
        for (const VectorObjectSpec& o : f.objects) {
            w.I32(o.item);
            w.U32(0);
            w.I32(o.depth);
            w.I32(o.clipDepth);
            // Stored blue, green, red, alpha.
            for (int k : {2, 1, 0, 3}) w.I32(o.multiply[k]);
            for (int k : {2, 1, 0, 3}) w.I32(o.add[k]);
            for (float b : o.bounds) w.F32(b);
            w.Matrix(o.matrix);
        }
    }
    for (const auto& mask : spec.masks) {
        const std::vector<uint8_t> runs = EncodeVectorMask(mask);
        // The length leaves out the padding, which a reader must skip by itself.
        w.U32(uint32_t(runs.size()));
        w.Bytes(runs);
        w.Pad();
    }
    return w.bytes;
}

VectorFillSpec VectorSolid(uint32_t colour)
{
    VectorFillSpec f;
    f.type = 1;
    f.colour = colour;
    return f;
}

VectorObjectSpec VectorPlaced(int32_t item, int32_t depth, int32_t clipDepth)
{
    VectorObjectSpec o;
    o.item = item;
    o.depth = depth;
    o.clipDepth = clipDepth;
    return o;
}

VectorItemSpec VectorPolygonShape(int32_t id, const VectorFillSpec& fill, const std::vector<float>& points)
{
    VectorItemSpec item;
    item.type = 1;
    item.id = id;
    VectorSubshapeSpec sub;
    sub.fills = {fill};
    VectorMeshSpec mesh;
    mesh.fillStyle = 0;
    mesh.fillVertices = points;
    const size_t n = points.size() / 2;
    // Four points give (0, 1, 2) and (0, 2, 3); fewer than three give no triangle. The fan fills
    // the outline correctly for convex polygons, and indices are 16-bit, so at most 65536 points
    // can be addressed.
    for (size_t i = 1; i + 1 < n; ++i) {
        mesh.fillTriangles.push_back(0);
        mesh.fillTriangles.push_back(uint16_t(i));
        mesh.fillTriangles.push_back(uint16_t(i + 1));
    }
    sub.meshes = {mesh};
    item.subshapes = {sub};
    return item;
}

}  // namespace kvtool
