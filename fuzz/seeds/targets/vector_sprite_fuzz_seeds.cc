// Seeds of vector_sprite_fuzz: an options byte before vector blocks made by
// the writer: solid, gradient and bitmap fills with lines and fringes, a clip
// mask, palette and raw bitmaps, masks, and an old head without a version.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"
#include "vector_block_writer.h"

namespace {

using namespace kvtool;

// Describes one drawing, builds it into a block three times and writes each block behind two
// options bytes, six files in all. Shapes makes two bitmaps and a polygon shape, lists them as
// items, and places objects in two frames. WriteVectorSpriteSeeds then changes the same
// description between builds, so the tables set for version 4 are still there for version 5.
VectorBlockSpec Shapes()
{
    VectorFillSpec solid;
    solid.colour = 0xFF2040C0;
    VectorFillSpec gradient;
    gradient.type = 2;
    gradient.kind = 1;
    gradient.stops = {{0, 0xFF0000FF}, {128, 0x80FFFFFF}, {255, 0xFFFF0000}};
    gradient.matrix = {20, 0, -1000, 0, 20, -1000};
    VectorFillSpec bitmapFill;
    bitmapFill.type = 3;
    bitmapFill.kind = 0;
    bitmapFill.bitmapId = 7;
    bitmapFill.matrix = {0.05f, 0, 0, 0, 0.05f, 0};
    VectorItemSpec palette;
    palette.type = 2;
    palette.id = 7;
    palette.bitmapKind = 5;
    palette.width = 3;
    palette.height = 2;
    // Eight index bytes for 3 by 2 pixels: each row of three is padded to four. The indices are 0
    // and 1, matching the two four-byte colours in blobs[2].
    palette.blobs[0] = {0, 1, 1, 0, 1, 0, 0, 0};
    palette.blobs[2] = {255, 0, 0, 255, 0, 255, 0, 128};
    VectorItemSpec raw = palette;
    raw.id = 8;
    raw.bitmapKind = 6;
    raw.blobs[0].assign(3 * 2 * 4, 0x7F);
    // raw began as a copy of palette, so the colours must be dropped here.
    raw.blobs[2].clear();
    VectorItemSpec shape = VectorPolygonShape(3, solid, {0, 0, 400, 0, 400, 400, 0, 400});
    VectorSubshapeSpec& sub = shape.subshapes[0];
    sub.fills.push_back(gradient);
    sub.fills.push_back(bitmapFill);
    sub.lineColours = {0xFF00FF00};
    VectorMeshSpec& mesh = sub.meshes[0];
    mesh.lineStyle = 0;
    mesh.lineVertices = {0, 0, 400, 0, 400, 20};
    mesh.lineTriangles = {0, 1, 2};
    mesh.fillFringeEdges = {0, 1, 1, 2};
    mesh.fillFringeOffsets = {0, -1, 0, -1, 1, 0, 1, 0};
    mesh.lineFringeEdges = {0, 1};
    mesh.lineFringeOffsets = {0, -1, 0, -1, 0, 1};
    // The copy is taken before the list grows: push_back may move the meshes, after which the
    // reference mesh must not be used.
    VectorMeshSpec second = mesh;
    second.fillStyle = 1;
    sub.meshes.push_back(second);
    second.fillStyle = 2;
    sub.meshes.push_back(second);
    VectorBlockSpec b;
    b.items = {palette, raw, shape};
    b.frames.resize(2);
    VectorObjectSpec mask;
    mask.item = 2;
    mask.depth = 1;
    mask.clipDepth = 3;
    VectorObjectSpec shown = mask;
    // Copied from mask, so clipDepth goes back to 0 to make this an ordinary object. Its depth 2
    // lies within the mask's range of 1 to 3, while after, at depth 5, lies beyond it.
    shown.clipDepth = 0;
    shown.depth = 2;
    shown.multiply[0] = 128;
    shown.add[2] = 40;
    VectorObjectSpec after = shown;
    after.depth = 5;
    after.matrix = {0.5f, 0.2f, 100, -0.2f, 0.5f, 50};
    b.frames[0].objects = {mask, shown, after};
    b.frames[1].objects = {after};
    b.bounds[1] = b.bounds[3] = 400;
    b.maskWidth = 20;
    b.maskHeight = 20;
    std::vector<uint8_t> m(400, 0);
    // Sets rows 2 to 14 of the 20 by 20 mask, as 40 / 20 = 2 and 300 / 20 = 15. The 400 bytes must
    // keep matching maskWidth * maskHeight.
    for (size_t i = 40; i < 300; ++i) m[i] = 1;
    b.masks = {m, m};
    return b;
}

bool WriteVectorSpriteSeeds(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    VectorBlockSpec shapes = Shapes();
    seeds.emplace_back("shapes", BuildVectorBlock(shapes));
    shapes.dataVersion = 4;
    shapes.jpegTables.assign(16, 0);
    seeds.emplace_back("version4", BuildVectorBlock(shapes));
    shapes.dataVersion = 5;
    seeds.emplace_back("version5", BuildVectorBlock(shapes));
    for (const auto& [name, block] : seeds) {
        for (uint8_t options : {uint8_t(0x00), uint8_t(0x13)}) {
            std::vector<uint8_t> input{options};
            input.insert(input.end(), block.begin(), block.end());
            if (!WriteSeedFile(folder / (std::to_string(options) + "_" + name), input.data(), input.size()))
                return false;
        }
    }
    return true;
}

const SeedWriterRegistration kRegistration("vector_sprite_fuzz", WriteVectorSpriteSeeds);

}  // namespace
