// The sprite and text drawing built-ins and the text state queries. Sprite
// handlers resolve the sprite and the frame, fill in what the short forms
// leave out and refuse the kinds a form cannot draw; text handlers turn the
// value into its text and hand a private copy to the text operations, which
// may rewrite it.
#include <cmath>
#include <iterator>

#include "core/text_buffer.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_state.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_table.h"
#include "sprite/text_layout.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

// Scripts reach these handlers through kSpriteTextRows, which ties a script name to a handler and
// an argument count and is handed out by SpriteTextFunctionRows. A sprite handler settles the
// sprite and frame, reads its remaining arguments and ends in a Sprite_ call; a text handler puts
// the text in a holder that frees it on return, then ends in a Text_ call. The short part,
// stretched and tiled forms use white and the current draw alpha where their longer forms take a
// colour and an alpha. State shared with other code is the instance being drawn, the current room,
// the draw alpha, and the text font and alignment.
constexpr const char* kNoSprite = "Trying to draw non-existing sprite.";
constexpr uint32_t kTextWhite = 0xFFFFFF;

// The frame (argument 1; a negative one is the caller's floored image index)
// and the sprite (argument 0); null after raising when there is no sprite.
CSprite* GetSpriteFrameArgs(CInstance* self, RValue* args, int32_t* frame)
{
    *frame = GetArgInt32(args, 1);
    // Floor and a plain cast differ below zero: an image index of 2.9 gives frame 2 either way,
    // but -0.5 gives -1 here where a cast would give 0. The result can therefore still be negative
    // when it reaches the sprite code. Without an instance the frame is 0.
    if (*frame < 0) *frame = self != nullptr ? int32_t(std::floor(self->Instance_GetImageIndex())) : 0;
    const int32_t index = GetArgInt32(args, 0);
    // The frame has already been written by now, so a caller must test the returned pointer, not
    // the frame, to learn whether the call failed.
    if (!Sprite_IsValid(index)) {
        RaiseRuntimeError("%s", kNoSprite);
        return nullptr;
    }
    return Sprite_Lookup(index);
}

// Raises the form's text for vector and skeleton sprites.
bool KindSupported(const CSprite& sprite, const char* form)
{
    // Raising returns control to this function, so the false result is what stops the handler from
    // drawing. Callers put this test after their null test because it takes a reference.
    if (sprite.kind == SPRITE_KIND_VECTOR) {
        RaiseRuntimeError("%s: not supported for vector sprites", form);
        return false;
    }
    if (sprite.kind == SPRITE_KIND_SKELETON) {
        RaiseRuntimeError("%s: not supported for skeleton based sprites", form);
        return false;
    }
    return true;
}

// A colour argument and the alpha after it, read from the last to the first.
struct ColourAlpha {
    uint32_t colour;
    float alpha;
};
// Takes the index of the colour; the alpha must sit directly after it. With colourAt 7, as in
// draw_sprite_ext, argument 8 is read first and then argument 7.
ColourAlpha ReadColourAlpha(RValue* args, int colourAt)
{
    // The alpha gets its own statement because a braced initialiser evaluates left to right, so
    // reading both inside the return would take the colour first.
    const float alpha = GetArgFloat(args, colourAt + 1);
    return {uint32_t(GetArgInt32(args, colourAt)), alpha};
}

// The instance being drawn while draw_self draws; the reference the room
// draw set for the running draw event comes back afterwards, so draws later
// in the same event still see their instance.
class DrawingInstance {
public:
    // The initialiser saves the old reference before the body overwrites it; assigning previous_
    // in the body after the switch would save the new instance instead.
    explicit DrawingInstance(CInstance* instance) : previous_(CurrentDrawingInstance)
    {
        CurrentDrawingInstance = instance;
    }
    // Runs on both ways out of draw_self's drawing part, the early skeleton return included.
    ~DrawingInstance() { CurrentDrawingInstance = previous_; }
    // Not copyable, since a second holder would write the saved reference back a second time, at a
    // moment of its own.
    DrawingInstance(const DrawingInstance&) = delete;
    DrawingInstance& operator=(const DrawingInstance&) = delete;

private:
    CInstance* previous_;
};

