// The draw-state, primitive and user-primitive built-ins, and the switches of
// the drawing group. Each handler reads its arguments from the last to the
// first (draw_healthbar from the first to the last; draw_path its path
// first), so a wrong kind reports the highest wrong position, then forwards
// to the drawing layer. Coordinates are floats, colours int32, switches bools.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/colour.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "physics/path_table.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

// The corner radius, on both axes, of the rounded rectangles whose script call carries no radius;
// the _ext handlers read theirs from arguments 4 and 5.
constexpr float kRoundRectRadius = 10.0f;

// Reads a colour as a signed 32-bit integer and converts it to unsigned, which keeps the bit
// pattern: -1 becomes 0xFFFFFFFF. Nothing is masked here, so a handler that needs a certain top
// byte sets it itself, as draw_clear does.
uint32_t Colour(RValue* args, int i) { return uint32_t(GetArgInt32(args, i)); }

// Four floats at positions first..first + 3, read from the last.
struct Box {
    // Usually two opposite corners or the two ends of a line. The triangle handlers use it for
    // their first two points, and the textured vertex handlers just as four numbers in a row.
    float x1, y1, x2, y2;
};
// Handlers call this after they have fetched their later arguments, which keeps the whole read
// running from last to first. Moving the call up in a handler would change which wrong argument is
// reported.
Box ReadBox(RValue* args, int first)
{
    const auto [x1, y1, x2, y2] = Graphic_ReadFloats<4>(args, first);
    return {x1, y1, x2, y2};
}

// ---- draw state -------------------------------------------------------------------------

void F_DrawSetColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { Draw_SetColour(Colour(args, 0)); }

void F_DrawGetColour(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The top byte is masked off, so the script gets only the 24 colour bits: 0xFF0000FF in the
    // draw state answers 0x0000FF, which is 255.
    SetReal(result, Draw_GetColour() & 0xFFFFFFu);
}

void F_DrawSetAlpha(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { Draw_SetAlpha(GetArgFloat(args, 0)); }

void F_DrawGetAlpha(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The draw state gives alpha as a byte, which is scaled here to the script's 0 to 1: 255
    // answers 1.0 and 128 answers about 0.502. A script should therefore not expect to read back
    // exactly the fraction it set.
    SetReal(result, Draw_GetAlphaByte() / 255.0);
}

void F_DrawSetCirclePrecision(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    Draw_SetCirclePrecision(GetArgInt32(args, 0));
}

void F_DrawGetCirclePrecision(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Draw_GetCirclePrecision());
}

void F_DrawEnableDrawEvent(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The switch is kept as 1 or 0 in the shared run state and nothing is drawn or skipped here,
    // so it takes effect only where that field is read.
    g_RunState.drawEventEnabled = GetArgBool(args, 0) ? 1 : 0;
}

void F_ShaderEnableCornerId(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Like the other switches of this group, this only writes a shared variable, which keeps its
    // value until the script sets it again or other code changes it.
    g_CornerIdEnabled = GetArgBool(args, 0);
}

