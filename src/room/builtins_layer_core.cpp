// Layer built-ins: making, finding, querying and changing layers, the forced
// draw depth and the room the layer built-ins act on.
#include <cstdio>
#include <vector>

#include "core/text_buffer.h"
#include "room/builtins_layer_common.h"
#include "room/layer_operations.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

using namespace layer_builtins;

namespace {

// Bound on the forced draw depth, applied on both sides of zero.
constexpr int32_t kDrawDepthLimit = 16000;

// Any value as text (numbers as the engine prints them).
struct ValueText {
    // Since c_str() hands out buffer.base as it is, a buffer still without storage after the
    // conversion gets an empty append.
    explicit ValueText(const RValue& value)
    {
        AppendValueText(buffer, value);
        if (!buffer.base) TextBuffer_Append(buffer, "");
    }
    // Frees the text, so a pointer from c_str() is good only while this object lives. Copying is
    // deleted because two copies would free the same storage.
    ~ValueText() { TextBuffer_Free(buffer); }
    ValueText(const ValueText&) = delete;
    ValueText& operator=(const ValueText&) = delete;
    const char* c_str() const { return buffer.base; }
    TextBuffer buffer;
};

// Takes a depth and an optional name, which may be any value because ValueText turns it into text.
// Arguments after the second are ignored. With no target room the result stays -1.
void F_LayerCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (argc < 1) {
        RaiseRuntimeError("layer_create() - must have at least 1 argument");
        return;
    }
    const int32_t depth = GetArgInt32(args, 0);
    CRoom* room = GetTargetRoom();
    if (!room) return;
    RoomLayer* layer = nullptr;
    if (argc >= 2) {
        // The text is freed at the end of this block, so the pointer handed over is valid only for
        // the call below.
        ValueText name(args[1]);
        layer = CreateNamedLayer(room, depth, name.c_str());
    } else {
        // Created unnamed first, because the default name is built from the id the new layer
        // receives.
        layer = CreateNamedLayer(room, depth, nullptr);
        char name[32];
        // The id is written in hexadecimal: id 26 gives "_layer_1a". The prefix, eight hex digits
        // and the terminator take 16 bytes, well within the buffer.
        std::snprintf(name, sizeof name, "%s_%x", "_layer", static_cast<unsigned>(layer->id));
        // The layer needs its own copy, as the local array ends with this block.
        layer->name = LayerText_Copy(name);
    }
    SetReal(result, layer->id);
}

void F_LayerDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_destroy() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        // A miss is only a console notice, not a runtime error, so the script carries on with -1.
        Notice("layer_destroy() - layer not found in current room\n");
        return;
    }
    // Uses the id of the layer found, since the argument may have been a name.
    DestroyLayerById(room, layer->id);
}

// Removes and destroys the instance elements of one layer and leaves its other elements in place.
// The result is -1 in every case.
void F_LayerDestroyInstances(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_destroy_instances() - takes one argument")) return;
    CRoom* room = GetTargetRoom();
    if (!room) return;
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        Notice("layer_destroy_instances() - can't find specified layer\n");
        return;
    }
    LayerElement* e = layer->elements.head;
    while (e) {
        if (e->type != kElementInstance) {
            e = e->next;
            continue;
        }
        // The previous element is noted before the removal, because e must not be read afterwards.
        // The walk resumes from that element's next link, or from the new head when there was
        // none. With instance A, sprite B, instance C: removing A resumes at the head, B; B is
        // skipped; removing C resumes at B's next, which is null and ends the loop.
        LayerElement* before = e->prev;
        // The two flags are the reverse of those in DestroyElement: the instance itself is
        // destroyed, and an automatic layer left empty stays. The layer has to stay, because its
        // element list is read again on the next line.
        RemoveElementById(room, e->id, false, true);
        e = before ? before->next : layer->elements.head;
    }
}

// Accepts a name or an id, as ArgLayer does. With no target room the answer is 0.
void F_LayerExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CountIs(argc, 1, "layer_exists() - wrong number of arguments")) return;
    if (ArgLayer(GetTargetRoom(), args, 0)) SetReal(result, 1.0);
}

