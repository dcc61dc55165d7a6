// The sprite built-ins that make or change images: from files, from surface
// rectangles, the alpha of another sprite and rebuilt collision masks. The
// long argument forms (8 for sprite_add, 9 for sprite_replace, 11 for
// sprite_create_from_surface) take every flag; the short forms derive them.
// Counts that only script_execute can produce give -1 without reading
// arguments that were not passed.
#include "sprite/builtins_sprite_info.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "gfx/bitmap32.h"
#include "gfx/bitmap_tbitmap.h"
#include "gfx/png_writer.h"
#include "gfx/surface.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprite/sprite_table_ops.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Each handler reads its script arguments by position, looks sprites up by index and hands the
// real work to Sprite_Add, Sprite_Replace or a CSprite method. Handlers that return a value store
// -1 first, so an early return already carries the failure answer. Surface pixels come in through
// Grab as a temporary bitmap that is freed when the handler ends. The two save handlers go the
// other way: FrameImage finds a frame, Blit copies it into a byte canvas, and the canvas goes to
// write_png_file. Kind checks come before pixel work, because vector and skeleton sprites are
// refused there.
bool Flag(RValue* args, int i) { return GetArgReal(args, i) > 0; }

// Shared refusal test for the handlers that change or read frame pixels. sprite must not be null,
// so callers run it after their lookup check.
bool IsVectorOrSkeleton(const CSprite* sprite)
{
    return sprite->kind == SPRITE_KIND_VECTOR || sprite->kind == SPRITE_KIND_SKELETON;
}

// The short form's two flags land in the fourth and fifth parameters of Sprite_Add, with false on
// either side. In the long form arguments 2 to 5 fill all four flags in order, which moves the two
// trailing integers from 4 and 5 to 6 and 7.
void F_SpriteAdd(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc == 6) {
        SetReal(result, Sprite_Add(GetArgString(args, 0), GetArgInt32(args, 1), false, Flag(args, 2), Flag(args, 3),
                                   false, GetArgInt32(args, 4), GetArgInt32(args, 5)));
    } else if (argc == 8) {
        SetReal(result, Sprite_Add(GetArgString(args, 0), GetArgInt32(args, 1), Flag(args, 2), Flag(args, 3),
                                   Flag(args, 4), Flag(args, 5), GetArgInt32(args, 6), GetArgInt32(args, 7)));
    }
}

// The answer has three values: -1 for a wrong count or a missing sprite, 0 when Sprite_Replace
// fails and 1 when it succeeds. The short form passes true for the first and last flag, where
// sprite_add passes false, so the two short forms are not interchangeable.
void F_SpriteReplace(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 7 && argc != 9) return;
    const int32_t index = GetArgInt32(args, 0);
    if (Sprite_Lookup(index) == nullptr) return;
    bool done;
    if (argc == 7)
        done = Sprite_Replace(index, GetArgString(args, 1), GetArgInt32(args, 2), true, Flag(args, 3), Flag(args, 4),
                              true, GetArgInt32(args, 5), GetArgInt32(args, 6));
    else
        done = Sprite_Replace(index, GetArgString(args, 1), GetArgInt32(args, 2), Flag(args, 3), Flag(args, 4),
                              Flag(args, 5), Flag(args, 6), GetArgInt32(args, 7), GetArgInt32(args, 8));
    SetReal(result, done ? 1 : 0);
}

// The rectangle (x, y, w, h) of the surface at args[first] as an image; null
// when the surface cannot give one.
std::unique_ptr<TBitmap> Grab(RValue* args, int first)
{
    // Five consecutive arguments are used, so the caller's own arguments resume at first + 5:
    // index 5 for sprite_create_from_surface, index 6 for sprite_add_from_surface. The unique_ptr
    // takes ownership of the returned bitmap.
    return std::unique_ptr<TBitmap>(Surface_GrabBitmap(GetArgInt32(args, first), GetArgInt32(args, first + 1),
                                                       GetArgInt32(args, first + 2), GetArgInt32(args, first + 3),
                                                       GetArgInt32(args, first + 4)));
}