void F_DrawEnableSwfAA(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { g_SwfAntialias = GetArgBool(args, 0); }

void F_DrawSetSwfAALevel(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float level = GetArgFloat(args, 0);
    // NaN is tested first because std::clamp works by comparisons, which are false for NaN, so it
    // would come through unchanged. As written, NaN and -0.5 store 0, 0.3 is kept and 7 stores 1;
    // a level set here stays within 0 to 1.
    g_SwfAntialiasLevel = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

void F_DrawGetSwfAALevel(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The level is a float widened to a double, so a script that set 0.3 reads back a number very
    // close to 0.3 but not equal to it.
    SetReal(result, g_SwfAntialiasLevel);
}

// ---- primitives -------------------------------------------------------------------------

void F_DrawClear(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The top byte is forced to 0xFF whatever the script put there, so 0x0000FF clears with
    // 0xFF0000FF. draw_clear_alpha instead passes the colour as given and the alpha beside it.
    Draw_Clear(Colour(args, 0) | 0xFF000000u);
}

void F_DrawClearAlpha(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float alpha = GetArgFloat(args, 1);
    Draw_ClearAlpha(Colour(args, 0), alpha);
}

void F_DrawPoint(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // y is read in a statement of its own so that it comes before x. Folding both getters into the
    // call would leave their order unspecified, and with it the position reported when both are
    // wrong.
    const float y = GetArgFloat(args, 1);
    Draw_Point(GetArgFloat(args, 0), y);
}

void F_DrawPointColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const uint32_t colour = Colour(args, 2);
    const float y = GetArgFloat(args, 1);
    Draw_PointColour(GetArgFloat(args, 0), y, colour);
}

void F_DrawLine(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const Box b = ReadBox(args, 0);
    Draw_Line(b.x1, b.y1, b.x2, b.y2);
}

void F_DrawLineColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Declarators in one statement are evaluated from left to right, so writing c2 first reads
    // argument 5 before argument 4. The call below puts the colours back in script order.
    const uint32_t c2 = Colour(args, 5), c1 = Colour(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_LineColour(b.x1, b.y1, b.x2, b.y2, c1, c2);
}

void F_DrawLineWidth(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float width = GetArgFloat(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_LineWidth(b.x1, b.y1, b.x2, b.y2, width);
}

void F_DrawLineWidthColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The width sits between the box and the two colours in the script's call, so the reading goes
    // 6, 5, 4 and then the box.
    const uint32_t c2 = Colour(args, 6), c1 = Colour(args, 5);
    const float width = GetArgFloat(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_LineWidthColour(b.x1, b.y1, b.x2, b.y2, width, c1, c2);
}

void F_DrawRectangle(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_Rectangle(b.x1, b.y1, b.x2, b.y2, outline);
}

void F_DrawRectangleColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 8);
    // The box takes positions 0 to 3, the four colours 4 to 7 and the outline flag 8. The colours
    // are read from c4 down to c1 and passed on from c1 up to c4.
    const uint32_t c4 = Colour(args, 7), c3 = Colour(args, 6), c2 = Colour(args, 5), c1 = Colour(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_RectangleColour(b.x1, b.y1, b.x2, b.y2, c1, c2, c3, c4, outline);
}

void F_DrawRoundRect(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 4);
    const Box b = ReadBox(args, 0);
    // The same constant serves as horizontal and vertical radius; the drawing layer takes the two
    // apart because draw_roundrect_ext can give different ones.
    Draw_RoundRect(b.x1, b.y1, b.x2, b.y2, kRoundRectRadius, kRoundRectRadius, outline);
}

// Registered with 5 arguments; reads 7. The outline is a number: above 0
// outlines.
void F_DrawRoundRectExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgFloat(args, 6) > 0.0f;
    const float ry = GetArgFloat(args, 5), rx = GetArgFloat(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_RoundRect(b.x1, b.y1, b.x2, b.y2, rx, ry, outline);
}

void F_DrawRoundRectColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 6);
    const uint32_t c2 = Colour(args, 5), c1 = Colour(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_RoundRectColour(b.x1, b.y1, b.x2, b.y2, kRoundRectRadius, kRoundRectRadius, c1, c2, outline);
}

// Registered with 7 arguments; reads 9.
void F_DrawRoundRectColourExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 8);
    const uint32_t c2 = Colour(args, 7), c1 = Colour(args, 6);
    const float ry = GetArgFloat(args, 5), rx = GetArgFloat(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_RoundRectColour(b.x1, b.y1, b.x2, b.y2, rx, ry, c1, c2, outline);
}

void F_DrawTriangle(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The outline here is a number compared with 0, while draw_triangle_colour reads a bool. So
    // 0.5 draws the outline, and 0, -1 and NaN do not.
    const bool outline = GetArgFloat(args, 6) > 0.0f;
    const float y3 = GetArgFloat(args, 5), x3 = GetArgFloat(args, 4);
    // The box holds the first two points; the third was read just above from positions 4 and 5,
    // which keeps the order running downwards.
    const Box b = ReadBox(args, 0);
    Draw_Triangle(b.x1, b.y1, b.x2, b.y2, x3, y3, outline);
}

