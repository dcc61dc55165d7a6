// The "layers" of a room in the manifest: background, instance, asset,
// tilemap and effect layers with their elements, referring to sprites,
// backgrounds and objects by name. Written as the room's layer records
// (version-2 games only).
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "pack_rooms.h"

namespace kvtool {

namespace {

struct LayerTypeName {
    const char* name;
    int32_t type;
};
constexpr LayerTypeName kLayerTypes[] = {
    {"background", 1}, {"instances", 2}, {"assets", 3}, {"tilemap", 4}, {"effect", 6},
};

// The members that belong to one layer type only, with that type.
struct TypedMember {
    const char* key;
    int32_t type;
};
// ReadLayer checks this table before the layer's other members, so that a key on the wrong kind of
// layer gets an error naming the kind it belongs to. A key missing here would still be refused by
// Done, but only as an unknown field.
constexpr TypedMember kTypedMembers[] = {
    {"background", 1}, {"instances", 2}, {"sprites", 3}, {"tiles", 3}, {"tileset", 4}, {"width", 4},
    {"height", 4},     {"cells", 4},     {"effectType", 6}, {"settings", 6},
};

// Cells a tilemap may hold: far beyond any room, small enough to write.
constexpr int64_t kMaxTilemapCells = int64_t(1) << 24;

const char* TypeName(int32_t type)
{
    for (const LayerTypeName& t : kLayerTypes)
        if (t.type == type) return t.name;
    return "?";
}

// Writes *type only on success. A value that is present but not a string, such as the number 1,
// falls through to the second error.
bool ReadType(PackFields& f, int32_t* type)
{
    json_object* v = f.Raw("type");
    if (!v) return f.Fail("type", "missing (background, instances, assets, tilemap or effect)");
    if (json_object_is_type(v, json_type_string)) {
        const std::string name = json_object_get_string(v);
        for (const LayerTypeName& t : kLayerTypes)
            if (name == t.name) {
                *type = t.type;
                return true;
            }
    }
    return f.Fail("type", "expected background, instances, assets, tilemap or effect");
}

// A speed type: 0 frames per second, 1 frames per game frame.
bool ReadSpeedType(PackFields& f, int32_t* out)
{
    // Goes through int64_t to reach the Int overload that takes a range; starting from *out keeps
    // the default when the member is absent.
    int64_t v = *out;
    f.Int("speedType", &v, 0, 1);
    *out = int32_t(v);
    return !f.Failed();
}

// "colour" and "alpha" as the layer records keep them: alpha in the top byte.
bool ReadColourAlpha(PackFields& f, uint32_t* out)
{
    // Unpacks the current value into both parts, so that giving only one member keeps the other
    // part as it was. An alpha of 0.5 is written back as lround(127.5) = 128, a top byte of 0x80.
    int32_t rgb = int32_t(*out & 0xFFFFFFu);
    float alpha = float(*out >> 24) / 255.0f;
    f.Colour("colour", &rgb);
    f.Float("alpha", &alpha);
    if (f.Failed()) return false;
    if (alpha < 0.0f || alpha > 1.0f) return f.Fail("alpha", "must be 0 to 1");
    *out = uint32_t(std::lround(alpha * 255.0f)) << 24 | uint32_t(rgb);
    return true;
}

// json is null when the layer has no "background" member: PackFields then reads an empty object
// and *b keeps its defaults.
bool ReadBackground(PackContext& ctx, json_object* json, const std::string& path, LayerBackgroundSpec* b)
{
    PackFields f(json, path, &ctx.error);
    if (f.Has("sprite") && !ctx.Lookup(f, "sprite", ctx.sprites, "sprite", &b->spriteIndex)) return false;
    f.BoolInt("visible", &b->visible);
    f.BoolInt("foreground", &b->foreground);
    f.BoolInt("tiledHorizontally", &b->tiledHorizontally);
    f.BoolInt("tiledVertically", &b->tiledVertically);
    f.BoolInt("stretch", &b->stretch);
    f.Float("imageIndex", &b->imageIndex);
    f.Float("imageSpeed", &b->imageSpeed);
    // The result can be ignored because an error stays in ctx.error, and ReadColourAlpha fails on
    // it.
    ReadSpeedType(f, &b->speedType);
    return ReadColourAlpha(f, &b->colour) && f.Done();
}

bool ReadSprite(PackContext& ctx, json_object* json, const std::string& path, LayerSpriteSpec* s)
{
    PackFields f(json, path, &ctx.error);
    if (!f.Has("sprite")) return f.Fail("sprite", "missing");
    if (!ctx.Lookup(f, "sprite", ctx.sprites, "sprite", &s->spriteIndex)) return false;
    f.Text("name", &s->name);
    f.Int("x", &s->x);
    f.Int("y", &s->y);
    f.Float("xScale", &s->xScale);
    f.Float("yScale", &s->yScale);
    f.Float("imageSpeed", &s->imageSpeed);
    ReadSpeedType(f, &s->speedType);
    f.Float("imageIndex", &s->imageIndex);
    f.Float("angle", &s->angle);
    return ReadColourAlpha(f, &s->colour) && f.Done();
}

bool ReadTile(PackContext& ctx, json_object* json, const std::string& path, LayerTileSpec* t)
{
    PackFields f(json, path, &ctx.error);
    if (!f.Has("sprite")) return f.Fail("sprite", "missing");
    if (!ctx.Lookup(f, "sprite", ctx.sprites, "sprite", &t->spriteIndex)) return false;
    f.Int("x", &t->x);
    f.Int("y", &t->y);
    f.Int("left", &t->sourceLeft);
    f.Int("top", &t->sourceTop);
    f.Int("width", &t->width);
    f.Int("height", &t->height);
    f.Float("xScale", &t->xScale);
    f.Float("yScale", &t->yScale);
    // Comes before the range checks because it returns false after any earlier getter error, so
    // they run only when the members were read properly.
    if (!ReadColourAlpha(f, &t->colour)) return false;
    if (t->sourceLeft < 0 || t->sourceTop < 0) return f.Fail(t->sourceLeft < 0 ? "left" : "top", "must be at least 0");
    if (t->width < 1 || t->height < 1) return f.Fail(t->width < 1 ? "width" : "height", "must be at least 1");
    return f.Done();
}

// Reads from the layer's own PackFields rather than a nested object, so Done is left to ReadLayer,
// which calls it once these keys are marked as read.
bool ReadTilemap(PackContext& ctx, PackFields& f, LayerSpec* l)
{
    if (!f.Has("tileset")) return f.Fail("tileset", "missing (a background name)");
    if (!ctx.Lookup(f, "tileset", ctx.backgrounds, "background", &l->tilesetIndex)) return false;
    f.Int("width", &l->width);
    f.Int("height", &l->height);
    json_object* cells = f.Array("cells");
    if (f.Failed()) return false;
    if (l->width < 0 || l->height < 0) return f.Fail(l->width < 0 ? "width" : "height", "must be at least 0");
    // Widened before multiplying, since 65536 x 65536 would overflow int32_t. The limit still
    // admits exactly 4096 x 4096 cells.
    const int64_t count = int64_t(l->width) * int64_t(l->height);
    if (count > kMaxTilemapCells) return f.Fail("width", "more than " + std::to_string(kMaxTilemapCells) + " cells");
    // Without "cells" the number given is 0, which passes only for a tilemap with a zero width or
    // height.
    const size_t given = cells ? json_object_array_length(cells) : 0;
    if (given != size_t(count))
        return f.Fail("cells", "needs width x height = " + std::to_string(count) + " cells, row by row (" +
                                   std::to_string(given) + " given)");
    for (size_t i = 0; i < given; ++i) {
        json_object* v = json_object_array_get_idx(cells, i);
        // Anything but an integer becomes -1 and so fails the same range test; int64_t leaves room
        // for words above INT32_MAX, such as 0x80000000.
        const int64_t word = json_object_is_type(v, json_type_int) ? json_object_get_int64(v) : -1;
        if (word < 0 || word > int64_t(UINT32_MAX))
            return f.Fail(("cells[" + std::to_string(i) + "]").c_str(), "expected a cell word 0 to 0xFFFFFFFF");
        l->cells.push_back(uint32_t(word));
    }
    return true;
}

// The value stays text whatever the kind; kind only selects the number stored beside it. An absent
// kind means float.
bool ReadEffectSetting(PackContext& ctx, json_object* json, const std::string& path, LayerEffectTripleSpec* t)
{
    PackFields f(json, path, &ctx.error);
    std::string kind = "float";
    f.Text("kind", &kind);
    f.Text("name", &t->name, false);
    f.Text("value", &t->value);
    if (f.Failed()) return false;
    if (!f.Has("name")) return f.Fail("name", "missing");
    if (kind == "float") t->kind = 0;
    else if (kind == "colour") t->kind = 1;
    else if (kind == "text") t->kind = 2;
    else return f.Fail("kind", "expected float, colour or text");
    return f.Done();
}

// Calls read(element, path, spec) for each entry of the array member `key`.
template <class Spec, class Read>
bool ReadList(PackFields& f, const char* key, std::vector<Spec>* out, Read read)
{
    // A missing array is an empty list and succeeds; one of the wrong type also gives null, and
    // the final Failed() tells the two apart.
    json_object* list = f.Array(key);
    for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
        Spec spec;
        if (!read(json_object_array_get_idx(list, i), IndexPath(f.PathOf(key), i), &spec)) return false;
        out->push_back(std::move(spec));
    }
    return !f.Failed();
}

// Reads the type first, since it decides which other members are allowed, then the members common
// to all layers, then those of the type. Instances are not stored in the layer: they are appended
// to room->instances, and instancesOf receives their positions for ResolveLayerInstances.
bool ReadLayer(PackContext& ctx, json_object* json, const std::string& path, RoomSpec* room, LayerSpec* l,
               std::vector<size_t>* instancesOf)
{
    PackFields f(json, path, &ctx.error);
    if (!ReadType(f, &l->type)) return false;
    for (const TypedMember& m : kTypedMembers)
        if (m.type != l->type && f.Has(m.key))
            return f.Fail(m.key, std::string("only goes with a layer of type ") + TypeName(m.type));
    f.Text("name", &l->name);
    f.Int("id", &l->id);
    f.Int("depth", &l->depth);
    f.Float("x", &l->x);
    f.Float("y", &l->y);
    f.Float("hspeed", &l->hspeed);
    f.Float("vspeed", &l->vspeed);
    f.BoolInt("visible", &l->visible);
    if (f.Failed()) return false;
    switch (l->type) {
    case 1:
        if (!ReadBackground(ctx, f.Raw("background"), f.PathOf("background"), &l->background)) return false;
        break;
    case 2: {
        json_object* list = f.Array("instances");
        for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
            RoomInstanceSpec in;
            // Taken before the push_back, so it is the index the instance will have: with 3
            // instances already in the room, this layer's first one gets 3.
            const size_t number = room->instances.size();
            if (!PackRoomInstance(ctx, json_object_array_get_idx(list, i), IndexPath(f.PathOf("instances"), i),
                                  room->name, number, &in))
                return false;
            room->instances.push_back(in);
            instancesOf->push_back(number);
        }
        break;
    }
    case 3: {
        auto sprite = [&ctx](json_object* j, const std::string& p, LayerSpriteSpec* s) {
            return ReadSprite(ctx, j, p, s);
        };
        auto tile = [&ctx](json_object* j, const std::string& p, LayerTileSpec* t) { return ReadTile(ctx, j, p, t); };
        if (!ReadList(f, "sprites", &l->sprites, sprite) || !ReadList(f, "tiles", &l->tiles, tile)) return false;
        break;
    }
    case 4:
        if (!ReadTilemap(ctx, f, l)) return false;
        break;
    case 6: {
        f.Text("effectType", &l->effectType);
        auto setting = [&ctx](json_object* j, const std::string& p, LayerEffectTripleSpec* t) {
            return ReadEffectSetting(ctx, j, p, t);
        };
        if (!ReadList(f, "settings", &l->triples, setting)) return false;
        break;
    }
    default: break;
    }
    // Comes last because the type's own members are marked as read only inside the switch.
    return f.Done();
}

}  // namespace