// Takes everything from the instance and reads no arguments. A call without an instance and an
// instance whose sprite index finds no sprite raise the same error.
void F_DrawSelf(RValue&, CInstance* self, CInstance*, int32_t, RValue*)
{
    CSprite* sprite = self != nullptr ? Sprite_Lookup(self->i_spriteindex) : nullptr;
    if (sprite == nullptr) {
        RaiseRuntimeError("%s", kNoSprite);
        return;
    }
    // Declared after the error return, so a failed call leaves the current reference alone, and
    // before both drawing branches, so each of them runs with it set.
    DrawingInstance drawing(self);
    // A skeleton sprite poses the instance's skeleton, as the default draw does.
    if (sprite->kind == SPRITE_KIND_SKELETON) {
        Sprite_DrawInstance(*sprite, self);
        return;
    }
    // The image index goes in as it is, without the floor that GetSpriteFrameArgs applies to a
    // negative frame argument.
    Sprite_DrawExt(*sprite, self->Instance_GetImageIndex(), self->i_x, self->i_y, self->i_imagescalex,
                   self->i_imagescaley, self->i_imageangle, self->i_imageblend, self->i_imagealpha);
}

// Position is arguments 2 and 3. No colour or alpha is passed on, so what applies there is up to
// Sprite_Draw.
void F_DrawSprite(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr) return;
    const auto f = Graphic_ReadFloats<2>(args, 2);
    Sprite_Draw(*sprite, frame, f[0], f[1]);
}

// Arguments 2 to 6 are x, y, the two scales and the angle, in the order draw_self passes its
// instance fields; 7 and 8 are colour and alpha.
void F_DrawSpriteExt(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr) return;
    const ColourAlpha ca = ReadColourAlpha(args, 7);
    const auto f = Graphic_ReadFloats<5>(args, 2);
    Sprite_DrawExt(*sprite, frame, f[0], f[1], f[2], f[3], f[4], ca.colour, ca.alpha);
}

// Sixteen arguments: nine floats at 2 to 10, four corner colours at 11 to 14 and the alpha at 15.
// They are fetched alpha first, then colours, then floats.
void F_DrawSpriteGeneral(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr || !KindSupported(*sprite, "draw_sprite_general")) return;
    const float alpha = GetArgFloat(args, 15);
    uint32_t colours[4];
    // Counts down so that argument 14 is read before 11, while the array keeps argument order:
    // colours[0] is argument 11.
    for (int i = 3; i >= 0; --i) colours[i] = uint32_t(GetArgInt32(args, 11 + i));
    const auto f = Graphic_ReadFloats<9>(args, 2);
    Sprite_DrawGeneral(*sprite, frame, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], colours, alpha);
}

// The 1.0f pair fills the places where draw_sprite_part_ext passes its arguments 8 and 9, so the
// part is drawn unscaled.
void F_DrawSpritePart(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr || !KindSupported(*sprite, "draw_sprite_part")) return;
    const auto f = Graphic_ReadFloats<6>(args, 2);
    Sprite_DrawPart(*sprite, frame, f[0], f[1], f[2], f[3], f[4], f[5], 1.0f, 1.0f, kTextWhite, Draw_GetAlpha());
}

// Eight floats at 2 to 9, then colour at 10 and alpha at 11. The first six mean the same as in
// draw_sprite_part.
void F_DrawSpritePartExt(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr || !KindSupported(*sprite, "draw_sprite_part_ext")) return;
    const ColourAlpha ca = ReadColourAlpha(args, 10);
    const auto f = Graphic_ReadFloats<8>(args, 2);
    Sprite_DrawPart(*sprite, frame, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], ca.colour, ca.alpha);
}

