// The manifest's "backgrounds" section: each background is a PNG image beside
// the manifest, placed on texture pages by the sprites' page packer. Given a
// tile size it is also a tileset (version-2 games only): cells of tile size
// plus the borders on every side, laid in rows of `columns`, and a tile-id
// table saying which cell each tile shows at each animation frame.
#include <string>
#include <vector>

#include "backgrounds_chunk_writer.h"
#include "pack_context.h"
#include "texture_packer.h"

namespace kvtool {

namespace {

// The tileset fields of f, checked against the image.
bool ReadTileset(PackContext& ctx, PackFields& f, const FrameImage& image, bool v2, BackgroundSpec* b)
{
    // Without a tile size this is a plain background, and a stray tileset key is an error instead
    // of being ignored.
    if (!f.Has("tileWidth") && !f.Has("tileHeight")) {
        for (const char* key : {"borderX", "borderY", "columns", "tileCount", "framesPerTile", "frameTime", "tileIds"})
            if (f.Has(key)) return f.Fail(key, "only goes with tileWidth and tileHeight (a tileset)");
        return true;
    }
    if (!v2) return f.Fail(f.Has("tileWidth") ? "tileWidth" : "tileHeight", "tilesets need a version-2 game");
    for (const char* key : {"tileWidth", "tileHeight"})
        if (!f.Has(key)) return f.Fail(key, "missing (a tileset needs tileWidth and tileHeight)");
    // Columns and tile count default to what the image holds (-1 until known).
    b->framesPerTile = 1;
    b->columns = -1;
    b->tileCount = -1;
    f.Int("tileWidth", &b->tileWidth);
    f.Int("tileHeight", &b->tileHeight);
    f.Int("borderX", &b->borderX);
    f.Int("borderY", &b->borderY);
    f.Int("columns", &b->columns);
    f.Int("tileCount", &b->tileCount);
    f.Int("framesPerTile", &b->framesPerTile);
    f.Int("frameTime", &b->frameTime);
    json_object* ids = f.Array("tileIds");
    // The reads above are not checked one by one; a failure shows in ctx.error and has to be ruled
    // out before the values are judged.
    if (ctx.error.Failed()) return false;
    if (b->tileWidth < 1) return f.Fail("tileWidth", "must be at least 1");
    if (b->tileHeight < 1) return f.Fail("tileHeight", "must be at least 1");
    if (b->borderX < 0) return f.Fail("borderX", "must be at least 0");
    if (b->borderY < 0) return f.Fail("borderY", "must be at least 0");
    if (b->framesPerTile < 1) return f.Fail("framesPerTile", "must be at least 1");
    if (b->frameTime < 0) return f.Fail("frameTime", "must be at least 0");
    // Widened before the arithmetic, since large manifest values would overflow 32 bits. A
    // 32-pixel tile with a border of 2 gives a cell of 36.
    const int64_t cellWidth = int64_t(b->tileWidth) + 2 * int64_t(b->borderX);
    const int64_t cellHeight = int64_t(b->tileHeight) + 2 * int64_t(b->borderY);
    // Only whole cells count: an image 128 pixels wide holds 3 cells of 36, and the last 20 pixels
    // go unused.
    const int64_t fit = image.width / cellWidth;
    const int64_t rows = image.height / cellHeight;
    if (fit < 1 || rows < 1)
        return f.Fail("tileWidth", "a cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                                       " does not fit the " + std::to_string(image.width) + " x " +
                                       std::to_string(image.height) + " image");
    // Has() is asked as well, so a -1 written in the manifest is refused by the range check
    // instead of taking the default.
    if (b->columns == -1 && !f.Has("columns")) b->columns = int32_t(fit);
    if (b->columns < 1 || b->columns > fit)
        return f.Fail("columns", "must be 1 to " + std::to_string(fit) + " (cells across the image)");
    // Counted with the chosen columns, not with fit: 2 columns and 3 rows give 6 cells even where
    // 3 would fit across.
    const int64_t cells = int64_t(b->columns) * rows;
    if (b->tileCount == -1 && !f.Has("tileCount")) b->tileCount = int32_t(cells);
    if (b->tileCount < 1 || b->tileCount > cells)
        return f.Fail("tileCount", "must be 1 to " + std::to_string(cells) + " (cells in the image)");

    // The table holds framesPerTile ids for tile 0, then as many for tile 1, and so on. 2 tiles of
    // 3 frames without tileIds give 0 0 0 1 1 1.
    const size_t words = size_t(b->tileCount) * size_t(b->framesPerTile);
    if (!ids) {
        // Every tile shows its own cell in every frame.
        for (int32_t t = 0; t < b->tileCount; ++t)
            for (int32_t k = 0; k < b->framesPerTile; ++k) b->tileIds.push_back(uint32_t(t));
        return true;
    }
    if (json_object_array_length(ids) != words)
        return f.Fail("tileIds", "needs " + std::to_string(words) + " ids (tileCount " +
                                     std::to_string(b->tileCount) + " x framesPerTile " +
                                     std::to_string(b->framesPerTile) + "), frames of tile 0 first");
    for (size_t i = 0; i < words; ++i) {
        json_object* v = json_object_array_get_idx(ids, i);
        const std::string at = "tileIds[" + std::to_string(i) + "]";
        if (!json_object_is_type(v, json_type_int)) return f.Fail(at.c_str(), "expected an integer");
        const int64_t id = json_object_get_int64(v);
        // The limit is the cell count, not tileCount, so a frame may show a cell past the last
        // tile. The check also keeps negative ids out of the unsigned cast.
        if (id < 0 || id >= cells)
            return f.Fail(at.c_str(), std::to_string(id) + " is not a cell of the image (0 to " +
                                          std::to_string(cells - 1) + ")");
        b->tileIds.push_back(uint32_t(id));
    }
    return true;
}

// Fills one background and its image from a manifest entry. b->page stays open, as it is known
// only after packing.
bool PackBackground(PackContext& ctx, json_object* json, const std::string& path, BackgroundSpec* b,
                    FrameImage* image)
{
    PackFields f(json, path, &ctx.error);
    std::string file;
    f.Text("name", &b->name, false);
    f.Text("file", &file, false);
    f.Bool("transparent", &b->transparent);
    f.Bool("smooth", &b->smooth);
    f.Bool("preload", &b->preload);
    if (ctx.error.Failed()) return false;
    if (file.empty()) return f.Fail("file", "missing");
    // The image is loaded before the tileset fields are read, because columns and tile count are
    // checked against its size.
    if (!ReadPngImage(ctx, f, file, image)) return false;
    // The header's majorVersion must be set before backgrounds are read: it fixes the record
    // version and whether tilesets are allowed.
    const bool v2 = ctx.writer->header.majorVersion >= 2;
    b->recordVersion = v2 ? 2 : 1;
    return ReadTileset(ctx, f, *image, v2, b) && f.Done();
}

}  // namespace

// Works in two phases: the entries are all read first, then their images are packed together. A
// failure in either returns before the chunk is set.
bool PackBackgrounds(PackContext& ctx, json_object* list)
{
    std::vector<BackgroundSpec> backgrounds(json_object_array_length(list));
    // Runs parallel to backgrounds: index i means the same background here and in entries.
    std::vector<FrameImage> images(backgrounds.size());
    for (size_t i = 0; i < backgrounds.size(); ++i)
        if (!PackBackground(ctx, json_object_array_get_idx(list, i), IndexPath("backgrounds", i), &backgrounds[i],
                            &images[i]))
            return false;
    std::vector<int32_t> entries;
    if (!PackFramesOnPages(*ctx.writer, images, &entries))
        return ctx.error.Set("backgrounds: an image does not fit a page");
    // Pages must be filled in before the move below gives the vector away.
    for (size_t i = 0; i < backgrounds.size(); ++i) backgrounds[i].page = entries[i];
    SetBackgroundsChunk(*ctx.writer, std::move(backgrounds));
    return true;
}

}  // namespace kvtool
