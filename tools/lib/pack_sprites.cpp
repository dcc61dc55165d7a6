// The manifest's "sprites" section: each sprite is a PNG strip beside the
// manifest, cut into equal frames from left to right. The frames of every
// sprite go on shared texture pages; precise sprites get one stored mask per
// frame (a pixel is solid when its alpha is not 0).
#include <algorithm>
#include <fstream>
#include <iterator>

#include "pack_context.h"
#include "sprites_chunk_writer.h"
#include "texture_packer.h"

namespace kvtool {

// Reads the whole file, named relative to ctx.folder, into memory before it decodes it. A missing
// file, a read error and bytes that do not decode are each reported on the "file" member of f, so
// the caller only has to pass the false on. It stands outside the unnamed namespace, so other
// sources can link to it.
bool ReadPngImage(PackContext& ctx, PackFields& f, const std::string& file, FrameImage* out)
{
    std::ifstream in(ctx.folder + "/" + file, std::ios::binary);
    if (!in) return f.Fail("file", "cannot read " + file);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return f.Fail("file", "cannot read " + file);
    if (!DecodePngImage(bytes, out)) return f.Fail("file", file + " is not a PNG image");
    return true;
}

namespace {

// Limits the width and height of a single frame, not of the strip: 8 frames of 1000 pixels make a
// strip 8000 wide, which passes because only the 1000 is compared.
constexpr int32_t kLargestFrame = 4096;

// A word from a list of names, or its number: the JSON value v at path.
bool ChoiceValue(PackError& error, json_object* v, const std::string& path, const std::vector<const char*>& names,
                 uint32_t* out)
{
    if (json_object_is_type(v, json_type_int)) {
        const int64_t n = json_object_get_int64(v);
        // The test runs on the 64-bit value, before the cast. Otherwise 4294967296 would wrap to 0
        // and pass as the first name. With three names, 0 to 2 are accepted.
        if (n < 0 || n >= int64_t(names.size()))
            return error.Set(path + ": out of range 0 to " + std::to_string(names.size() - 1));
        *out = uint32_t(n);
        return true;
    }
    const std::string text = json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "";
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
            *out = uint32_t(i);
            return true;
        }
    }
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
    return error.Set(path + ": expected " + list + " or a number");
}

// The same for the member `key` of f, when present.
bool NamedChoice(PackContext& ctx, PackFields& f, const char* key, const std::vector<const char*>& names,
                 uint32_t* out)
{
    // A member that is not there counts as success and leaves *out alone, so the default already
    // stored in the spec stays.
    json_object* v = f.Raw(key);
    return !v || ChoiceValue(ctx.error, v, f.PathOf(key), names, out);
}

// Needs s->bboxMode to be final, so it has to run after that choice is read. A box is required
// with mode 2 and refused with the others; for a strip, modes 0 and 1 get their box from the
// frames at the end of PackSprite.
bool ReadBox(PackContext& ctx, PackFields& f, SpriteSpec* s)
{
    json_object* box = f.Raw("bbox");
    if (!box) {
        if (s->bboxMode == 2) return f.Fail("bbox", "missing (bboxMode manual needs left, top, right and bottom)");
        return true;
    }
    if (s->bboxMode != 2) return f.Fail("bbox", "only goes with bboxMode manual");
    PackFields b(box, f.PathOf("bbox"), &ctx.error);
    // All four sides are asked for up front, so that a forgotten one is an error and not silently
    // the spec's default.
    for (const char* key : {"left", "top", "right", "bottom"})
        if (!b.Has(key)) return b.Fail(key, "missing");
    b.Int("left", &s->bboxLeft);
    b.Int("top", &s->bboxTop);
    b.Int("right", &s->bboxRight);
    b.Int("bottom", &s->bboxBottom);
    return b.Done();
}

// The automatic box: every visible pixel of every frame; a sprite with none
// gets the box 0, 0, 0, 0.
void AutomaticBox(const std::vector<FrameImage>& frames, SpriteSpec* s)
{
    // The box starts inside out, so the first visible frame replaces all four sides through min
    // and max. A right side still at -1 afterwards means that no frame had a visible pixel.
    int32_t left = s->width, top = s->height, right = -1, bottom = -1;
    for (const FrameImage& f : frames) {
        const FrameCrop c = CropFrame(f);
        bool visible = false;
        // Alpha sits in the top 8 bits of a pixel. A fully transparent frame is skipped so that
        // its crop cannot widen the box.
        for (uint32_t p : f.pixels) visible = visible || (p >> 24) != 0;
        if (!visible) continue;
        left = std::min(left, c.x);
        top = std::min(top, c.y);
        // The right and bottom sides are inclusive: a crop at x 3 with width 5 covers pixels 3 to
        // 7, which gives 7.
        right = std::max(right, c.x + c.width - 1);
        bottom = std::max(bottom, c.y + c.height - 1);
    }
    if (right < 0) left = top = right = bottom = 0;
    s->bboxLeft = left;
    s->bboxTop = top;
    s->bboxRight = right;
    s->bboxBottom = bottom;
}