// Not the frame rule: the sprite first, and the frame passed on as given.
void F_DrawSpritePos(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    if (!Sprite_IsValid(index)) {
        RaiseRuntimeError("%s", kNoSprite);
        return;
    }
    CSprite* sprite = Sprite_Lookup(index);
    // The lookup is tested even though the index passed Sprite_IsValid; a null here ends the call
    // without raising.
    if (sprite == nullptr || !KindSupported(*sprite, "draw_sprite_pos")) return;
    const float alpha = GetArgFloat(args, 10);
    // Eight floats from arguments 2 to 9 are handed over as one array. It is a local, so the
    // pointer is good for the duration of the call below.
    const auto points = Graphic_ReadFloats<8>(args, 2);
    // A negative frame is not replaced by the instance's image index here; the handler leaves its
    // instance parameter unnamed and unused.
    const int32_t frame = GetArgInt32(args, 1);
    Sprite_DrawPos(*sprite, frame, points.data(), 0xFFFFFFFFu, alpha);
}

void F_DrawSpriteStretched(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr) return;
    const auto f = Graphic_ReadFloats<4>(args, 2);
    Sprite_DrawStretched(*sprite, frame, f[0], f[1], f[2], f[3], kTextWhite, Draw_GetAlpha());
}

// The four floats at 2 to 5 are shared with the short form; colour at 6 and alpha at 7 replace
// white and the draw alpha.
void F_DrawSpriteStretchedExt(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr) return;
    const ColourAlpha ca = ReadColourAlpha(args, 6);
    const auto f = Graphic_ReadFloats<4>(args, 2);
    Sprite_DrawStretched(*sprite, frame, f[0], f[1], f[2], f[3], ca.colour, ca.alpha);
}

// Repeats the sprite both ways over the rectangle from 0, 0 to the room's width and height. The
// room pointer is used without a test, so callers must return first when there is no current room,
// as both tiled handlers do.
void DrawTiledOverRoom(CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale, uint32_t colour,
                       float alpha)
{
    const CRoom* room = g_RunState.currentRoom;
    Sprite_DrawTiled(sprite, frame, x, y, xscale, yscale, true, true, 0.0f, 0.0f, float(room->width),
                     float(room->height), colour, alpha);
}

// The tiled forms do nothing before the first room exists.
void F_DrawSpriteTiled(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    // Tested before any argument is read, so without a room even a sprite that does not exist
    // raises nothing.
    if (g_RunState.currentRoom == nullptr) return;
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr) return;
    const auto f = Graphic_ReadFloats<2>(args, 2);
    DrawTiledOverRoom(*sprite, frame, f[0], f[1], 1.0f, 1.0f, kTextWhite, Draw_GetAlpha());
}

// Floats 2 to 5 are position and scale, with colour at 6 and alpha at 7. The short form passes a
// scale of 1 in both directions instead.
void F_DrawSpriteTiledExt(RValue&, CInstance* self, CInstance*, int32_t, RValue* args)
{
    if (g_RunState.currentRoom == nullptr) return;
    int32_t frame = 0;
    CSprite* sprite = GetSpriteFrameArgs(self, args, &frame);
    if (sprite == nullptr) return;
    const ColourAlpha ca = ReadColourAlpha(args, 6);
    const auto f = Graphic_ReadFloats<4>(args, 2);
    DrawTiledOverRoom(*sprite, frame, f[0], f[1], f[2], f[3], ca.colour, ca.alpha);
}

// A value's text as a script's string conversion gives it, in a buffer the
// holder owns and frees.
class DrawText_ValueToString {
public:
    explicit DrawText_ValueToString(const RValue& value)
    {
        TextBuffer_Append(buffer_, "");
        AppendValueText(buffer_, value);
    }
    // The text is freed when the handler returns, so the pointer from Text() must not be kept
    // beyond that.
    ~DrawText_ValueToString() { TextBuffer_Free(buffer_); }
    DrawText_ValueToString(const DrawText_ValueToString&) = delete;
    DrawText_ValueToString& operator=(const DrawText_ValueToString&) = delete;
    // Returned as a writable pointer because the text operations may change the characters in
    // place; the holder still owns them.
    char* Text() { return buffer_.base; }

private:
    TextBuffer buffer_;
};