void F_LayerGetId(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_id() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    if (!room) return;
    // The argument is treated as a name even when it is a number, unlike in handlers that use
    // ArgLayer: passing 5 looks for a layer named "5", not for the layer with id 5.
    ValueText name(args[0]);
    if (RoomLayer* layer = FindLayerByName(room, name.c_str())) SetReal(result, layer->id);
}

void F_LayerGetIdAtDepth(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_id_at_depth() - takes a single argument")) return;
    const int32_t depth = GetArgInt32(args, 0);
    std::vector<int32_t> ids;
    if (CRoom* room = GetTargetRoom()) {
        // Several layers can share a depth, so the ids are collected in list order. Automatic
        // layers are left out.
        for (RoomLayer* l = room->layers.head; l; l = l->next)
            if (!l->automatic && l->depth == depth) ids.push_back(l->id);
    }
    // Once the count is right the result is an array even when nothing matches. No room, no layer
    // at that depth, or only an automatic one there gives an array holding just -1, so scripts
    // should test the first item rather than the length.
    if (ids.empty()) ids.push_back(-1);
    SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

void F_LayerGetAll(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    CRoom* room = GetTargetRoom();
    if (!room) return;
    std::vector<int32_t> ids;
    // Automatic layers are left out here too. A room with no other layers gives an empty array,
    // not one holding -1; the plain number -1 means there was no room.
    for (RoomLayer* l = room->layers.head; l; l = l->next)
        if (!l->automatic) ids.push_back(l->id);
    SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

void F_LayerGetAllElements(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_all_elements() - takes one argument")) return;
    CRoom* room = GetTargetRoom();
    if (!room) return;
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        Notice("layer_get_all_elements() - can't find specified layer\n");
        return;
    }
    std::vector<int32_t> ids;
    // Elements of all types are listed, in the layer's own order. An empty layer gives an empty
    // array, which differs from the -1 left when the layer is not found.
    for (LayerElement* e = layer->elements.head; e; e = e->next) ids.push_back(e->id);
    SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

void F_LayerGetName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) return;
    // The default is released before the string takes its place. A layer without a name answers an
    // empty string, so -1 is left for a layer that was not found.
    ReleaseValue(&result);
    NewStringRecord(&result, layer->name ? layer->name : "");
}

void F_LayerGetDepth(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_depth() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_get_depth() - layer not found in current room\n");
        return;
    }
    SetReal(result, layer->depth);
}

// One getter or setter of a layer field: the count message, the default and
// the field.
using LayerRead = double (*)(const RoomLayer&);
using LayerWrite = void (*)(RoomLayer&, RValue* args);

// Shared body of the field getters. It sets the result up to three times: -1 for a wrong argument
// count, the fallback for a layer not found, then the field itself. For layer_get_x an unknown
// layer therefore answers 0, and for layer_get_shader -1. With a null notFound the miss is not
// reported.
void LayerGetter(LayerRead read, RValue& result, int32_t argc, RValue* args, const char* countMessage,
                 double fallback, const char* notFound = nullptr)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, countMessage)) return;
    SetReal(result, fallback);
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) {
        if (notFound) Notice(notFound);
        return;
    }
    SetReal(result, read(*layer));
}

// Shared body of the field setters. The result is -1 whether or not the field was written, so a
// script cannot tell a miss from the return value.
void LayerSetter(LayerWrite write, RValue& result, int32_t argc, RValue* args, const char* countMessage,
                 const char* notFound = nullptr)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, countMessage)) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) {
        if (notFound) Notice(notFound);
        return;
    }
    write(*layer, args);
}

// In expr the layer is l. The lambda must capture nothing to convert to LayerRead.
#define LAYER_GETTER(fn, message, fallback, notFound, expr)                                     \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                  \
    {                                                                                            \
        LayerGetter([](const RoomLayer& l) -> double { return expr; }, result, argc, args, message, \
                                                                       fallback, notFound);      \
    }
