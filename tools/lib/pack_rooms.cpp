// The "rooms" and "roomOrder" sections: rooms with their creation code,
// views, instances and layers (pack_layers.cpp). Instances without an "id" are numbered after the header's last
// instance id, skipping ids given explicitly; the header's last instance id
// is raised to the highest id placed so that ids made at run time never
// collide with a room's.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "pack_rooms.h"

namespace kvtool {

namespace {

// The first id an instance may take: above every instance id a room record may hold.
constexpr int64_t kFirstInstanceId = 100001;

}  // namespace

// Fills everything but the final id: an instance without one leaves here with id 0, and
// NumberInstances replaces that once the rooms have been read.
bool PackRoomInstance(PackContext& ctx, json_object* json, const std::string& path, const std::string& roomName,
                      size_t number, RoomInstanceSpec* in)
{
    PackFields f(json, path, &ctx.error);
    if (!f.Has("object")) return f.Fail("object", "missing");
    if (!ctx.Lookup(f, "object", ctx.objects, "object", &in->objectIndex)) return false;
    f.Int("x", &in->x);
    f.Int("y", &in->y);
    // 0 can mark "no id given" because a given id has to be at least kFirstInstanceId.
    in->id = 0;
    if (f.Has("id")) {
        // Read at 64 bits and held to 100001..INT32_MAX, so the cast to int32_t keeps the value.
        int64_t id = 0;
        f.Int("id", &id, kFirstInstanceId, INT32_MAX);
        in->id = int32_t(id);
    }
    f.Float("xScale", &in->xScale);
    f.Float("yScale", &in->yScale);
    f.Float("angle", &in->angle);
    f.Float("imageSpeed", &in->imageSpeed);
    f.Int("imageIndex", &in->imageIndex);
    // The reader works on the low 24 bits; a given colour then gets FF as its top byte, so one
    // read as 0x0000FF is stored as 0xFF0000FF. Without the member in->colour stays untouched, top
    // byte included.
    int32_t colour = int32_t(in->colour & 0xFFFFFF);
    if (f.Has("colour")) {
        f.Colour("colour", &colour);
        in->colour = 0xFF000000u | uint32_t(colour);
    }
    // Instance 3 of room "Hall" gets "zsl_RoomCC_Hall_3_Create" and "zsl_RoomCC_Hall_3_PreCreate",
    // so number must differ between the instances of one room.
    const std::string base = "zsl_RoomCC_" + roomName + "_" + std::to_string(number);
    if (!ctx.CodeRefMember(f, "creation", base + "_Create", &in->creationCode)) return false;
    if (!ctx.CodeRefMember(f, "preCreate", base + "_PreCreate", &in->preCreateCode)) return false;
    return f.Done();
}

namespace {

// The eight view slots of a room record.
constexpr size_t kViewSlots = 8;

bool PackView(PackContext& ctx, json_object* json, const std::string& path, RoomViewSpec* v)
{
    PackFields f(json, path, &ctx.error);
    f.BoolInt("visible", &v->visible);
    f.Int("viewX", &v->viewX);
    f.Int("viewY", &v->viewY);
    f.Int("viewWidth", &v->viewWidth);
    f.Int("viewHeight", &v->viewHeight);
    f.Int("portX", &v->portX);
    f.Int("portY", &v->portY);
    f.Int("portWidth", &v->portWidth);
    f.Int("portHeight", &v->portHeight);
    f.Int("borderHorizontal", &v->borderHorizontal);
    f.Int("borderVertical", &v->borderVertical);
    f.Int("speedHorizontal", &v->speedHorizontal);
    f.Int("speedVertical", &v->speedVertical);
    // The reads above record their errors in ctx.error and are checked once here, before the sizes
    // are judged.
    if (ctx.error.Failed()) return false;
    if (v->viewWidth <= 0 || v->viewHeight <= 0)
        return f.Fail(v->viewWidth <= 0 ? "viewWidth" : "viewHeight", "must be positive");
    if (v->portWidth <= 0 || v->portHeight <= 0)
        return f.Fail(v->portWidth <= 0 ? "portWidth" : "portHeight", "must be positive");
    // Following is optional; a name given here must resolve among ctx.objects or the view fails.
    if (f.Has("follow") && !ctx.Lookup(f, "follow", ctx.objects, "object", &v->followObject)) return false;
    return f.Done();
}

// The order of steps matters: the name is read before the code names built from it, and the room's
// own instances go in before those of its layers. Layers refer to instances by place in
// r->instances, because ids are settled later, across the rooms together.
bool PackRoom(PackContext& ctx, json_object* json, const std::string& path, RoomSpec* r, PackedLayers* layers)
{
    PackFields f(json, path, &ctx.error);
    f.Text("name", &r->name, false);
    f.Text("caption", &r->caption);
    f.Int("width", &r->width);
    f.Int("height", &r->height);
    f.Int("speed", &r->speed);
    f.BoolInt("persistent", &r->persistent);
    f.Colour("colour", &r->colour);
    f.BoolInt("showColour", &r->showColour);
    if (ctx.error.Failed()) return false;
    if (r->width <= 0 || r->height <= 0) return f.Fail(r->width <= 0 ? "width" : "height", "must be positive");
    if (r->speed <= 0) return f.Fail("speed", "must be positive");
    // Room "Hall" gets "zsl_Room_Hall_Create"; the instances use the prefix "zsl_RoomCC_" instead.
    if (!ctx.CodeRefMember(f, "creation", "zsl_Room_" + r->name + "_Create", &r->creationCode)) return false;
    if (json_object* physics = f.Raw("physics")) {
        // Its presence gives the room a physics world.
        PackFields p(physics, f.PathOf("physics"), &ctx.error);
        // Set before the members are read, so an empty object is enough to turn physics on.
        r->physics = 1;
        p.Float("gravityX", &r->gravityX);
        p.Float("gravityY", &r->gravityY);
        p.Float("pixelsToMetres", &r->pixelsToMetres);
        if (!p.Done()) return false;
    }
    int32_t viewsEnabled = 0;
    f.BoolInt("viewsEnabled", &viewsEnabled);
    // Bit 0 follows viewsEnabled alone: views that are listed without it are still stored.
    if (viewsEnabled) r->flags |= 0x1;
    json_object* views = f.Array("views");
    // Must come before the loop, which writes r->views[i] into exactly eight slots; a ninth view
    // would land past the end.
    if (views && json_object_array_length(views) > kViewSlots)
        return f.Fail("views", "at most " + std::to_string(kViewSlots) + " views");
    // Even a short list makes all eight slots: with two views given, slots 2 to 7 keep the
    // defaults of RoomViewSpec.
    if (views) r->views.resize(kViewSlots);
    for (size_t i = 0; views && i < json_object_array_length(views); ++i)
        if (!PackView(ctx, json_object_array_get_idx(views, i), IndexPath(f.PathOf("views"), i), &r->views[i]))
            return false;
    if (!PackRoomSequences(ctx, f, &r->sequences, &r->layerFormat)) return false;
    json_object* instances = f.Array("instances");
    for (size_t i = 0; instances && i < json_object_array_length(instances); ++i) {
        RoomInstanceSpec in;
        if (!PackRoomInstance(ctx, json_object_array_get_idx(instances, i), IndexPath(f.PathOf("instances"), i), r->name,
                          i, &in))
            return false;
        r->instances.push_back(in);
    }
    // Layers come last because they append to r->instances; loose instances thus keep the places
    // that match their numbers.
    return PackRoomLayers(ctx, f, r, layers) && f.Done();
}

// Gives every instance without an id the next free one; rejects duplicates.
bool NumberInstances(PackContext& ctx, std::vector<RoomSpec>& rooms)
{
    // Given ids are gathered from all rooms first; otherwise an instance in the first room could
    // be handed an id that the last room states explicitly.
    std::set<int32_t> taken;
    for (size_t r = 0; r < rooms.size(); ++r)
        for (size_t i = 0; i < rooms[r].instances.size(); ++i)
            if (rooms[r].instances[i].id != 0 && !taken.insert(rooms[r].instances[i].id).second)
                return ctx.error.Set(IndexPath(IndexPath("rooms", r) + ".instances", i) + ".id: instance id " +
                                     std::to_string(rooms[r].instances[i].id) + " is already used");
    HeaderSpec& header = ctx.writer->header;
    // Numbering starts one above the header's last id but not below 100001: a last id of 0 starts
    // at 100001, one of 100250 at 100251.
    int64_t next = std::max<int64_t>(kFirstInstanceId, int64_t(header.lastInstanceId) + 1);
    int64_t highest = header.lastInstanceId;
    for (RoomSpec& room : rooms) {
        for (RoomInstanceSpec& in : room.instances) {
            // With 100001 and 100003 given and a start of 100001, two open instances get 100002
            // and 100004. Handed-out ids need no entry in taken, since next moves upwards only.
            if (in.id == 0) {
                while (taken.count(int32_t(next))) ++next;
                // next is 64 bits wide so that it can step past INT32_MAX and be caught here,
                // before the narrowing store.
                if (next > INT32_MAX) return ctx.error.Set("rooms: instance ids run out");
                in.id = int32_t(next++);
            }
            // Given ids count too: an explicit 200000 lifts the header's last id to at least
            // 200000.
            highest = std::max<int64_t>(highest, in.id);
        }
    }
    header.lastInstanceId = uint32_t(highest);
    return true;
}

}  // namespace

// Works in stages over the whole section: read every room, number the instances, gather creation
// codes, put the ids into the layers, then hand over.
bool PackRooms(PackContext& ctx, json_object* list)
{
    std::vector<RoomSpec> rooms(json_object_array_length(list));
    std::vector<PackedLayers> layers(rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i)
        if (!PackRoom(ctx, json_object_array_get_idx(list, i), IndexPath("rooms", i), &rooms[i], &layers[i]))
            return false;
    if (!NumberInstances(ctx, rooms)) return false;
    // A negative code index means the instance has no creation code. The list follows room order,
    // then instance order.
    for (const RoomSpec& room : rooms)
        for (const RoomInstanceSpec& in : room.instances)
            if (in.creationCode >= 0) ctx.writer->instanceCreationCodes.push_back(in.creationCode);
    std::vector<std::vector<LayerSpec>> layersOfRoom(rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i) {
        // Needs the final ids and the room's instances still in place, so it runs after
        // NumberInstances and before rooms is moved away.
        ResolveLayerInstances(rooms[i], &layers[i]);
        layersOfRoom[i] = std::move(layers[i].layers);
    }
    // The two vectors run in parallel: entry i of each belongs to the same room.
    AddRoomsChunk(*ctx.writer, std::move(rooms), LayerRecordsEmitter(std::move(layersOfRoom)));
    return true;
}

// Writes room indices straight into the header, in the order named. ctx.rooms must already hold
// the rooms' names.
bool PackRoomOrder(PackContext& ctx, json_object* list)
{
    std::vector<int32_t>& order = ctx.writer->header.roomOrder;
    order.clear();
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* v = json_object_array_get_idx(list, i);
        // json-c would turn a number into text, so the type is tested first; otherwise 5 would be
        // looked up as a room called "5".
        const char* name = json_object_is_type(v, json_type_string) ? json_object_get_string(v) : nullptr;
        const std::string path = IndexPath("roomOrder", i);
        if (!name) return ctx.error.Set(path + ": expected a room name");
        auto it = ctx.rooms.find(name);
        if (it == ctx.rooms.end()) return ctx.error.Set(path + ": no room named \"" + name + "\"");
        order.push_back(it->second);
    }
    if (order.empty()) return ctx.error.Set("roomOrder: must name at least one room");
    return true;
}

}  // namespace kvtool
