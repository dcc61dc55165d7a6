// A skeleton sprite of the manifest's "sprites" section: the skeleton JSON
// text, its atlas text and the atlas page images (PNG files, in the atlas's
// page order) become the sprite's skeleton block (texts scrambled as the
// loader expects, pages stored as their PNG bytes).
#include <cmath>
#include <fstream>
#include <iterator>

#include <json-c/json.h>

#include "pack_context.h"
#include "skeleton_block_writer.h"
#include "texture_packer.h"

namespace kvtool {

namespace {

bool ReadWhole(PackContext& ctx, PackFields& f, const char* key, const std::string& file, std::string* out)
{
    std::ifstream in(ctx.folder + "/" + file, std::ios::binary);
    if (!in) return f.Fail(key, "cannot read " + file);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return f.Fail(key, "cannot read " + file);
    if (out->empty()) return f.Fail(key, file + " is empty");
    return true;
}

// The sprite's size from the skeleton's own "skeleton" width and height
// (0 when the text gives none; the loader judges the text itself).
void SizeFromSkeleton(const std::string& json, SpriteSpec* s)
{
    s->width = s->height = 0;
    json_object* root = json_tokener_parse(json.c_str());
    json_object* skeleton = nullptr;
    if (root && json_object_object_get_ex(root, "skeleton", &skeleton)) {
        json_object* v = nullptr;
        if (json_object_object_get_ex(skeleton, "width", &v)) s->width = int32_t(std::lround(json_object_get_double(v)));
        if (json_object_object_get_ex(skeleton, "height", &v))
            s->height = int32_t(std::lround(json_object_get_double(v)));
    }
    json_object_put(root);
    if (s->width < 0 || s->width > 65536) s->width = 0;
    if (s->height < 0 || s->height > 65536) s->height = 0;
}

}  // namespace

bool PackSkeletonBlock(PackContext& ctx, PackFields& f, const std::string& skeletonFile, SpriteSpec* s)
{
    std::string atlasFile;
    f.Text("atlas", &atlasFile, false);
    json_object* pageList = f.Array("pages");
    if (ctx.error.Failed()) return false;
    if (atlasFile.empty()) return f.Fail("atlas", "missing (a skeleton sprite needs its atlas text)");
    if (!pageList || json_object_array_length(pageList) == 0)
        return f.Fail("pages", "missing (a skeleton sprite needs its atlas page images)");
    std::string json, atlas;
    if (!ReadWhole(ctx, f, "skeleton", skeletonFile, &json) || !ReadWhole(ctx, f, "atlas", atlasFile, &atlas))
        return false;
    std::vector<SkeletonPageSpec> pages;
    for (size_t i = 0; i < json_object_array_length(pageList); ++i) {
        json_object* item = json_object_array_get_idx(pageList, i);
        if (!json_object_is_type(item, json_type_string))
            return f.Fail("pages", "item " + std::to_string(i) + " is not a file name");
        const std::string file = json_object_get_string(item);
        std::string bytes;
        FrameImage image;
        if (!ReadWhole(ctx, f, "pages", file, &bytes)) return false;
        if (!DecodePngImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), &image))
            return f.Fail("pages", file + " is not a PNG image");
        SkeletonPageSpec page;
        page.width = image.width;
        page.height = image.height;
        page.image.assign(bytes.begin(), bytes.end());
        pages.push_back(std::move(page));
    }
    SizeFromSkeleton(json, s);
    SetSkeletonBlock(*s, json, atlas, pages, 2);
    return true;
}

}  // namespace kvtool