// In stmt the layer is l and the arguments are a; index 0 was used to find the layer, so the new
// value is at index 1.
#define LAYER_SETTER(fn, message, notFound, stmt)                                                        \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                           \
    {                                                                                                     \
        LayerSetter([](RoomLayer& l, RValue* a) { stmt; }, result, argc, args, message, notFound);       \
    }

// Only the two visibility handlers report a missing layer on the console; the others pass a null
// notice and stay silent.
LAYER_GETTER(F_LayerGetX, "layer_get_x() - wrong number of arguments", 0.0, nullptr, l.x)
LAYER_GETTER(F_LayerGetY, "layer_get_y() - wrong number of arguments", 0.0, nullptr, l.y)
LAYER_GETTER(F_LayerGetHspeed, "layer_get_hspeed() - wrong number of arguments", 0.0, nullptr, l.hspeed)
LAYER_GETTER(F_LayerGetVspeed, "layer_get_vspeed() - wrong number of arguments", 0.0, nullptr, l.vspeed)
LAYER_GETTER(F_LayerGetVisible, "layer_get_visible() - wrong number of arguments", 0.0,
             "layer_get_visible() - could not find specified layer in current room\n", l.visible ? 1.0 : 0.0)
LAYER_GETTER(F_LayerGetShader, "layer_get_shader() - wrong number of arguments", -1.0, nullptr, l.shader)
LAYER_SETTER(F_LayerHspeed, "layer_hspeed() - wrong number of arguments", nullptr, l.hspeed = GetArgFloat(a, 1))
LAYER_SETTER(F_LayerVspeed, "layer_vspeed() - wrong number of arguments", nullptr, l.vspeed = GetArgFloat(a, 1))
LAYER_SETTER(F_LayerX, "layer_x() - wrong number of arguments", nullptr, l.x = GetArgFloat(a, 1))
LAYER_SETTER(F_LayerY, "layer_y() - wrong number of arguments", nullptr, l.y = GetArgFloat(a, 1))
LAYER_SETTER(F_LayerSetVisible, "layer_set_visible() - wrong number of arguments",
             "layer_set_visible() - could not find specified layer in current room\n",
             l.visible = GetArgBool(a, 1) ? 1 : 0)
LAYER_SETTER(F_LayerShader, "layer_shader() - wrong number of arguments", nullptr, l.shader = GetArgInt32(a, 1))

#undef LAYER_GETTER
#undef LAYER_SETTER

void LayerScriptSet(RValue& result, int32_t argc, RValue* args, const char* countMessage, bool begin)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, countMessage)) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) return;
    // Both script setters come through here and differ only in which of the layer's two script
    // slots they fill.
    if (begin) SetLayerBeginScript(layer, args[1]);
    else SetLayerEndScript(layer, args[1]);
    // Runs after either slot is set, once the new script is already stored in the layer.
    LayerScriptInstance_Ensure(layer);
}

void F_LayerScriptBegin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    LayerScriptSet(result, argc, args, "layer_script_begin() - wrong number of arguments", true);
}

void F_LayerScriptEnd(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    LayerScriptSet(result, argc, args, "layer_script_end() - wrong number of arguments", false);
}

void LayerScriptGet(RValue& result, int32_t argc, RValue* args, const char* countMessage, bool begin)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, countMessage)) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) return;
    ReleaseValue(&result);
    // The real default is dropped and the result made a proper undefined value before CopyValue
    // writes to it. A missing layer returned earlier, so in that case the result is -1 and not
    // undefined.
    result.kind = VALUE_UNDEFINED;
    CopyValue(&result, begin ? &layer->beginScript : &layer->endScript);
}

void F_LayerGetScriptBegin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    LayerScriptGet(result, argc, args, "layer_get_script_begin() - wrong number of arguments", true);
}

void F_LayerGetScriptEnd(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    LayerScriptGet(result, argc, args, "layer_get_script_end() - wrong number of arguments", false);
}