// Allocates a table entry first and fills it from the surface afterwards. The argument count
// decides whether the flags are taken as given or partly derived.
void F_SpriteCreateFromSurface(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 9 && argc != 11) return;
    const int32_t index = Sprite_New();
    // The new index is the result from here on. If the grab fails, the script still gets this
    // index, not -1, and CreateFromImage is not called for it.
    SetReal(result, index);
    std::unique_ptr<TBitmap> image = Grab(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (!image || sprite == nullptr) return;
    if (argc == 11) {
        // image stays owned by this handler and is deleted on return, so CreateFromImage must not
        // keep the pointer.
        sprite->CreateFromImage(image.get(), Flag(args, 5), Flag(args, 6), Flag(args, 7), Flag(args, 8),
                                GetArgInt32(args, 9), GetArgInt32(args, 10), true);
    } else {
        // The short form has two flags. This one also sets the last parameter to its opposite: a
        // value of 1 passes true here and false at the end, while the long form passes true there.
        const bool removeBackground = Flag(args, 5);
        sprite->CreateFromImage(image.get(), true, removeBackground, Flag(args, 6), false, GetArgInt32(args, 7),
                                GetArgInt32(args, 8), !removeBackground);
    }
}

// Appends one frame to an existing sprite. Nothing is written to the result, and a missing sprite
// or a failed grab ends the call without a message.
void F_SpriteAddFromSurface(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_add_from_surface: not supported with vector sprites");
        return;
    }
    // The new frame joins the run-time images, so a sprite that holds none is refused before the
    // surface is read.
    if (sprite->frameImages.empty()) {
        RaiseRuntimeError("sprite_add_from_surface() requires the destination sprite to have been duplicated");
        return;
    }
    std::unique_ptr<TBitmap> image = Grab(args, 1);
    if (!image) return;
    // As in the short form of sprite_create_from_surface, the last parameter is the opposite of
    // this flag.
    const bool removeBackground = Flag(args, 6);
    sprite->AddFrameFromImage(image.get(), removeBackground, Flag(args, 7), !removeBackground);
}

// A missing sprite on either side is ignored silently, whereas a wrong kind raises an error. The
// destination is tested first, so with two vector sprites the message names the sprite to change.
void F_SpriteSetAlphaFromSprite(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    const CSprite* source = Sprite_Lookup(GetArgInt32(args, 1));
    if (sprite == nullptr || source == nullptr) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                          "vector sprite");
        return;
    }
    if (IsVectorOrSkeleton(source)) {
        RaiseRuntimeError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                          "transparency from is a vector sprite");
        return;
    }
    sprite->SetAlphaFromSprite(source);
}

// Rebuilds the mask from script settings. A sprite without frames is skipped before its kind is
// looked at, so it raises no error.
void F_SpriteCollisionMask(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr || sprite->frameCount <= 0) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_collision_mask: not supported for vector sprites");
        return;
    }
    // Set before the rebuild, so SetCollisionMask already sees the sprite as precise.
    sprite->precise = true;
    // The last argument is moved into the top byte, the place of alpha in a 0xAARRGGBB word: 63
    // becomes 0x3F000000. Only its low eight bits survive the shift.
    sprite->SetCollisionMask(Flag(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4),
                             GetArgInt32(args, 5), GetArgInt32(args, 6), GetArgInt32(args, 7),
                             static_cast<uint32_t>(GetArgInt32(args, 8)) << 24);
}

// Copies an image (0xAARRGGBB words) into an RGBA byte canvas of canvasWidth
// pixels a row at column x; whatever falls outside the canvas is left out.
void Blit(std::vector<uint8_t>& canvas, int32_t canvasWidth, int32_t canvasHeight, int32_t x,
          const CBitmap32& image)
{
    const uint32_t* pixels = image.GetPixels();
    // Without pixels the canvas keeps its earlier fill, which differs between the two callers.
    if (pixels == nullptr) return;
    // Only the bottom and right edges are tested, so x must not be negative.
    for (int32_t row = 0; row < image.GetHeight() && row < canvasHeight; ++row) {
        for (int32_t col = 0; col < image.GetWidth() && x + col < canvasWidth; ++col) {
            const uint32_t p = pixels[size_t(row) * size_t(image.GetWidth()) + size_t(col)];
            // Computed in size_t and multiplied by 4 last, as the canvas holds four bytes a pixel.
            // The word 0x80FF0000 is stored as FF 00 00 80; the old bytes are replaced, not
            // blended.
            uint8_t* out = &canvas[(size_t(row) * size_t(canvasWidth) + size_t(x + col)) * 4];
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
            out[3] = uint8_t(p >> 24);
        }
    }
}