// A private copy of a string argument, freed when the holder goes.
class ArgTextCopy {
public:
    // Goes through GetArgString, unlike the drawing handlers, which convert the value's text
    // themselves. The copy keeps changes made while measuring out of the script's own string.
    ArgTextCopy(RValue* args, int i) : text_(DuplicateString(GetArgString(args, i))) {}
    ~ArgTextCopy() { FreeBlockVM(text_); }
    // A copied holder would free the same block twice.
    ArgTextCopy(const ArgTextCopy&) = delete;
    ArgTextCopy& operator=(const ArgTextCopy&) = delete;
    char* Text() { return text_; }

private:
    char* text_;
};

// Reads backwards but stores in argument order: with first at 5, arguments 8, 7, 6 and 5 land in
// out[3], out[2], out[1] and out[0].
void ReadColours(RValue* args, int first, uint32_t out[4])
{
    for (int i = 3; i >= 0; --i) out[i] = uint32_t(GetArgInt32(args, first + i));
}

void F_DrawText(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    // Declarators in one declaration are evaluated in the order written, so y is read before x.
    // Reading them inside the call would leave the order to the compiler.
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    // The two -1 values stand where draw_text_ext passes separation and width, meaning none was
    // given.
    Text_Draw(x, y, text.Text(), -1, -1);
}

void F_DrawTextExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const int32_t width = GetArgInt32(args, 4), separation = GetArgInt32(args, 3);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_Draw(x, y, text.Text(), separation, width);
}

// Colours are arguments 3 to 6 and the alpha is 7. The four colours are passed on in argument
// order.
void F_DrawTextColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const float alpha = GetArgFloat(args, 7);
    uint32_t c[4];
    ReadColours(args, 3, c);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_DrawColour(x, y, text.Text(), -1, -1, c[0], c[1], c[2], c[3], alpha);
}

// Separation and width at 3 and 4 push the colours to 5 to 8 and the alpha to 9, two places later
// than in draw_text_colour.
void F_DrawTextExtColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const float alpha = GetArgFloat(args, 9);
    uint32_t c[4];
    ReadColours(args, 5, c);
    const int32_t width = GetArgInt32(args, 4), separation = GetArgInt32(args, 3);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_DrawColour(x, y, text.Text(), separation, width, c[0], c[1], c[2], c[3], alpha);
}

// Arguments 3 to 5 are the three transform values, passed on in that order.
void F_DrawTextTransformed(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const auto t = Graphic_ReadFloats<3>(args, 3);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_DrawTransformed(x, y, text.Text(), -1, -1, t[0], t[1], t[2]);
}

void F_DrawTextExtTransformed(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const auto t = Graphic_ReadFloats<3>(args, 5);
    const int32_t width = GetArgInt32(args, 4), separation = GetArgInt32(args, 3);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_DrawTransformed(x, y, text.Text(), separation, width, t[0], t[1], t[2]);
}

// Transform at 3 to 5, colours at 6 to 9, alpha at 10.
void F_DrawTextTransformedColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const float alpha = GetArgFloat(args, 10);
    uint32_t c[4];
    ReadColours(args, 6, c);
    const auto t = Graphic_ReadFloats<3>(args, 3);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_DrawTransformedColour(x, y, text.Text(), -1, -1, t[0], t[1], t[2], c[0], c[1], c[2], c[3], alpha);
}

// The longest form, with thirteen arguments: separation and width at 3 and 4, transform at 5 to 7,
// colours at 8 to 11, alpha at 12.
void F_DrawTextExtTransformedColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    DrawText_ValueToString text(ArgValue(args, 2));
    const float alpha = GetArgFloat(args, 12);
    uint32_t c[4];
    ReadColours(args, 8, c);
    const auto t = Graphic_ReadFloats<3>(args, 5);
    const int32_t width = GetArgInt32(args, 4), separation = GetArgInt32(args, 3);
    const float y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Text_DrawTransformedColour(x, y, text.Text(), separation, width, t[0], t[1], t[2], c[0], c[1], c[2], c[3],
                               alpha);
}

