// The "objects" and "timelines" sections: object definitions with their
// events, and timelines of moments. An event names its type by the script
// constant's name without "ev_" (or by number) and its subtype by number; a
// collision event may name the other object instead.
#include <iterator>
#include <set>
#include <utility>

#include "objects_chunk_writer.h"
#include "pack_context.h"
#include "timelines_chunk_writer.h"

namespace kvtool {

namespace {

// An entry's position in the table below is its type number, so entries must not be reordered and
// new ones belong at the end.
struct EventType {
    const char* name;  // the script constant without "ev_"
    const char* codeName;  // the part of generated code names
};

// Indexed by event type.
constexpr EventType kEventTypes[] = {
    {"create", "Create"},     {"destroy", "Destroy"},     {"alarm", "Alarm"},   {"step", "Step"},
    {"collision", "Collision"}, {"keyboard", "Keyboard"}, {"mouse", "Mouse"},   {"other", "Other"},
    {"draw", "Draw"},         {"keypress", "KeyPress"},   {"keyrelease", "KeyRelease"}, {"trigger", "Trigger"},
    {"cleanup", "CleanUp"},   {"gesture", "Gesture"},     {"pre_create", "PreCreate"},
};
constexpr int32_t kEventTypeCount = int32_t(std::size(kEventTypes));
// Must stay equal to the position of "collision" in the table above.
constexpr int32_t kCollisionEvent = 4;

// Accepts a number or a name. Names lose a leading "ev_" and two alternative spellings are mapped
// to the table's, so "ev_clean_up" and "cleanup" both give 12. Case matters.
bool EventTypeOf(PackFields& f, int32_t* type)
{
    json_object* v = f.Raw("type");
    if (!v) return f.Fail("type", "missing");
    if (json_object_is_type(v, json_type_int)) {
        // Taken at 64 bits so that the range test sees the number before it is narrowed. The test
        // also keeps PackEvent's later use of the type as a table index within bounds.
        const int64_t n = json_object_get_int64(v);
        if (n < 0 || n >= kEventTypeCount)
            return f.Fail("type", "event type out of range 0 to " + std::to_string(kEventTypeCount - 1));
        *type = int32_t(n);
        return true;
    }
    // A value that is neither a number nor a string becomes an empty name, which matches no entry
    // and ends in the error below.
    std::string name = json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "";
    // rfind with position 0 looks only at the start of the string, so this is a prefix test.
    if (name.rfind("ev_", 0) == 0) name.erase(0, 3);
    if (name == "clean_up") name = "cleanup";
    if (name == "precreate") name = "pre_create";
    for (int32_t k = 0; k < kEventTypeCount; ++k) {
        if (name == kEventTypes[k].name) {
            *type = k;
            return true;
        }
    }
    return f.Fail("type", "unknown event type (create, destroy, alarm, step, collision, keyboard, mouse, other, "
                          "draw, keypress, keyrelease, trigger, cleanup, gesture, pre_create or a number)");
}

// Reads one event of an object. The caller passes the same seen set for all events of that object
// and a fresh one for the next object.
bool PackEvent(PackContext& ctx, json_object* json, const std::string& path, const std::string& objectName,
               std::set<std::pair<int32_t, int32_t>>* seen, ObjectEventSpec* out)
{
    PackFields f(json, path, &ctx.error);
    if (ctx.error.Failed() || !EventTypeOf(f, &out->type)) return false;
    // The type has to be known first, because only a collision may give its subtype as an object's
    // name. The name becomes that object's index, which may belong to an object listed later.
    if (out->type == kCollisionEvent && f.Has("subtype")) {
        json_object* v = f.Raw("subtype");
        if (json_object_is_type(v, json_type_string)) {
            if (!ctx.Lookup(f, "subtype", ctx.objects, "object", &out->subtype)) return false;
        } else {
            f.Int("subtype", &out->subtype);
        }
    } else {
        f.Int("subtype", &out->subtype);
    }
    if (ctx.error.Failed()) return false;
    if (out->subtype < 0) return f.Fail("subtype", "must not be negative");
    // The pair identifies the event: alarm 0 and alarm 1 can stand side by side, but a second
    // alarm 0 is refused. A collision given once by name and once by the same object's index is
    // caught too.
    if (!seen->insert({out->type, out->subtype}).second)
        return f.Fail("type", "the object already has this event (type " + std::to_string(out->type) + ", subtype " +
                                  std::to_string(out->subtype) + ")");
    // Alarm 3 of the object "ball" gives "zsl_Object_ball_Alarm_3". For a collision the last
    // number is the other object's index.
    const std::string autoName = "zsl_Object_" + objectName + "_" + kEventTypes[out->type].codeName + "_" +
                                 std::to_string(out->subtype);
    int32_t index = -1;
    // Code is optional here: an event without any is kept and marked as having no action.
    if (!ctx.CodeRef(f, autoName, false, &index)) return false;
    out->hasAction = index >= 0;
    // 0 is also a valid code index, so readers must look at hasAction before using this value.
    out->codeIndex = index >= 0 ? index : 0;
    return f.Done();
}

// A sprite given by name (from "sprites") or by index.
bool SpriteRef(PackContext& ctx, PackFields& f, const char* key, int32_t* index)
{
    json_object* v = f.Raw(key);
    // Names work here because the sprite names were collected before any object is read. A number
    // is passed on as given, without looking in the table.
    if (v && json_object_is_type(v, json_type_string)) return ctx.Lookup(f, key, ctx.sprites, "sprite", index);
    f.Int(key, index);
    return !ctx.error.Failed();
}

// An object's "physics" member: its presence turns physics on. The shape by
// name or number; vertices as [x, y] pairs in pixels (a circle's are its
// centre and [radius, 0]).
bool PackObjectPhysics(PackContext& ctx, json_object* json, const std::string& path, ObjectSpec* o)
{
    PackFields f(json, path, &ctx.error);
    // Checked before physics is switched on, so a failed start does not mark the object as
    // physical.
    if (ctx.error.Failed()) return false;
    o->physics = true;
    if (json_object* shape = f.Raw("shape")) {
        static const char* const kShapes[] = {"circle", "box", "polygon"};
        if (json_object_is_type(shape, json_type_string)) {
            const std::string name = json_object_get_string(shape);
            // -1 stands for "not found" during the search. The position in kShapes is the stored
            // number, so "box" gives 1.
            o->shape = -1;
            for (int32_t k = 0; k < 3; ++k)
                if (name == kShapes[k]) o->shape = k;
            if (o->shape < 0) return f.Fail("shape", "unknown shape (circle, box, polygon or a number)");
        } else {
            f.Int("shape", &o->shape);
        }
    }
    f.Bool("sensor", &o->sensor);
    f.Float("density", &o->density);
    f.Float("restitution", &o->restitution);
    f.Int("group", &o->group);
    f.Float("linearDamping", &o->linearDamping);
    f.Float("angularDamping", &o->angularDamping);
    f.Float("friction", &o->friction);
    f.Bool("awake", &o->awake);
    f.Bool("kinematic", &o->kinematic);
    json_object* vertices = f.Array("vertices");
    for (size_t i = 0; vertices && i < json_object_array_length(vertices); ++i) {
        json_object* v = json_object_array_get_idx(vertices, i);
        const bool pair = json_object_is_type(v, json_type_array) && json_object_array_length(v) == 2;
        // Whole numbers and decimals are both accepted, so [3, 4.5] is a valid vertex. The lambda
        // answers false for anything that is not a pair, so it never indexes into a value of
        // another type.
        auto number = [&](size_t k) {
            json_object* n = pair ? json_object_array_get_idx(v, k) : nullptr;
            return n && (json_object_is_type(n, json_type_int) || json_object_is_type(n, json_type_double));
        };
        if (!pair || !number(0) || !number(1))
            return ctx.error.Set(IndexPath(f.PathOf("vertices"), i) + ": expected [x, y]");
        o->vertices.emplace_back(float(json_object_get_double(json_object_array_get_idx(v, 0))),
                                 float(json_object_get_double(json_object_array_get_idx(v, 1))));
    }
    return f.Done();
}

// Fills one object from its manifest entry. The names of all objects and sprites must have been
// collected already.
bool PackObject(PackContext& ctx, json_object* json, const std::string& path, ObjectSpec* o)
{
    PackFields f(json, path, &ctx.error);
    f.Text("name", &o->name, false);
    if (!SpriteRef(ctx, f, "sprite", &o->sprite) || !SpriteRef(ctx, f, "mask", &o->mask)) return false;
    f.Int("depth", &o->depth);
    f.Bool("visible", &o->visible);
    f.Bool("solid", &o->solid);
    f.Bool("persistent", &o->persistent);
    if (f.Has("parent")) {
        json_object* parent = f.Raw("parent");
        // An explicit null means no parent and leaves the field at its default.
        if (!json_object_is_type(parent, json_type_null) && !ctx.Lookup(f, "parent", ctx.objects, "object", &o->parent))
            return false;
        // at() throws if the name is not in the table; PackCollectNames has already put it there.
        // Longer loops are left to CheckParentCycles, since later parents are not known yet.
        if (o->parent == ctx.objects.at(o->name)) return f.Fail("parent", "an object cannot be its own parent");
    }
    if (json_object* physics = f.Raw("physics"))
        if (!PackObjectPhysics(ctx, physics, f.PathOf("physics"), o)) return false;
    // One set per object, so different objects may have the same event.
    std::set<std::pair<int32_t, int32_t>> seen;
    json_object* events = f.Array("events");
    for (size_t i = 0; events && i < json_object_array_length(events); ++i) {
        ObjectEventSpec e;
        if (!PackEvent(ctx, json_object_array_get_idx(events, i), IndexPath(f.PathOf("events"), i), o->name, &seen,
                       &e))
            return false;
        o->events.push_back(e);
    }
    return f.Done();
}

// A parent chain that comes back to an object would never end at run time.
bool CheckParentCycles(PackContext& ctx, const std::vector<ObjectSpec>& objects)
{
    // Walks up from each object until a negative parent ends the chain. Needs the parents of all
    // objects to be filled in.
    for (size_t i = 0; i < objects.size(); ++i) {
        int32_t at = objects[i].parent;
        for (size_t steps = 0; at >= 0; ++steps) {
            // The step limit catches chains that run into a loop without returning to their start.
            // With three objects and parents 0 to 1, 1 to 2 and 2 to 1, the walk from 0 never
            // meets 0 again, but stops once steps reaches 4.
            if (size_t(at) == i || steps > objects.size())
                return ctx.error.Set(IndexPath("objects", i) + ".parent: the parent chain of \"" + objects[i].name +
                                     "\" loops back on itself");
            at = objects[size_t(at)].parent;
        }
    }
    return true;
}

}  // namespace

bool PackObjects(PackContext& ctx, json_object* list)
{
    // Sized up front so that each object sits at the index its name was given in the first pass.
    std::vector<ObjectSpec> objects(json_object_array_length(list));
    for (size_t i = 0; i < objects.size(); ++i)
        if (!PackObject(ctx, json_object_array_get_idx(list, i), IndexPath("objects", i), &objects[i])) return false;
    // Must wait until every object is read, because a parent may be listed after its child.
    if (!CheckParentCycles(ctx, objects)) return false;
    SetObjectsChunk(*ctx.writer, std::move(objects));
    return true;
}

bool PackTimelines(PackContext& ctx, json_object* list)
{
    std::vector<TimelineSpec> timelines(json_object_array_length(list));
    for (size_t i = 0; i < timelines.size(); ++i) {
        TimelineSpec& t = timelines[i];
        PackFields f(json_object_array_get_idx(list, i), IndexPath("timelines", i), &ctx.error);
        f.Text("name", &t.name, false);
        json_object* moments = f.Array("moments");
        for (size_t k = 0; moments && k < json_object_array_length(moments); ++k) {
            PackFields m(json_object_array_get_idx(moments, k), IndexPath(f.PathOf("moments"), k), &ctx.error);
            int32_t step = -1;
            // Tested apart from the range, so that a missing step and a negative one give
            // different messages.
            if (!m.Has("step")) return m.Fail("step", "missing");
            m.Int("step", &step);
            // Without this stop, a step of the wrong type could go on to be judged as a number.
            if (ctx.error.Failed()) return false;
            if (step < 0) return m.Fail("step", "must not be negative");
            // Moments are kept in step order, each step once.
            if (!t.moments.empty() && step <= t.moments.back().first)
                return m.Fail("step", "steps must increase (after " + std::to_string(t.moments.back().first) + ")");
            int32_t index = -1;
            // Unlike an event, a moment must have code. A listing at step 30 of the timeline
            // "intro" is named "zsl_Timeline_intro_moment30"; as steps strictly increase, the
            // names within one timeline differ.
            if (!ctx.CodeRef(m, "zsl_Timeline_" + t.name + "_moment" + std::to_string(step), true, &index) ||
                !m.Done())
                return false;
            t.moments.push_back({step, index});
        }
        if (!f.Done()) return false;
    }
    // Handed over only when every timeline has passed, so a failure leaves no partial chunk from
    // this function.
    SetTimelinesChunk(*ctx.writer, std::move(timelines));
    return true;
}

}  // namespace kvtool
