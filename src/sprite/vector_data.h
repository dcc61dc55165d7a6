// The in-memory form of a vector sprite: a dictionary of items (shapes,
// already triangulated, and bitmaps) and frames that place items as objects
// with a matrix, a colour transform, a depth and an optional clip depth.
// Positions inside shapes and object matrices stay in twips (20 a pixel);
// frame bounds are kept in pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

// One pixel is this many twips, as the 32-bit factor the drawing uses.
constexpr float kTwipsToPixels = 0.05f;
// Points a mesh may hand to the scratch buffers of one draw.
constexpr int32_t kVectorMaxPoints = 65536;

enum VectorItemType : int32_t { VECTOR_ITEM_SHAPE = 1, VECTOR_ITEM_BITMAP = 2 };
enum VectorFillType : int32_t { VECTOR_FILL_SOLID = 1, VECTOR_FILL_GRADIENT = 2, VECTOR_FILL_BITMAP = 3 };
enum VectorGradientKind : int32_t { VECTOR_GRADIENT_LINEAR = 0, VECTOR_GRADIENT_RADIAL = 1 };

struct VectorGradientRecord {
    int32_t ratio = 0;     // 0..255
    uint32_t colour = 0;   // bytes red, green, blue, alpha from the lowest
};

struct VectorFillStyle {
    int32_t type = 0;
    uint32_t colour = 0;          // solid
    int32_t kind = 0;             // gradient kind, or bitmap kind (0, 2 repeat; 1, 3 clamp)
    int32_t bakedEntry = -1;      // gradient: texture-page entry of the sprite, -1 none
    Matrix matrix{};              // shape point to fill space, row-vector form
    std::vector<VectorGradientRecord> records;
    int32_t texture = -1;         // gradient texture slot, -1 none
    int32_t bitmapId = 0;
    int32_t bitmapItem = -1;      // item index of the bitmap, -1 when not found
};

struct VectorMesh {
    int32_t fillStyle = -1;  // negative: no fill
    int32_t lineStyle = -1;  // negative: no line
    std::vector<float> fillVertices;          // x, y pairs
    std::vector<uint16_t> fillTriangles;      // index triples
    std::vector<float> lineVertices;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;    // index pairs
    std::vector<float> fillFringeOffsets;     // dx, dy pairs, one per fill vertex
    std::vector<uint16_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
};

struct VectorSubshape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lineColours;
    std::vector<VectorMesh> meshes;
};

struct VectorItem {
    int32_t type = 0;
    int32_t id = 0;
    std::vector<VectorSubshape> subshapes;  // shapes
    int32_t bitmapKind = 0;                 // bitmaps
    int32_t texture = -1;
    int32_t bakedEntry = -1;
    int32_t width = 0, height = 0;          // decoded size
    size_t blobAt[3] = {0, 0, 0};           // blobs inside the block (data version below 8)
    size_t blobSize[3] = {0, 0, 0};
};

struct VectorObject {
    int32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;
    int32_t multiply[4] = {256, 256, 256, 256};  // red, green, blue, alpha
    int32_t add[4] = {0, 0, 0, 0};
    int32_t fringeAdd[4] = {0, 0, 0, 0};         // red always 0
    float left = 0, right = 0, top = 0, bottom = 0;  // pixels
    Matrix matrix{};                                 // twips
};

struct VectorFrame {
    std::vector<VectorObject> objects;
    float left = 0, right = 0, top = 0, bottom = 0;  // pixels
};

struct VectorSpriteData {
    int32_t dataVersion = 4;
    std::vector<uint8_t> jpegTables;
    std::vector<VectorItem> items;
    std::vector<VectorFrame> frames;
    float left = 0, right = 0, top = 0, bottom = 0;  // pixels
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<std::vector<uint8_t>> masks;          // decoded, maskWidth x maskHeight bytes
};

// Why a block was refused: what, and where from the block's start.
struct VectorReadError {
    std::string what;
    size_t at = 0;
};

// Reads a vector block from its tables-length word on. Textures are not made
// here. False with *error when any count, offset or index leaves the block.
bool Vector_ReadBlock(const uint8_t* block, size_t size, VectorSpriteData* out, VectorReadError* error);

// Truncation toward 0 held to the int range (NaN gives 0).
int32_t Vector_Truncate(double v);

// The gradient's colour at t (clamped to 0..255).
uint32_t VectorGradient_Colour(const std::vector<VectorGradientRecord>& records, int32_t t);
// The texels of a gradient's texture: 256 x 1 for linear, 64 x 64 for
// radial; empty for any other kind.
std::vector<uint32_t> VectorGradient_Texels(int32_t kind, const std::vector<VectorGradientRecord>& records,
                                            int32_t* width, int32_t* height);

// Decodes a bitmap item of data version below 8 into 32-bit pixels (bytes
// red, green, blue, alpha); empty when nothing decodes. The blobs are those
// of the item; `tables` the block's shared JPEG tables.
std::vector<uint32_t> VectorBitmap_Decode(int32_t kind, int32_t width, int32_t height, const uint8_t* blob1,
                                          size_t size1, const uint8_t* blob2, size_t size2, const uint8_t* blob3,
                                          size_t size3, const std::vector<uint8_t>& tables, int32_t* outWidth,
                                          int32_t* outHeight);

// Makes the gradient and bitmap textures of loaded data; frees them again.
void VectorData_MakeTextures(VectorSpriteData* data, const uint8_t* block, size_t size);
void VectorData_FreeTextures(VectorSpriteData* data);