// Without a "layers" member it succeeds and leaves room and out alone, so the version check
// applies only to rooms that use layers.
bool PackRoomLayers(PackContext& ctx, PackFields& f, RoomSpec* room, PackedLayers* out)
{
    json_object* list = f.Array("layers");
    if (!list) return !f.Failed();
    if (ctx.writer->header.majorVersion < 2) return f.Fail("layers", "layers need a version-2 game");
    room->layerFormat = std::max<int16_t>(room->layerFormat, 2);  // a sequence list keeps format 3
    const size_t count = json_object_array_length(list);
    out->layers.resize(count);
    out->instancesOf.resize(count);
    std::set<int32_t> ids;
    for (size_t i = 0; i < count; ++i) {
        LayerSpec& l = out->layers[i];
        // The default id is the position plus one, set before ReadLayer so that an "id" member
        // replaces it. Defaults take part in the duplicate check: a first layer with id 2 clashes
        // with a second one without an id.
        l.id = int32_t(i + 1);
        const std::string path = IndexPath(f.PathOf("layers"), i);
        if (!ReadLayer(ctx, json_object_array_get_idx(list, i), path, room, &l, &out->instancesOf[i])) return false;
        if (!ids.insert(l.id).second)
            return ctx.error.Set(path + ".id: layer id " + std::to_string(l.id) + " is already used in this room");
    }
    return true;
}

// Turns the recorded positions into instance ids, read from room.instances at the time of the
// call; an id changed later would not reach the layers. The ids are appended, so a second call
// would list each of them twice.
void ResolveLayerInstances(const RoomSpec& room, PackedLayers* layers)
{
    for (size_t i = 0; i < layers->layers.size(); ++i)
        for (size_t at : layers->instancesOf[i]) layers->layers[i].instanceIds.push_back(room.instances[at].id);
}

}  // namespace kvtool