void F_DrawTriangleColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 9);
    // One colour for each point: c1 belongs with the first point, c2 with the second and c3 with
    // the third, in positions 6 to 8.
    const uint32_t c3 = Colour(args, 8), c2 = Colour(args, 7), c1 = Colour(args, 6);
    const float y3 = GetArgFloat(args, 5), x3 = GetArgFloat(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_TriangleColour(b.x1, b.y1, b.x2, b.y2, x3, y3, c1, c2, c3, outline);
}

void F_DrawCircle(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 3);
    const float r = GetArgFloat(args, 2), y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Draw_Circle(x, y, r, outline);
}

void F_DrawCircleColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 5);
    // The script gives the centre colour before the edge colour. They are read the other way
    // round, so take care to keep the names with their positions, 3 for the centre and 4 for the
    // edge.
    const uint32_t edge = Colour(args, 4), centre = Colour(args, 3);
    const float r = GetArgFloat(args, 2), y = GetArgFloat(args, 1), x = GetArgFloat(args, 0);
    Draw_CircleColour(x, y, r, centre, edge, outline);
}

void F_DrawEllipse(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 4);
    // An ellipse is given by the box around it, not by a centre and radii as a circle is, so it
    // shares the reading of the rectangle handlers.
    const Box b = ReadBox(args, 0);
    Draw_Ellipse(b.x1, b.y1, b.x2, b.y2, outline);
}

void F_DrawEllipseColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool outline = GetArgBool(args, 6);
    const uint32_t c2 = Colour(args, 5), c1 = Colour(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_EllipseColour(b.x1, b.y1, b.x2, b.y2, c1, c2, outline);
}

void F_DrawArrow(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float size = GetArgFloat(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_Arrow(b.x1, b.y1, b.x2, b.y2, size);
}

void F_DrawButton(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const bool up = GetArgBool(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_Button(b.x1, b.y1, b.x2, b.y2, up);
}

// Reads from the first argument to the last.
void F_DrawHealthbar(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float x1 = GetArgFloat(args, 0), y1 = GetArgFloat(args, 1);
    const float x2 = GetArgFloat(args, 2), y2 = GetArgFloat(args, 3);
    const float amount = GetArgFloat(args, 4);
    const uint32_t back = Colour(args, 5), low = Colour(args, 6), high = Colour(args, 7);
    const int32_t direction = GetArgInt32(args, 8);
    const bool showBack = GetArgBool(args, 9);
    const bool showBorder = GetArgBool(args, 10);
    // The middle colour is not an argument: it is merged half and half from low and high and
    // passed between them. A script therefore chooses only the two ends of the range and the
    // background.
    Draw_Healthbar(x1, y1, x2, y2, amount, back, low, Colour_Merge(low, high, 0.5f), high, direction, showBack,
                   showBorder);
}

void F_DrawPath(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The path is looked up before the other arguments are read, so a missing path is reported
    // first, even when x, y or the last flag is of a wrong kind.
    const CPath* path = Path_Data(GetArgInt32(args, 0));
    if (path == nullptr) {
        RaiseRuntimeError("Trying to drawn non-existing path.");
        // Without this return, a raise that comes back would let the null path reach the Draw call
        // below.
        return;
    }
    // From here the arguments are read upwards: x, then y, then the flag as the one getter inside
    // the call.
    const float x = GetArgFloat(args, 1), y = GetArgFloat(args, 2);
    path->Draw(x, y, GetArgBool(args, 3));
}

// ---- the user primitive -----------------------------------------------------------------

void F_DrawPrimitiveBegin(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The -1 stands where draw_primitive_begin_texture passes its texture, and marks a primitive
    // without one. These handlers keep nothing themselves: what is begun here, given vertices and
    // ended by draw_primitive_end is held by the drawing layer.
    Draw_PrimitiveBegin(GetArgInt32(args, 0), -1);
}

void F_DrawPrimitiveBeginTexture(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // A pointer value keeps all 64 bits of its payload: it may be an entry.
    const RValue& given = ArgValue(args, 1);
    // Only a pointer value has its payload taken directly; any other kind goes through the getter,
    // which does the conversion and the checking. The variable is 64 bits wide so that neither
    // path is cut short. The texture, argument 1, is settled before argument 0 is read.
    const int64_t texture = given.Kind() == VALUE_PTR ? given.i64 : GetArgNumberOrPtr(args, 1);
    Draw_PrimitiveBegin(GetArgInt32(args, 0), texture);
}

void F_DrawVertex(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float y = GetArgFloat(args, 1);
    Draw_Vertex(GetArgFloat(args, 0), y);
}

void F_DrawVertexColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The vertex carries its own alpha in argument 3, apart from the colour in argument 2, and
    // both are handed on separately instead of being packed together here.
    const float alpha = GetArgFloat(args, 3);
    const uint32_t colour = Colour(args, 2);
    const float y = GetArgFloat(args, 1);
    Draw_VertexColour(GetArgFloat(args, 0), y, colour, alpha);
}

void F_DrawVertexTexture(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The four numbers are not two corners here: the first pair places the vertex and the second
    // pair is its texture position.
    const Box b = ReadBox(args, 0);
    Draw_VertexTexture(b.x1, b.y1, b.x2, b.y2);
}

void F_DrawVertexTextureColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float alpha = GetArgFloat(args, 5);
    const uint32_t colour = Colour(args, 4);
    const Box b = ReadBox(args, 0);
    Draw_VertexTextureColour(b.x1, b.y1, b.x2, b.y2, colour, alpha);
}