// The nine-slice settings: four insets in pixels, the enabled flag and the
// five tile modes (left, top, right, bottom, centre), by name or number.
bool ReadNineSlice(PackContext& ctx, PackFields& f, SpriteSpec* s)
{
    json_object* json = f.Raw("nineSlice");
    if (!json) return true;
    PackFields n(json, f.PathOf("nineSlice"), &ctx.error);
    SpriteNineSliceSpec& spec = s->nineSlice;
    n.Int("left", &spec.left);
    n.Int("top", &spec.top);
    n.Int("right", &spec.right);
    n.Int("bottom", &spec.bottom);
    n.Bool("enabled", &spec.enabled);
    if (json_object* modes = n.Array("tileModes")) {
        if (json_object_array_length(modes) != 5)
            return n.Fail("tileModes", "expected five modes: left, top, right, bottom and centre");
        for (size_t i = 0; i < 5; ++i) {
            uint32_t mode = 0;
            // The path names the list position, so a bad third mode is reported at "tileModes[2]"
            // under the nine-slice path.
            if (!ChoiceValue(ctx.error, json_object_array_get_idx(modes, i),
                             n.PathOf("tileModes") + "[" + std::to_string(i) + "]",
                             {"stretch", "repeat", "mirror", "blankRepeat", "hide"}, &mode))
                return false;
            spec.tileModes[i] = int32_t(mode);
        }
    }
    // Set because the section is present, even when "enabled" is false. PackSprites relies on it
    // to refuse the section for major versions below 2.
    s->hasNineSlice = true;
    return !ctx.error.Failed() && n.Done();
}

// A vector sprite carries its block as written (no pre-rendered frames); the
// kind needs the extended record.
bool ReadVectorBlock(PackContext& ctx, PackFields& f, const std::string& file, SpriteSpec* s)
{
    std::ifstream in(ctx.folder + "/" + file, std::ios::binary);
    if (!in) return f.Fail("vector", "cannot read " + file);
    // The bytes are taken over unparsed; an empty file is the only content that is refused.
    s->vectorBlock.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return f.Fail("vector", "cannot read " + file);
    if (s->vectorBlock.empty()) return f.Fail("vector", file + " is empty");
    s->kind = 1;
    s->vectorVersion = 7;
    // PackSprites computes this flag again for every sprite, and it comes out true there because
    // kind is not 0.
    s->extended = true;
    return true;
}