// Sets the switch and the depth together and writes no result. The depth is stored even when the
// switch is turned off, and layer_get_forced_depth then still answers it.
void F_LayerForceDrawDepth(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!CountIs(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
    ForceDrawDepth = GetArgBool(args, 0);
    int32_t depth = GetArgInt32(args, 1);
    // Clamped as an integer, then stored as a float: 20000 becomes 16000 and -20000 becomes
    // -16000. Values in this range convert to float exactly.
    if (depth > kDrawDepthLimit) depth = kDrawDepthLimit;
    if (depth < -kDrawDepthLimit) depth = -kDrawDepthLimit;
    ForcedDrawDepth = static_cast<float>(depth);
}

void F_LayerIsDrawDepthForced(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, ForceDrawDepth ? 1.0 : 0.0);
}

void F_LayerGetForcedDepth(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, ForcedDrawDepth);
}

void F_LayerSetTargetRoom(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // An index naming no room is kept: GetTargetRoom then answers the running room.
    if (argc >= 1) TargetRoom = GetArgInt32(args, 0);
}

// Answers the stored index, not the room in use: after layer_reset_target_room this is -1, while
// the layer built-ins work on the running room.
void F_LayerGetTargetRoom(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, TargetRoom); }

// The target room is shared state that outlasts the call which set it. It affects every handler
// that asks GetTargetRoom, so a script that changes it needs this call to go back to the running
// room.
void F_LayerResetTargetRoom(RValue&, CInstance*, CInstance*, int32_t, RValue*) { TargetRoom = -1; }

}  // namespace

// Declared outside the unnamed namespace on purpose: inside it, this line would declare a separate
// function local to this file, and the registration below would refer to that one.
void F_LayerDepth(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Ties script names to handlers. In the field pairs the plain name writes and the "get" name
// reads, as with layer_x and layer_get_x; visibility uses "set" and "get". A name must be matched
// to the right half, since both handlers have the same signature and the compiler cannot catch a
// swap.
void RegisterLayerCoreBuiltins()
{
    Register("layer_get_id", F_LayerGetId);
    Register("layer_get_id_at_depth", F_LayerGetIdAtDepth);
    Register("layer_get_depth", F_LayerGetDepth);
    Register("layer_create", F_LayerCreate);
    Register("layer_destroy", F_LayerDestroy);
    Register("layer_destroy_instances", F_LayerDestroyInstances);
    Register("layer_exists", F_LayerExists);
    Register("layer_get_all", F_LayerGetAll);
    Register("layer_get_all_elements", F_LayerGetAllElements);
    Register("layer_get_name", F_LayerGetName);
    Register("layer_depth", F_LayerDepth);
    Register("layer_x", F_LayerX);
    Register("layer_y", F_LayerY);
    Register("layer_get_x", F_LayerGetX);
    Register("layer_get_y", F_LayerGetY);
    Register("layer_hspeed", F_LayerHspeed);
    Register("layer_vspeed", F_LayerVspeed);
    Register("layer_get_hspeed", F_LayerGetHspeed);
    Register("layer_get_vspeed", F_LayerGetVspeed);
    Register("layer_script_begin", F_LayerScriptBegin);
    Register("layer_script_end", F_LayerScriptEnd);
    Register("layer_shader", F_LayerShader);
    Register("layer_get_script_begin", F_LayerGetScriptBegin);
    Register("layer_get_script_end", F_LayerGetScriptEnd);
    Register("layer_get_shader", F_LayerGetShader);
    Register("layer_set_visible", F_LayerSetVisible);
    Register("layer_get_visible", F_LayerGetVisible);
    Register("layer_force_draw_depth", F_LayerForceDrawDepth);
    Register("layer_is_draw_depth_forced", F_LayerIsDrawDepthForced);
    Register("layer_get_forced_depth", F_LayerGetForcedDepth);
    Register("layer_set_target_room", F_LayerSetTargetRoom);
    Register("layer_get_target_room", F_LayerGetTargetRoom);
    Register("layer_reset_target_room", F_LayerResetTargetRoom);
}
