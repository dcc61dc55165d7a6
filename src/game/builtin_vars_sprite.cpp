// Instance sprite, image and collision-box variables. The setters keep the
// collision box (marked out of date, recomputed on the next box read), the
// instance tree and the simple-draw flag in step with the fields they change.
// Self is always the instance.
#include "game/builtin_vars_game.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "sprite/sprite_info.h"
#include "vm/arg_getters.h"
#include "vm/builtin_vars_values.h"
#include "vm/value_conversions.h"

namespace {

// Positions of the sides in i_bbox: left, top, right, bottom. They must match the order in which
// the box is stored, not the order of the rows in the table below.
constexpr int32_t kBoxLeft = 0;
constexpr int32_t kBoxTop = 1;
constexpr int32_t kBoxRight = 2;
constexpr int32_t kBoxBottom = 3;

// A sprite measure times a scale, in single precision; 0 without a valid sprite.
bool ScaledSpriteMeasure(CInstance* self, RValue* out, int32_t SpriteInfo::*measure, float scale)
{
    SpriteInfo info;
    // The info is read only after a successful lookup. A sprite index that names no sprite, such
    // as -1, gives a measure of 0 and not an error.
    if (!Sprite_Info(self->i_spriteindex, &info)) return BVar_SetReal(out, 0.0);
    // The sign of the scale is kept: a width of 32 at scale -2 reads as -64, so a mirrored
    // instance has a negative width.
    return BVar_SetReal(out, static_cast<float>(info.*measure) * scale);
}

// The four box getters meet here. Reading a side can therefore write to the instance, because an
// out-of-date box is computed first; moves made between two reads share that one computation.
bool BoxSide(CInstance* self, RValue* out, int32_t side)
{
    if ((self->flags & kInstBoxDirty) != 0) Instance_ComputeBBox(self, true);
    return BVar_SetReal(out, self->i_bbox[side]);
}

}  // namespace

bool GV_SpriteIndex(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_spriteindex); }

bool SV_SpriteIndex(CInstance* self, int32_t, RValue* value)
{
    // The instance's own setter is used because a new sprite also changes the shape the collision
    // box is built from.
    self->Instance_SetSpriteIndex(ValueToInt32(*value));
    return true;
}

// Reads through the instance's accessor while the setter below stores the raw field, so a script
// may read back something other than what it wrote.
bool GV_ImageIndex(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->Instance_GetImageIndex()); }

bool SV_ImageIndex(CInstance* self, int32_t, RValue* value)
{
    // Stored as given, with no check here against the number of images.
    self->i_imageindex = BVar_Float(value);
    return true;
}

// Gives -1 while the image speed is anything but 0, and the image index once the animation stands
// still.
bool GV_ImageSingle(CInstance* self, int32_t, RValue* out)
{
    if (self->i_imagespeed != 0.0f) return BVar_SetReal(out, -1.0);
    return BVar_SetReal(out, self->Instance_GetImageIndex());
}

// Selects one image and stops, or starts the animation again. Writing 3 sets index 3 and speed 0;
// writing -1 sets speed 1 and leaves the index. An earlier speed is not restored: 0.5 comes back
// as 1.
bool SV_ImageSingle(CInstance* self, int32_t, RValue* value)
{
    const double v = BVar_Real(value);
    // A NaN is not below zero, so it takes the other branch and is stored as the index with the
    // animation stopped.
    if (v < 0.0) {
        self->i_imagespeed = 1.0f;
    } else {
        self->i_imageindex = static_cast<float>(v);
        self->i_imagespeed = 0.0f;
    }
    return true;
}

bool GV_ImageNumber(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->Instance_GetImageNumber()); }

bool GV_ImageSpeed(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_imagespeed); }

bool SV_ImageSpeed(CInstance* self, int32_t, RValue* value)
{
    self->i_imagespeed = BVar_Float(value);
    return true;
}

bool GV_ImageXScale(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_imagescalex); }

bool SV_ImageXScale(CInstance* self, int32_t, RValue* value)
{
    // Scale and angle go through instance setters because the collision box depends on them; a
    // plain store would leave the box at the old size or turn.
    self->Instance_SetImageXScale(BVar_Float(value));
    return true;
}

bool GV_ImageYScale(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_imagescaley); }

bool SV_ImageYScale(CInstance* self, int32_t, RValue* value)
{
    self->Instance_SetImageYScale(BVar_Float(value));
    return true;
}

bool GV_ImageAngle(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_imageangle); }