void F_StringWidth(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    ArgTextCopy text(args, 0);
    SetReal(result, Text_StringWidth(text.Text(), -1));
}

// Height takes a separation as well as a width, so two -1 values are passed where string_width
// passes one.
void F_StringHeight(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    ArgTextCopy text(args, 0);
    SetReal(result, Text_StringHeight(text.Text(), -1, -1));
}

void F_StringWidthExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t width = GetArgInt32(args, 2);
    GetArgInt32(args, 1);  // the separation is checked but does not change a width
    ArgTextCopy text(args, 0);
    SetReal(result, Text_StringWidth(text.Text(), width));
}

// Script order is text, separation, width, and Text_StringHeight takes them in that same order.
void F_StringHeightExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t width = GetArgInt32(args, 2), separation = GetArgInt32(args, 1);
    ArgTextCopy text(args, 0);
    SetReal(result, Text_StringHeight(text.Text(), separation, width));
}

// The setters pass the number on without checking it, and the getters report whatever the text
// code holds now. Nothing is cached here.
void F_DrawSetFont(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { Text_SetFont(GetArgInt32(args, 0)); }
void F_DrawGetFont(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Text_GetFont()); }
void F_DrawSetHAlign(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { Text_SetHAlign(GetArgInt32(args, 0)); }
void F_DrawGetHAlign(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Text_GetHAlign()); }
void F_DrawSetVAlign(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { Text_SetVAlign(GetArgInt32(args, 0)); }
void F_DrawGetVAlign(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Text_GetVAlign()); }

// Handlers index their arguments without checking how many there are, so the count must cover the
// highest index read: draw_sprite_general reads argument 15 and is listed with 16. The colour and
// color spellings share one handler, so a change to a count must be made in both rows.
const GraphicFunctionRow kSpriteTextRows[] = {
    {"draw_self", F_DrawSelf, 0},
    {"draw_sprite", F_DrawSprite, 4},
    {"draw_sprite_ext", F_DrawSpriteExt, 9},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16},
    {"draw_sprite_part", F_DrawSpritePart, 8},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12},
    {"draw_sprite_pos", F_DrawSpritePos, 11},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8},
    {"draw_text", F_DrawText, 3},
    {"draw_text_ext", F_DrawTextExt, 5},
    {"draw_text_colour", F_DrawTextColour, 8},
    {"draw_text_color", F_DrawTextColour, 8},
    {"draw_text_ext_colour", F_DrawTextExtColour, 10},
    {"draw_text_ext_color", F_DrawTextExtColour, 10},
    {"draw_text_transformed", F_DrawTextTransformed, 6},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8},
    {"draw_text_transformed_colour", F_DrawTextTransformedColour, 11},
    {"draw_text_transformed_color", F_DrawTextTransformedColour, 11},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13},
    {"string_width", F_StringWidth, 1},
    {"string_height", F_StringHeight, 1},
    {"string_width_ext", F_StringWidthExt, 3},
    {"string_height_ext", F_StringHeightExt, 3},
    {"draw_set_font", F_DrawSetFont, 1},
    {"draw_get_font", F_DrawGetFont, 0},
    {"draw_set_halign", F_DrawSetHAlign, 1},
    {"draw_get_halign", F_DrawGetHAlign, 0},
    {"draw_set_valign", F_DrawSetVAlign, 1},
    {"draw_get_valign", F_DrawGetVAlign, 0},
};

}  // namespace

// Points into the constant table above, which lives as long as the program; the row count follows
// the table by itself.
GraphicFunctionRows SpriteTextFunctionRows() { return {kSpriteTextRows, std::size(kSpriteTextRows)}; }
