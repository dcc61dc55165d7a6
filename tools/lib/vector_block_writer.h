// Builds the vector block of a vector sprite: the block a SPRT vector record
// carries after its entry list, and the whole of a ".qvs" file. Shapes are
// given already triangulated; positions and matrices are in twips (20 a
// pixel). Every 16-bit value (mesh indices, fringe edges, kept pairs) is
// written in the low half of its own 4-byte word.
#pragma once

#include <cstdint>
#include <vector>

namespace kvtool {

struct VectorGradientStop {
    int32_t ratio = 0;    // 0..255
    uint32_t colour = 0;  // bytes red, green, blue, alpha from the lowest
};

// A 2 x 3 matrix (a, b, tx, c, d, ty): (x, y) to (a x + b y + tx, c x + d y + ty).
struct VectorAffine {
    float a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;
};

struct VectorFillSpec {
    int32_t type = 1;        // 1 solid, 2 gradient, 3 bitmap, others written as the bare type
    uint32_t colour = 0;     // solid
    int32_t kind = 0;        // gradient 0 linear, 1 radial; bitmap 0, 2 repeat, 1, 3 clamp
    int32_t bakedEntry = -1; // gradients, data version 8 and later
    VectorAffine matrix;
    std::vector<VectorGradientStop> stops;
    int32_t bitmapId = 0;
};

struct VectorMeshSpec {
    int32_t fillStyle = 0;   // negative: no fill
    int32_t lineStyle = -1;  // negative: no line
    std::vector<float> fillVertices;  // x, y pairs
    std::vector<uint16_t> keptPairs;  // pairs, not drawn
    std::vector<uint16_t> fillTriangles;
    std::vector<float> lineVertices;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;
    std::vector<float> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
};

struct VectorSubshapeSpec {
    std::vector<VectorFillSpec> fills;
    std::vector<uint32_t> lineColours;
    std::vector<VectorMeshSpec> meshes;
};

struct VectorItemSpec {
    int32_t type = 1;  // 1 shape, 2 bitmap, others written as type and id only
    int32_t id = 0;
    std::vector<VectorSubshapeSpec> subshapes;
    // Bitmaps: kind 0 JPEG without its tables, 1 JPEG, 2 JPEG with a zlib
    // alpha blob, 3 PNG, 4 GIF, 5 and 8 palette indices (rows padded to 4)
    // with the palette in blob 3, 6, 7 and 9 raw red, green, blue, alpha.
    int32_t bitmapKind = 0;
    int32_t width = 0, height = 0;
    int32_t bakedEntry = -1;  // data version 8 and later
    std::vector<uint8_t> blobs[3];
};

struct VectorObjectSpec {
    int32_t item = 0;
    int32_t depth = 1;
    int32_t clipDepth = 0;
    int32_t multiply[4] = {256, 256, 256, 256};  // red, green, blue, alpha
    int32_t add[4] = {0, 0, 0, 0};
    float bounds[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
    VectorAffine matrix;
};

struct VectorFrameSpec {
    std::vector<VectorObjectSpec> objects;
    float bounds[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
};

struct VectorBlockSpec {
    // Versions other than 4 are written with the version word (and 4 too
    // when `versionWord` is set).
    int32_t dataVersion = 6;
    bool versionWord = false;
    std::vector<uint8_t> jpegTables;
    std::vector<VectorItemSpec> items;
    std::vector<VectorFrameSpec> frames;
    float bounds[4] = {0, 0, 0, 0};  // overall xmin, xmax, ymin, ymax
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<std::vector<uint8_t>> masks;  // maskWidth x maskHeight bytes, 0 or 1
};

std::vector<uint8_t> BuildVectorBlock(const VectorBlockSpec& spec);
// Runs of up to 128 equal bytes: (length - 1) | value << 7.
std::vector<uint8_t> EncodeVectorMask(const std::vector<uint8_t>& mask);

// A solid fill of the colour.
VectorFillSpec VectorSolid(uint32_t colour);
// An object placing the item at the depth (a mask up to clipDepth when above 0).
VectorObjectSpec VectorPlaced(int32_t item, int32_t depth, int32_t clipDepth = 0);

// A shape item of one subshape, one mesh and one fill: the triangle fan of
// the polygon's points (x, y pairs in twips).
VectorItemSpec VectorPolygonShape(int32_t id, const VectorFillSpec& fill, const std::vector<float>& points);

}  // namespace kvtool