// The frame's run-time image, or null (also for a frame out of range).
const CBitmap32* FrameImage(const CSprite* sprite, int32_t frame)
{
    // Both limits are needed, since frameImages can be shorter than frameCount. An entry within
    // range may itself be null, which callers must test too.
    if (frame < 0 || frame >= sprite->frameCount || size_t(frame) >= sprite->frameImages.size()) return nullptr;
    return sprite->frameImages[size_t(frame)].get();
}

// Both write through the save-area resolver of write_png_file: a name that
// would leave the save area is refused there, nothing is written.
void F_SpriteSave(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_save: not supported for vector sprites");
        return;
    }
    const CBitmap32* image = FrameImage(sprite, GetArgInt32(args, 1));
    const std::string name = GetArgString(args, 2);
    // The size test also keeps a zero or negative dimension from reaching the canvas allocation.
    if (image == nullptr || sprite->width <= 0 || sprite->height <= 0) {
        DebugConsole->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    // Starts as transparent black, so an image smaller than the sprite leaves a transparent border
    // at the right and bottom.
    std::vector<uint8_t> canvas(size_t(sprite->width) * size_t(sprite->height) * 4, 0);
    Blit(canvas, sprite->width, sprite->height, 0, *image);
    write_png_file(name, canvas.data(), sprite->width, sprite->height);
}

// Lays all frames side by side in one row, frame n starting at column n * width, and writes a
// single PNG.
void F_SpriteSaveStrip(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    const std::string name = GetArgString(args, 1);
    if (sprite == nullptr || name.empty() || sprite->frameCount <= 0) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_save_strip: not supported for vector sprites");
        return;
    }
    // Widened to 64 bits before multiplying, so the product cannot overflow before the limit below
    // is applied.
    const int64_t width = int64_t(sprite->width) * sprite->frameCount;
    // Keeps the canvas size in bytes within int32_t. The height test must come first, as it guards
    // the division. At height 1024 the limit is 524287 columns, so 2047 frames of width 256 pass
    // and 2048 do not.
    if (sprite->width <= 0 || sprite->height <= 0 || width > INT32_MAX / 4 / sprite->height) return;
    std::vector<uint8_t> canvas(size_t(width) * size_t(sprite->height) * 4, 0);
    for (size_t i = 3; i < canvas.size(); i += 4) canvas[i] = 0xFF;  // opaque black
    for (int32_t frame = 0; frame < sprite->frameCount; ++frame) {
        const CBitmap32* image = FrameImage(sprite, frame);
        // One missing frame abandons the whole strip; the file is written only after the loop, so
        // no partial strip appears.
        if (image == nullptr) {
            DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        Blit(canvas, int32_t(width), sprite->height, frame * sprite->width, *image);
    }
    write_png_file(name, canvas.data(), int32_t(width), sprite->height);
}

}  // namespace

// The counts given here are those of the short forms. The handlers with a long form test argc
// themselves.
void InitSpriteCreateFunctions()
{
    RegisterBuiltinFunction("sprite_collision_mask", F_SpriteCollisionMask, 9, 0);
    RegisterBuiltinFunction("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 0);
    RegisterBuiltinFunction("sprite_add", F_SpriteAdd, 6, 0);
    RegisterBuiltinFunction("sprite_replace", F_SpriteReplace, 7, 0);
    RegisterBuiltinFunction("sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 0);
    RegisterBuiltinFunction("sprite_add_from_surface", F_SpriteAddFromSurface, 8, 0);
    RegisterBuiltinFunction("sprite_save", F_SpriteSave, 3, 0);
    RegisterBuiltinFunction("sprite_save_strip", F_SpriteSaveStrip, 2, 0);
}