bool SV_ImageAngle(CInstance* self, int32_t, RValue* value)
{
    self->Instance_SetImageAngle(BVar_Float(value));
    return true;
}

bool GV_ImageAlpha(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_imagealpha); }

bool SV_ImageAlpha(CInstance* self, int32_t, RValue* value)
{
    self->i_imagealpha = BVar_Float(value);
    // Alpha and blend both decide whether the instance counts as plainly drawn. The recomputation
    // must follow the store, or it would judge the old value.
    self->RecomputePlainDrawing();
    return true;
}

bool GV_ImageBlend(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_imageblend); }

bool SV_ImageBlend(CInstance* self, int32_t, RValue* value)
{
    // The single value is handed over as an argument list of one, hence index 0. The colour is
    // read as an unsigned integer, not through the float conversion used for alpha.
    self->i_imageblend = GetArgUInt32(value, 0);
    self->RecomputePlainDrawing();
    return true;
}

bool GV_MaskIndex(CInstance* self, int32_t, RValue* out) { return BVar_SetReal(out, self->i_maskindex); }

bool SV_MaskIndex(CInstance* self, int32_t, RValue* value)
{
    // Rounded to a whole index, then set through the instance, since the mask shapes the collision
    // box.
    self->Instance_SetMaskIndex(BVar_FloatRound(value));
    return true;
}

// The horizontal measures use the x scale and the vertical ones the y scale. Image angle plays no
// part, so a turned sprite keeps its width and height.
bool GV_SpriteWidth(CInstance* self, int32_t, RValue* out)
{
    return ScaledSpriteMeasure(self, out, &SpriteInfo::width, self->i_imagescalex);
}

bool GV_SpriteHeight(CInstance* self, int32_t, RValue* out)
{
    return ScaledSpriteMeasure(self, out, &SpriteInfo::height, self->i_imagescaley);
}

bool GV_SpriteXOffset(CInstance* self, int32_t, RValue* out)
{
    // The origin is scaled like the size: an x origin of 8 reads as 16 at scale 2 and as -8 at
    // scale -1.
    return ScaledSpriteMeasure(self, out, &SpriteInfo::xOrigin, self->i_imagescalex);
}

bool GV_SpriteYOffset(CInstance* self, int32_t, RValue* out)
{
    return ScaledSpriteMeasure(self, out, &SpriteInfo::yOrigin, self->i_imagescaley);
}

bool GV_BBoxLeft(CInstance* self, int32_t, RValue* out) { return BoxSide(self, out, kBoxLeft); }
bool GV_BBoxTop(CInstance* self, int32_t, RValue* out) { return BoxSide(self, out, kBoxTop); }
bool GV_BBoxRight(CInstance* self, int32_t, RValue* out) { return BoxSide(self, out, kBoxRight); }
bool GV_BBoxBottom(CInstance* self, int32_t, RValue* out) { return BoxSide(self, out, kBoxBottom); }

// Rows with a null setter are derived from the sprite, the scale or the box, so there is no field
// of their own for a script to write.
void InstanceSprite_RegisterBuiltinVariables()
{
    static constexpr BuiltinVarRow kRows[] = {
        {"bbox_left", GV_BBoxLeft, nullptr},
        {"bbox_right", GV_BBoxRight, nullptr},
        {"bbox_top", GV_BBoxTop, nullptr},
        {"bbox_bottom", GV_BBoxBottom, nullptr},
        {"sprite_index", GV_SpriteIndex, SV_SpriteIndex},
        {"image_index", GV_ImageIndex, SV_ImageIndex},
        {"image_single", GV_ImageSingle, SV_ImageSingle},
        {"image_number", GV_ImageNumber, nullptr},
        {"sprite_width", GV_SpriteWidth, nullptr},
        {"sprite_height", GV_SpriteHeight, nullptr},
        {"sprite_xoffset", GV_SpriteXOffset, nullptr},
        {"sprite_yoffset", GV_SpriteYOffset, nullptr},
        {"image_xscale", GV_ImageXScale, SV_ImageXScale},
        {"image_yscale", GV_ImageYScale, SV_ImageYScale},
        {"image_angle", GV_ImageAngle, SV_ImageAngle},
        {"image_alpha", GV_ImageAlpha, SV_ImageAlpha},
        {"image_blend", GV_ImageBlend, SV_ImageBlend},
        {"image_speed", GV_ImageSpeed, SV_ImageSpeed},
        {"mask_index", GV_MaskIndex, SV_MaskIndex},
    };
    BuiltinVar_RegisterRows(kRows);
}