// Reads the shared members first, then takes one of three ways: skeleton, vector block or PNG
// strip. Only the strip appends to *frames, so the other two leave the sprite with an empty range
// of frames, and no mask or automatic box is computed for them here.
bool PackSprite(PackContext& ctx, json_object* json, const std::string& path, SpriteSpec* s,
                std::vector<FrameImage>* frames)
{
    PackFields f(json, path, &ctx.error);
    std::string file, vector, skeleton;
    int32_t frameCount = 1;
    f.Text("name", &s->name, false);
    f.Text("file", &file, false);
    f.Text("vector", &vector, false);
    f.Text("skeleton", &skeleton, false);
    // Runs before the members below are read, so those are written over whatever it leaves in s;
    // speed and speedType are reset in any case.
    if (!skeleton.empty() && !PackSkeletonBlock(ctx, f, skeleton, s)) return false;
    f.Int("frames", &frameCount);
    f.Int("xOrigin", &s->xOrigin);
    f.Int("yOrigin", &s->yOrigin);
    f.Bool("transparent", &s->transparent);
    f.Bool("smooth", &s->smooth);
    f.Bool("preload", &s->preload);
    // Defaults for a manifest that gives neither member; type 1 is "frames" in the list of names
    // below.
    s->speed = 1.0f;
    s->speedType = 1;
    f.Float("speed", &s->speed);
    if (json_object* sequence = f.Raw("sequence")) {
        s->hasSequence = true;
        s->sequence.resize(1);
        if (!PackSequenceSpec(ctx, sequence, f.PathOf("sequence"), &s->sequence[0])) return false;
    }
    // The order matters: errors from the reads above stop the chain first, ReadBox follows the
    // bboxMode it depends on, and Done comes after every member has been asked for.
    if (ctx.error.Failed() || !NamedChoice(ctx, f, "speedType", {"fps", "frames"}, &s->speedType) ||
        !NamedChoice(ctx, f, "bboxMode", {"automatic", "full", "manual"}, &s->bboxMode) ||
        !NamedChoice(ctx, f, "collision", {"box", "precise", "rotated"}, &s->collisionKind) || !ReadBox(ctx, f, s) ||
        !ReadNineSlice(ctx, f, s) || !f.Done())
        return false;
    if (!skeleton.empty()) {
        if (!file.empty() || !vector.empty())
            return f.Fail("skeleton", "a sprite has a file, a vector block or a skeleton, only one");
        return true;
    }
    if (!vector.empty()) {
        if (!file.empty()) return f.Fail("vector", "a sprite has a file or a vector block, not both");
        return ReadVectorBlock(ctx, f, vector, s);
    }
    if (file.empty()) return f.Fail("file", "missing");
    // Must come before the remainder below, which would divide by zero for a count of 0.
    if (frameCount < 1) return f.Fail("frames", "must be at least 1");
    FrameImage strip;
    if (!ReadPngImage(ctx, f, file, &strip)) return false;
    // A strip 96 pixels wide with 3 frames gives frames of 32; one 100 wide leaves a remainder of
    // 1 and is refused, because the last frame could not be cut evenly.
    if (strip.width % frameCount != 0)
        return f.Fail("frames", "the strip's width " + std::to_string(strip.width) + " is not a multiple of " +
                                    std::to_string(frameCount) + " frames");
    s->width = strip.width / frameCount;
    s->height = strip.height;
    if (s->width > kLargestFrame || s->height > kLargestFrame)
        return f.Fail("file", "frames larger than " + std::to_string(kLargestFrame) + " pixels are not packed");
    for (int32_t k = 0; k < frameCount; ++k) {
        FrameImage frame;
        frame.width = s->width;
        frame.height = s->height;
        // Copies row by row, with frame k starting k * width pixels into each strip row. For a 96
        // wide strip of 32 wide frames, pixel (5, 1) of frame 2 comes from index 1 * 96 + 2 * 32 +
        // 5 = 165.
        for (int32_t y = 0; y < s->height; ++y)
            for (int32_t x = 0; x < s->width; ++x)
                frame.pixels.push_back(strip.pixels[size_t(y) * size_t(strip.width) + size_t(k * s->width + x)]);
        // Kind 1 is "precise". The mask holds one byte per pixel, 0 or 1, over the full uncropped
        // frame and in the same row order.
        if (s->collisionKind == 1) {
            std::vector<uint8_t> mask;
            for (uint32_t p : frame.pixels) mask.push_back((p >> 24) != 0);
            s->masks.push_back(std::move(mask));
        }
        frames->push_back(std::move(frame));
    }
    // The full box is inclusive too: a frame 32 wide ends at 31. Mode 2 matches neither branch and
    // keeps what ReadBox stored.
    if (s->bboxMode == 1) {
        s->bboxLeft = s->bboxTop = 0;
        s->bboxRight = s->width - 1;
        s->bboxBottom = s->height - 1;
    } else if (s->bboxMode == 0) {
        // *frames also holds the frames of earlier sprites, so only the last frameCount, those
        // just added, may count towards this box.
        AutomaticBox(std::vector<FrameImage>(frames->end() - frameCount, frames->end()), s);
    }
    return true;
}

}  // namespace

// Works in two passes because the texture pages are shared: the frames of all sprites are gathered
// first and packed together, then the resulting entries are dealt back to their sprites.
bool PackSprites(PackContext& ctx, json_object* list)
{
    std::vector<SpriteSpec> sprites(json_object_array_length(list));
    std::vector<FrameImage> frames;
    std::vector<size_t> firstFrame;
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Noted before the sprite adds its frames. Sprites with 3, 0 and 2 frames give 0, 3, 3,
        // and so the ranges 0 to 3, 3 to 3 (empty) and 3 to 5.
        firstFrame.push_back(frames.size());
        if (!PackSprite(ctx, json_object_array_get_idx(list, i), IndexPath("sprites", i), &sprites[i], &frames))
            return false;
    }
    std::vector<int32_t> entries;
    // The ranges below index entries by frame position, so this needs one entry per frame, in the
    // order of frames.
    if (!PackFramesOnPages(*ctx.writer, frames, &entries)) return ctx.error.Set("sprites: frames do not fit a page");
    // The header's version has to be set before the sprites are packed, since it decides the
    // layout and which sections are allowed.
    const bool v2 = ctx.writer->header.majorVersion >= 2;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const size_t end = i + 1 < sprites.size() ? firstFrame[i + 1] : frames.size();
        sprites[i].frames.assign(entries.begin() + ptrdiff_t(firstFrame[i]), entries.begin() + ptrdiff_t(end));
        // Speed and speed type only have a place in the extended layout.
        sprites[i].extended = v2 || sprites[i].kind != 0;
        if (sprites[i].hasSequence && !v2)
            return ctx.error.Set(IndexPath("sprites", i) + ".sequence: needs header major version 2");
        if (sprites[i].hasNineSlice && !v2)
            return ctx.error.Set(IndexPath("sprites", i) + ".nineSlice: needs header major version 2");
    }
    SetSpritesChunk(*ctx.writer, std::move(sprites));
    return true;
}

}  // namespace kvtool