// Like the other drawing handlers, this leaves the result untouched; in this table only the
// getters write one.
void F_DrawPrimitiveEnd(RValue&, CInstance*, CInstance*, int32_t, RValue*) { Draw_PrimitiveEnd(); }

// The number in a row is the argument count the name is registered with, and it goes with the
// positions the handler reads: draw_rectangle_colour reads 0 to 8 and is registered with 9. A
// coloured form has two rows, one for each spelling, which share a handler; a change to one row
// has to be made to the other.
const GraphicFunctionRow kDrawRows[] = {
    {"draw_set_colour", F_DrawSetColour, 1},
    {"draw_set_color", F_DrawSetColour, 1},
    {"draw_get_colour", F_DrawGetColour, 0},
    {"draw_get_color", F_DrawGetColour, 0},
    {"draw_set_alpha", F_DrawSetAlpha, 1},
    {"draw_get_alpha", F_DrawGetAlpha, 0},
    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1},
    {"draw_get_circle_precision", F_DrawGetCirclePrecision, 0},
    {"draw_enable_drawevent", F_DrawEnableDrawEvent, 1},
    {"shader_enable_corner_id", F_ShaderEnableCornerId, 1},
    {"draw_enable_swf_aa", F_DrawEnableSwfAA, 1},
    {"draw_set_swf_aa_level", F_DrawSetSwfAALevel, 1},
    {"draw_get_swf_aa_level", F_DrawGetSwfAALevel, 0},
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},
    {"draw_point", F_DrawPoint, 2},
    {"draw_point_colour", F_DrawPointColour, 3},
    {"draw_point_color", F_DrawPointColour, 3},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_colour", F_DrawLineColour, 6},
    {"draw_line_color", F_DrawLineColour, 6},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7},
    {"draw_line_width_color", F_DrawLineWidthColour, 7},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9},
    {"draw_rectangle_color", F_DrawRectangleColour, 9},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 5},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 7},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 7},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_triangle_colour", F_DrawTriangleColour, 10},
    {"draw_triangle_color", F_DrawTriangleColour, 10},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_circle_colour", F_DrawCircleColour, 6},
    {"draw_circle_color", F_DrawCircleColour, 6},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7},
    {"draw_ellipse_color", F_DrawEllipseColour, 7},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_button", F_DrawButton, 5},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_path", F_DrawPath, 4},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2},
    {"draw_vertex", F_DrawVertex, 2},
    {"draw_vertex_colour", F_DrawVertexColour, 4},
    {"draw_vertex_color", F_DrawVertexColour, 4},
    {"draw_vertex_texture", F_DrawVertexTexture, 4},
    {"draw_vertex_texture_colour", F_DrawVertexTextureColour, 6},
    {"draw_vertex_texture_color", F_DrawVertexTextureColour, 6},
    {"draw_primitive_end", F_DrawPrimitiveEnd, 0},
};

}  // namespace

// The count follows the array, so a new built-in needs only its handler and its row.
GraphicFunctionRows DrawFunctionRows() { return {kDrawRows, std::size(kDrawRows)}; }
