// Reading skeleton descriptions from their JSON text.
#include "platform/skeleton_timelines.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Carries a failure from any depth of the reading code up to spSkeletonJson_readSkeletonData,
// which turns the text into json->error. It does not leave this file.
struct ReadError {
    std::string text;
};

[[noreturn]] void FailRead(const std::string& text) { throw ReadError{text}; }

// Null for a missing key, for a JSON null and when o is not an object, so lookups can be chained
// without a test between them. The result is borrowed from the parsed tree and must not be
// released by the caller.
json_object* Get(json_object* o, const char* key)
{
    json_object* v = nullptr;
    if (!o || !json_object_is_type(o, json_type_object) || !json_object_object_get_ex(o, key, &v)) return nullptr;
    return v;
}

// Only real JSON numbers count: the text "5" in quotes gives the fallback.
float Float(json_object* o, const char* key, float fallback)
{
    json_object* v = Get(o, key);
    if (!v || !(json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int))) return fallback;
    return float(json_object_get_double(v));
}

// Fractions are cut off, so 2.9 reads as 2.
int Int(json_object* o, const char* key, int fallback)
{
    json_object* v = Get(o, key);
    if (!v || !(json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int))) return fallback;
    const double d = json_object_get_double(v);
    // The range is tested before the cast because converting a double that int cannot hold is
    // undefined.
    return d >= -2147483648.0 && d < 2147483648.0 ? int(d) : fallback;  // NaN too
}

// A count or an index that a number array holds: -1 when the number is
// negative, not a number or past int's range.
int IndexOf(float f)
{
    // Written as a positive test so that NaN, which fails every comparison, ends up at -1.
    return f >= 0.0f && f < 2147483648.0f ? int(f) : -1;
}

// Returns a copy, so the text outlives the parsed tree. A null fallback becomes an empty string.
std::string String(json_object* o, const char* key, const char* fallback)
{
    json_object* v = Get(o, key);
    if (!v || !json_object_is_type(v, json_type_string)) return fallback ? fallback : "";
    return json_object_get_string(v);
}

// The numbers 0 and 1 are not taken as booleans; they give the fallback.
bool Bool(json_object* o, const char* key, bool fallback)
{
    json_object* v = Get(o, key);
    if (!v || !json_object_is_type(v, json_type_boolean)) return fallback;
    return json_object_get_boolean(v) != 0;
}

// An absent section or one of the wrong type has length 0, which lets the loops below run over it
// without a separate check.
size_t Length(json_object* array)
{
    return array && json_object_is_type(array, json_type_array) ? json_object_array_length(array) : 0;
}

json_object* At(json_object* array, size_t i) { return json_object_array_get_idx(array, i); }

// Gives one float per element, 0 for a JSON null, so positions in the result match positions in
// the array.
std::vector<float> Floats(json_object* array)
{
    std::vector<float> out;
    for (size_t i = 0; i < Length(array); ++i) out.push_back(float(json_object_get_double(At(array, i))));
    return out;
}

int HexByte(const std::string& s, size_t at)
{
    // Missing digits read as 255, so a colour that is cut short gets full channels.
    if (at + 2 > s.size()) return 255;
    char part[3] = {s[at], s[at + 1], 0};
    char* end = nullptr;
    const long v = std::strtol(part, &end, 16);
    // strtol has to consume both characters: "80" gives 128, while "8g" stops after one and gives
    // 255.
    return end == part + 2 ? int(v) : 255;
}

// "RRGGBBAA" or "RRGGBB".
spColor Color(const std::string& hex, bool hasAlpha)
{
    // Without alpha, "ff8000" becomes r 1, g 0.502, b 0 and a 1.
    spColor c;
    c.r = float(HexByte(hex, 0)) / 255;
    c.g = float(HexByte(hex, 2)) / 255;
    c.b = float(HexByte(hex, 4)) / 255;
    c.a = hasAlpha ? float(HexByte(hex, 6)) / 255 : 1;
    return c;
}

// Accepts the curve in three shapes: a name, an array of four control values, or a number with the
// other three beside it in the key. Whatever fits none of them keeps the default curve.
SkeletonCurve Curve(json_object* key)
{
    SkeletonCurve c;
    json_object* curve = Get(key, "curve");
    if (!curve) return c;
    if (json_object_is_type(curve, json_type_string)) {
        // Any other name, such as "linear", leaves the default type.
        if (std::strcmp(json_object_get_string(curve), "stepped") == 0) c.type = SKELETON_CURVE_STEPPED;
        return c;
    }
    if (json_object_is_type(curve, json_type_array)) {
        const std::vector<float> v = Floats(curve);
        if (v.size() < 4) return c;
        c.type = SKELETON_CURVE_BEZIER;
        // Only the first four numbers are used, and one curve serves all values of the key.
        c.cx1 = v[0], c.cy1 = v[1], c.cx2 = v[2], c.cy2 = v[3];
        return c;
    }
    // In this shape "curve" itself holds the first control value, and c2, c3 and c4 are its
    // neighbours in the key object; left out, they make the second control point (1, 1).
    c.type = SKELETON_CURVE_BEZIER;
    c.cx1 = float(json_object_get_double(curve));
    c.cy1 = Float(key, "c2", 0);
    c.cx2 = Float(key, "c3", 1);
    c.cy2 = Float(key, "c4", 1);
    return c;
}

// Fills one spSkeletonData from a parsed tree, and serves for a single read. Most objects are put
// into the data as soon as they are made, so when FailRead throws halfway the caller can free
// everything by disposing of the data. Attachments, animations and timelines are held by
// unique_ptr until they are complete.
class Reader {
public:
    Reader(spSkeletonJson* json, spSkeletonData* data) : json_(json), data_(data) {}

    void Read(json_object* root)
    {
        if (!root || !json_object_is_type(root, json_type_object)) FailRead("skeleton text is not a JSON object");
        json_object* skeleton = Get(root, "skeleton");
        // The "version" entry counts only when "spine" is missing or is not a string.
        data_->version = String(skeleton, "spine", String(skeleton, "version", "").c_str());
        data_->width = Float(skeleton, "width", 0);
        data_->height = Float(skeleton, "height", 0);
        // The order matters because names are resolved at once: slots and IK constraints look up
        // bones, skins look up slots, and animations look up all of these and the events.
        ReadBones(Get(root, "bones"));
        ReadSlots(Get(root, "slots"));
        ReadIk(Get(root, "ik"));
        ReadSkins(Get(root, "skins"));
        // Waits until every skin is read, so a linked mesh may name a parent in a skin that comes
        // later in the text.
        ResolveLinkedMeshes();
        ReadEvents(Get(root, "events"));
        json_object* animations = Get(root, "animations");
        if (animations && json_object_is_type(animations, json_type_object)) {
            json_object_object_foreach(animations, name, value) ReadAnimation(name, value);
        }
    }

private:
    // The fallback is scaled too: at scale 0.5 a region without a width gets 32 * 0.5 = 16.
    float Scaled(json_object* o, const char* key, float fallback) { return Float(o, key, fallback) * json_->scale; }

    // A parent has to be listed before its children, since the lookup sees only the bones read so
    // far.
    void ReadBones(json_object* bones)
    {
        for (size_t i = 0; i < Length(bones); ++i) {
            json_object* b = At(bones, i);
            auto* bd = new spBoneData();
            data_->bones.push_back(bd);
            // The index is the position in data_->bones; weighted vertices and bone timelines
            // refer to bones by it.
            bd->index = int(i);
            bd->name = String(b, "name", "");
            if (bd->name.empty()) FailRead("bone without a name");
            const std::string parent = String(b, "parent", "");
            if (!parent.empty()) {
                bd->parent = spSkeletonData_findBone(data_, parent.c_str());
                // The new bone is already in the list under its name, so one that names itself as
                // parent can find itself; the second test refuses that.
                if (!bd->parent || bd->parent == bd) FailRead("Parent bone not found: " + parent);
            }
            bd->length = Scaled(b, "length", 0);
            bd->x = Scaled(b, "x", 0);
            bd->y = Scaled(b, "y", 0);
            bd->rotation = Float(b, "rotation", 0);
            bd->scaleX = Float(b, "scaleX", 1);
            bd->scaleY = Float(b, "scaleY", 1);
            bd->shearX = Float(b, "shearX", 0);
            bd->shearY = Float(b, "shearY", 0);
        }
    }

    // Slots are numbered by position. Skins, slot timelines and draw orders store this number.
    void ReadSlots(json_object* slots)
    {
        for (size_t i = 0; i < Length(slots); ++i) {
            json_object* s = At(slots, i);
            auto* sd = new spSlotData();
            data_->slots.push_back(sd);
            sd->index = int(i);
            sd->name = String(s, "name", "");
            const std::string bone = String(s, "bone", "");
            sd->boneData = spSkeletonData_findBone(data_, bone.c_str());
            // Bones without a name were refused earlier, so a slot that names no bone fails here
            // too.
            if (!sd->boneData) FailRead("Slot bone not found: " + bone);
            // Looked up first so that an absent colour leaves the default of spSlotData in place.
            if (Get(s, "color")) sd->color = Color(String(s, "color", "ffffffff"), true);
            if (Get(s, "dark")) {
                // The dark colour has no alpha digits. The flag tells a slot given a black one
                // from a slot given none.
                sd->darkColor = Color(String(s, "dark", "000000"), false);
                sd->hasDarkColor = true;
            }
            sd->attachmentName = String(s, "attachment", "");
            const std::string blend = String(s, "blend", "normal");
            // An unknown blend name falls through to normal and is not an error.
            sd->blendMode = blend == "additive"   ? SP_BLEND_MODE_ADDITIVE
                            : blend == "multiply" ? SP_BLEND_MODE_MULTIPLY
                            : blend == "screen"   ? SP_BLEND_MODE_SCREEN
                                                  : SP_BLEND_MODE_NORMAL;
        }
    }

    void ReadIk(json_object* iks)
    {
        for (size_t i = 0; i < Length(iks); ++i) {
            json_object* o = At(iks, i);
            auto* ik = new spIkConstraintData();
            data_->ikConstraints.push_back(ik);
            ik->name = String(o, "name", "");
            json_object* bones = Get(o, "bones");
            // A constraint takes at most two bones; further names are not even looked up.
            for (size_t b = 0; b < Length(bones) && b < 2; ++b) {
                // A JSON null yields a null name, which FindByName answers with null, so it fails
                // like an unknown bone.
                const char* name = json_object_get_string(At(bones, b));
                spBoneData* bd = spSkeletonData_findBone(data_, name);
                if (!bd) FailRead(std::string("IK bone not found: ") + (name ? name : ""));
                ik->bones.push_back(bd);
            }
            const std::string target = String(o, "target", "");
            ik->target = spSkeletonData_findBone(data_, target.c_str());
            if (!ik->target) FailRead("IK target bone not found: " + target);
            ik->mix = Float(o, "mix", 1);
            // The flag becomes a sign: true or absent gives 1, false gives -1.
            ik->bendDirection = Bool(o, "bendPositive", true) ? 1 : -1;
        }
    }

    void ReadSkins(json_object* skins)
    {
        if (!skins) return;
        // Skins come either as an array of objects that carry their own name, or as one object
        // keyed by skin name whose values are the attachments directly.
        if (json_object_is_type(skins, json_type_array)) {
            for (size_t i = 0; i < Length(skins); ++i) {
                json_object* s = At(skins, i);
                ReadSkin(String(s, "name", "").c_str(), Get(s, "attachments"));
            }
        } else if (json_object_is_type(skins, json_type_object)) {
            json_object_object_foreach(skins, name, value) ReadSkin(name, value);
        }
    }

    void ReadSkin(const char* name, json_object* slots)
    {
        auto* skin = new spSkin();
        skin->name = name;
        // Added before its attachments are read, so a failure among them leaves the skin owned by
        // the data.
        data_->skins.push_back(skin);
        if (skin->name == "default") data_->defaultSkin = skin;
        if (!slots || !json_object_is_type(slots, json_type_object)) return;
        json_object_object_foreach(slots, slotName, attachments)
        {
            spSlotData* slot = spSkeletonData_findSlot(data_, slotName);
            // The slot name is checked before the type of its value, so an unknown slot fails even
            // when nothing is listed under it.
            if (!slot) FailRead(std::string("Skin slot not found: ") + slotName);
            if (!json_object_is_type(attachments, json_type_object)) continue;
            json_object_object_foreach(attachments, key, value)
            {
                // Null here means a path attachment, which is passed over; real failures throw.
                // The skin stores the attachment under the key, which may differ from the
                // attachment's own name.
                if (spAttachment* a = ReadAttachment(skin, slot->index, key, value))
                    spSkin_setAttachment(skin, slot->index, key, a);
            }
        }
    }

    // Reads both vertex layouts. The argument vertexCount2 is the number of coordinates, two per
    // vertex, and decides which layout the array has.
    void ReadVertices(json_object* map, spVertexAttachment* a, int vertexCount2)
    {
        const std::vector<float> v = Floats(Get(map, "vertices"));
        a->worldVerticesLength = vertexCount2;
        // Plain vertices need exactly two numbers each. A weighted vertex tied to at least one
        // bone takes five or more, so the lengths tell the layouts apart.
        if (int(v.size()) == vertexCount2) {
            a->vertices = v;
            for (float& f : a->vertices) f *= json_->scale;
            return;
        }
        // Weighted: per vertex a bone count, then bone, x, y, weight per bone.
        for (size_t i = 0; i < v.size();) {
            // The run 2, 0, 10, 5, 0.75, 3, -4, 2, 0.25 is one vertex on bones 0 and 3. It appends
            // 2, 0, 3 to bones and the two x, y, weight triples to vertices.
            const int count = IndexOf(v[i++]);
            // Checks the whole group at once, so the inner loop can read four numbers per bone
            // without testing each.
            if (count < 0 || i + size_t(count) * 4 > v.size()) FailRead("weighted vertices are cut short");
            a->bones.push_back(count);
            for (int b = 0; b < count; ++b, i += 4) {
                const int bone = IndexOf(v[i]);
                if (bone < 0 || size_t(bone) >= data_->bones.size()) FailRead("weighted vertex names no bone");
                a->bones.push_back(bone);
                a->vertices.push_back(v[i + 1] * json_->scale);
                a->vertices.push_back(v[i + 2] * json_->scale);
                // The weight is a share, not a length, so the scale does not apply to it.
                a->vertices.push_back(v[i + 3]);
            }
        }
        // The bones list has one entry per vertex plus one per influence, and vertices has three
        // per influence. The difference is the vertex count: for the run above 3 - 6 / 3 = 1,
        // doubled to 2.
        if (int(a->bones.size() - a->vertices.size() / 3) * 2 != vertexCount2) FailRead("weighted vertex count differs");
    }

    // Builds one attachment through the loader and fills it from the map; the skin receives it
    // only on success. The name falls back to the key and the path to the name, so an entry "head"
    // with neither uses the atlas region "head".
    spAttachment* ReadAttachment(spSkin* skin, int slotIndex, const char* key, json_object* map)
    {
        const std::string name = String(map, "name", key);
        const std::string path = String(map, "path", name.c_str());
        const std::string type = String(map, "type", "region");
        spAttachmentType kind = SP_ATTACHMENT_REGION;
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") kind = SP_ATTACHMENT_MESH;
        else if (type == "linkedmesh") kind = SP_ATTACHMENT_LINKED_MESH;
        else if (type == "boundingbox") kind = SP_ATTACHMENT_BOUNDING_BOX;
        else if (type == "point") kind = SP_ATTACHMENT_POINT;
        else if (type == "clipping") kind = SP_ATTACHMENT_CLIPPING;
        else if (type == "path") kind = SP_ATTACHMENT_PATH;
        else if (type != "region") FailRead("Unknown attachment type: " + type);
        // Has to return before the loader is asked, because the loader reports path attachments as
        // unsupported, which would fail the whole read.
        if (kind == SP_ATTACHMENT_PATH) return nullptr;     // read over: paths are not drawn or applied
        spAttachment* a =
            spAttachmentLoader_createAttachment(json_->loader, skin, kind, name.c_str(), path.c_str());
        if (!a) FailRead(json_->loader->error);
        // Frees the attachment if a FailRead below throws; the release at the end hands it to the
        // caller.
        std::unique_ptr<spAttachment> holder(a);
        switch (kind) {
        case SP_ATTACHMENT_REGION: {
            auto* r = static_cast<spRegionAttachment*>(a);
            r->x = Scaled(map, "x", 0);
            r->y = Scaled(map, "y", 0);
            r->scaleX = Float(map, "scaleX", 1);
            r->scaleY = Float(map, "scaleY", 1);
            r->rotation = Float(map, "rotation", 0);
            r->width = Scaled(map, "width", 32);
            r->height = Scaled(map, "height", 32);
            if (Get(map, "color")) r->color = Color(String(map, "color", "ffffffff"), true);
            // Called once position, scale, rotation and size are all set.
            spRegionAttachment_updateOffset(r);
            break;
        }
        case SP_ATTACHMENT_MESH:
        case SP_ATTACHMENT_LINKED_MESH: {
            auto* m = static_cast<spMeshAttachment*>(a);
            if (Get(map, "color")) m->color = Color(String(map, "color", "ffffffff"), true);
            m->width = Scaled(map, "width", 0);
            m->height = Scaled(map, "height", 0);
            if (kind == SP_ATTACHMENT_LINKED_MESH) {
                // From here on a linked mesh counts as an ordinary mesh. Its geometry is still
                // empty until ResolveLinkedMeshes copies the parent's, so only the names needed to
                // find the parent are noted.
                m->type = SP_ATTACHMENT_MESH;
                linked_.push_back({m, String(map, "skin", "default"), slotIndex, String(map, "parent", "")});
                break;
            }
            m->regionUVs = Floats(Get(map, "uvs"));
            if (m->regionUVs.size() % 2) FailRead("mesh uvs are odd");
            // The number of uv values is also the number of coordinates expected, as each vertex
            // has one u, v pair.
            ReadVertices(map, m, int(m->regionUVs.size()));
            json_object* triangles = Get(map, "triangles");
            for (size_t i = 0; i < Length(triangles); ++i) {
                const int t = json_object_get_int(At(triangles, i));
                // Eight uv numbers make four vertices, so indexes 0 to 3 pass and 4 fails.
                if (t < 0 || size_t(t) * 2 >= m->regionUVs.size()) FailRead("mesh triangle names no vertex");
                m->triangles.push_back((unsigned short)t);
            }
            // The text counts hull vertices, while hullLength counts coordinates: 4 becomes 8.
            m->hullLength = Int(map, "hull", 0) * 2;
            spMeshAttachment_updateUVs(m);
            break;
        }
        case SP_ATTACHMENT_BOUNDING_BOX:
        case SP_ATTACHMENT_CLIPPING: {
            auto* v = static_cast<spVertexAttachment*>(a);
            const int count = Int(map, "vertexCount", 0);
            // Bounded before it is doubled, so count * 2 cannot overflow.
            if (count < 0 || count > 65535) FailRead("bad vertex count");
            ReadVertices(map, v, count * 2);
            if (kind == SP_ATTACHMENT_CLIPPING) {
                const std::string end = String(map, "end", "");
                // An end name that matches no slot leaves endSlot null and does not fail the read.
                static_cast<spClippingAttachment*>(a)->endSlot = spSkeletonData_findSlot(data_, end.c_str());
            }
            break;
        }
        case SP_ATTACHMENT_POINT: {
            auto* p = static_cast<spPointAttachment*>(a);
            p->x = Scaled(map, "x", 0);
            p->y = Scaled(map, "y", 0);
            p->rotation = Float(map, "rotation", 0);
            break;
        }
        default:
            break;
        }
        return holder.release();
    }

    // Completes the meshes noted in linked_ by copying the geometry of their parents. Each keeps
    // its own colour, size and atlas region, which is why its final uvs are computed anew.
    void ResolveLinkedMeshes()
    {
        for (const Linked& l : linked_) {
            spSkin* skin = spSkeletonData_findSkin(data_, l.skin.c_str());
            if (!skin) FailRead("Skin not found: " + l.skin);
            // The cast gives null both when nothing has that name and when the attachment found is
            // not a mesh, so one test covers both.
            auto* parent = dynamic_cast<spMeshAttachment*>(spSkin_getAttachment(skin, l.slotIndex, l.parent.c_str()));
            if (!parent) FailRead("Parent mesh not found: " + l.parent);
            spMeshAttachment* m = l.mesh;
            m->parentMesh = parent;
            m->bones = parent->bones;
            m->vertices = parent->vertices;
            m->worldVerticesLength = parent->worldVerticesLength;
            m->regionUVs = parent->regionUVs;
            m->triangles = parent->triangles;
            m->hullLength = parent->hullLength;
            spMeshAttachment_updateUVs(m);
        }
    }

    // Events are an object keyed by name. The values read here are defaults that a key in an
    // animation may override.
    void ReadEvents(json_object* events)
    {
        if (!events || !json_object_is_type(events, json_type_object)) return;
        json_object_object_foreach(events, name, value)
        {
            auto* e = new spEventData();
            data_->events.push_back(e);
            e->name = name;
            e->intValue = Int(value, "int", 0);
            e->floatValue = Float(value, "float", 0);
            e->stringValue = String(value, "string", "");
        }
    }

    // Keys of a curve timeline: the time, the values named, the curve.
    template <typename T>
    void ReadCurveKeys(T* t, json_object* keys, const char* const* names, const float* defaults, float scale,
                       float* duration)
    {
        // Each key adds one entry to frames and to curves and valuesPerKey entries to values, so
        // the three lists stay in step. The names and defaults arrays must hold at least
        // valuesPerKey entries.
        for (size_t k = 0; k < Length(keys); ++k) {
            json_object* key = At(keys, k);
            const float time = Float(key, "time", 0);
            // Equal times are allowed; only a step backwards fails.
            if (!t->frames.empty() && time < t->frames.back()) FailRead("keys are not in time order");
            t->frames.push_back(time);
            for (int v = 0; v < t->valuesPerKey; ++v) {
                // A missing field takes the unscaled default: 0 for translation or shear, 1 for
                // scale.
                float value = defaults[v];
                json_object* field = names[v] ? Get(key, names[v]) : nullptr;
                // Rotation keys may call their number "value" instead of "angle"; "angle" wins
                // when both are there.
                if (v == 0 && !field && std::strcmp(names[0], "angle") == 0) field = Get(key, "value");
                if (field) value = float(json_object_get_double(field)) * scale;
                t->values.push_back(value);
            }
            t->curves.push_back(Curve(key));
            *duration = std::max(*duration, time);
        }
    }

    // Reads every timeline group of one animation, passing the same duration through all of them.
    // It ends as the latest key time seen: with a last rotation key at 1.5 and a last event at 2.0
    // it is 2.0.
    void ReadAnimation(const char* name, json_object* map)
    {
        auto animation = std::make_unique<spAnimation>();
        animation->name = name;
        float duration = 0;
        json_object* bones = Get(map, "bones");
        if (bones && json_object_is_type(bones, json_type_object)) {
            json_object_object_foreach(bones, boneName, timelines)
            {
                spBoneData* bone = spSkeletonData_findBone(data_, boneName);
                if (!bone) FailRead(std::string("Bone not found: ") + boneName);
                if (!json_object_is_type(timelines, json_type_object)) continue;
                json_object_object_foreach(timelines, kind, keys)
                {
                    auto t = std::make_unique<SkeletonBoneTimeline>();
                    t->boneIndex = bone->index;
                    static const char* const kAngle[] = {"angle"};
                    static const char* const kXY[] = {"x", "y"};
                    static const float kZero[] = {0, 0};
                    static const float kOne[] = {1, 1};
                    if (std::strcmp(kind, "rotate") == 0) {
                        t->property = SKELETON_ROTATE;
                        ReadCurveKeys(t.get(), keys, kAngle, kZero, 1, &duration);
                    } else {
                        // Has to be set before ReadCurveKeys, which reads this many values for
                        // each key.
                        t->valuesPerKey = 2;
                        if (std::strcmp(kind, "translate") == 0) {
                            t->property = SKELETON_TRANSLATE;
                            // Of the bone timelines only translation is a length, so it alone gets
                            // the skeleton's scale.
                            ReadCurveKeys(t.get(), keys, kXY, kZero, json_->scale, &duration);
                        } else if (std::strcmp(kind, "scale") == 0) {
                            t->property = SKELETON_SCALE;
                            ReadCurveKeys(t.get(), keys, kXY, kOne, 1, &duration);
                        } else if (std::strcmp(kind, "shear") == 0) {
                            t->property = SKELETON_SHEAR;
                            ReadCurveKeys(t.get(), keys, kXY, kZero, 1, &duration);
                        } else {
                            // Leaves before any key is read, so such a timeline adds nothing to
                            // the duration; the unique_ptr frees it.
                            continue;   // other bone timelines are not applied
                        }
                    }
                    // A timeline without keys is dropped here.
                    if (!t->frames.empty()) animation->timelines.push_back(t.release());
                }
            }
        }
        ReadSlotTimelines(animation.get(), Get(map, "slots"), &duration);
        json_object* order = Get(map, "drawOrder");
        // Both spellings of the key are accepted, the mixed-case one first.
        if (!order) order = Get(map, "draworder");
        ReadDrawOrder(animation.get(), order, &duration);
        ReadEventKeys(animation.get(), Get(map, "events"), &duration);
        ReadDeform(animation.get(), Get(map, "deform"), &duration);
        animation->duration = duration;
        // The animation joins the data only when complete. If a read above throws, the unique_ptr
        // disposes of it.
        data_->animations.push_back(animation.release());
    }

    // Handles attachment and colour timelines; other kinds are passed over, and their keys do not
    // lengthen the animation.
    void ReadSlotTimelines(spAnimation* animation, json_object* slots, float* duration)
    {
        if (!slots || !json_object_is_type(slots, json_type_object)) return;
        json_object_object_foreach(slots, slotName, timelines)
        {
            spSlotData* slot = spSkeletonData_findSlot(data_, slotName);
            if (!slot) FailRead(std::string("Slot not found: ") + slotName);
            if (!json_object_is_type(timelines, json_type_object)) continue;
            json_object_object_foreach(timelines, kind, keys)
            {
                if (std::strcmp(kind, "attachment") == 0) {
                    auto t = std::make_unique<SkeletonAttachmentTimeline>();
                    t->slotIndex = slot->index;
                    for (size_t k = 0; k < Length(keys); ++k) {
                        json_object* key = At(keys, k);
                        const float time = Float(key, "time", 0);
                        if (!t->frames.empty() && time < t->frames.back()) FailRead("keys are not in time order");
                        t->frames.push_back(time);
                        // A missing or null name is stored as an empty string, so names keeps one
                        // entry per frame.
                        t->names.push_back(String(key, "name", ""));
                        *duration = std::max(*duration, time);
                    }
                    animation->timelines.push_back(t.release());
                } else if (std::strcmp(kind, "color") == 0 || std::strcmp(kind, "rgba") == 0) {
                    auto t = std::make_unique<SkeletonColorTimeline>();
                    t->slotIndex = slot->index;
                    t->valuesPerKey = 4;
                    for (size_t k = 0; k < Length(keys); ++k) {
                        json_object* key = At(keys, k);
                        const float time = Float(key, "time", 0);
                        if (!t->frames.empty() && time < t->frames.back()) FailRead("keys are not in time order");
                        t->frames.push_back(time);
                        // A key without a colour counts as opaque white.
                        const spColor c = Color(String(key, "color", "ffffffff"), true);
                        t->values.insert(t->values.end(), {c.r, c.g, c.b, c.a});
                        t->curves.push_back(Curve(key));
                        *duration = std::max(*duration, time);
                    }
                    animation->timelines.push_back(t.release());
                }
            }
        }
    }

    // Turns each key's list of moved slots into a full order: entry i holds the index of the slot
    // drawn at place i. A key without offsets stores an empty order.
    void ReadDrawOrder(spAnimation* animation, json_object* keys, float* duration)
    {
        if (!Length(keys)) return;
        auto t = std::make_unique<SkeletonDrawOrderTimeline>();
        const int count = int(data_->slots.size());
        for (size_t k = 0; k < Length(keys); ++k) {
            json_object* key = At(keys, k);
            const float time = Float(key, "time", 0);
            if (!t->frames.empty() && time < t->frames.back()) FailRead("keys are not in time order");
            t->frames.push_back(time);
            *duration = std::max(*duration, time);
            json_object* offsets = Get(key, "offsets");
            std::vector<int> order;
            if (Length(offsets)) {
                // Slots with offsets move; the rest keep their relative order
                // in the places left.
                order.assign(size_t(count), -1);
                // With slots 0 to 3 and slot 0 moved by 2, order becomes -1, -1, 0, -1 and
                // unchanged 1, 2, 3. Filling the gaps gives 1, 2, 0, 3.
                std::vector<int> unchanged;
                // Walks the slots once and only moves forward, so the offsets have to be listed in
                // rising slot order.
                int original = 0;
                for (size_t i = 0; i < Length(offsets); ++i) {
                    json_object* o = At(offsets, i);
                    spSlotData* slot = spSkeletonData_findSlot(data_, String(o, "slot", "").c_str());
                    if (!slot) FailRead("Draw order slot not found");
                    while (original != slot->index && original < count) unchanged.push_back(original++);
                    const int to = original + Int(o, "offset", 0);
                    // Refuses a place outside the list, and one that an earlier offset has already
                    // taken.
                    if (to < 0 || to >= count || order[size_t(to)] != -1) FailRead("bad draw order offset");
                    order[size_t(to)] = original++;
                }
                while (original < count) unchanged.push_back(original++);
                // Hands out the unmoved slots to the free places from the front, which keeps their
                // order among themselves.
                size_t u = 0;
                for (int& slot : order)
                    if (slot == -1) slot = u < unchanged.size() ? unchanged[u++] : 0;
            }
            t->orders.push_back(std::move(order));
        }
        animation->timelines.push_back(t.release());
    }

    void ReadEventKeys(spAnimation* animation, json_object* keys, float* duration)
    {
        if (!Length(keys)) return;
        auto t = std::make_unique<spEventTimeline>();
        for (size_t k = 0; k < Length(keys); ++k) {
            json_object* key = At(keys, k);
            const std::string name = String(key, "name", "");
            spEventData* data = spSkeletonData_findEvent(data_, name.c_str());
            if (!data) FailRead("Event not found: " + name);
            auto* e = new spEvent();
            e->data = data;
            e->time = Float(key, "time", 0);
            // Values the key leaves out come from the event's own data, so a key may hold just a
            // time and a name.
            e->intValue = Int(key, "int", data->intValue);
            e->floatValue = Float(key, "float", data->floatValue);
            e->stringValue = String(key, "string", data->stringValue.c_str());
            // Handed to the timeline before the order check, which can throw.
            t->events.push_back(e);
            if (!t->frames.empty() && e->time < t->frames.back()) FailRead("keys are not in time order");
            t->frames.push_back(e->time);
            *duration = std::max(*duration, e->time);
        }
        animation->timelines.push_back(t.release());
    }

    // Deform keys are nested by skin, slot and attachment name, and each attachment gets its own
    // timeline.
    void ReadDeform(spAnimation* animation, json_object* deform, float* duration)
    {
        if (!deform || !json_object_is_type(deform, json_type_object)) return;
        json_object_object_foreach(deform, skinName, slots)
        {
            spSkin* skin = spSkeletonData_findSkin(data_, skinName);
            if (!skin) FailRead(std::string("Skin not found: ") + skinName);
            if (!json_object_is_type(slots, json_type_object)) continue;
            json_object_object_foreach(slots, slotName, attachments)
            {
                spSlotData* slot = spSkeletonData_findSlot(data_, slotName);
                if (!slot) FailRead(std::string("Slot not found: ") + slotName);
                if (!json_object_is_type(attachments, json_type_object)) continue;
                json_object_object_foreach(attachments, attachmentName, keys)
                {
                    // Gives null for an attachment without vertices, such as a region, which then
                    // fails like a missing one.
                    auto* a = dynamic_cast<spVertexAttachment*>(spSkin_getAttachment(skin, slot->index, attachmentName));
                    if (!a) FailRead(std::string("Deform attachment not found: ") + attachmentName);
                    auto t = std::make_unique<SkeletonDeformTimeline>();
                    t->slotIndex = slot->index;
                    t->attachment = a;
                    // Plain vertices take one offset per coordinate. Weighted ones take an x, y
                    // pair per influence: 18 stored numbers are 6 influences, so 12 offsets.
                    // ResolveLinkedMeshes has already run, so a linked mesh has its copied
                    // vertices here.
                    const size_t n = a->bones.empty() ? a->vertices.size() : a->vertices.size() / 3 * 2;
                    t->valuesPerKey = int(n);
                    for (size_t k = 0; k < Length(keys); ++k) {
                        json_object* key = At(keys, k);
                        const float time = Float(key, "time", 0);
                        if (!t->frames.empty() && time < t->frames.back()) FailRead("keys are not in time order");
                        t->frames.push_back(time);
                        // Keys list only the stretch that changes; the rest stays 0. With n = 8,
                        // an offset of 2 and four numbers, entries 2 to 5 are set. A key without
                        // vertices means no deformation.
                        std::vector<float> offsets(n, 0.0f);
                        const std::vector<float> given = Floats(Get(key, "vertices"));
                        const int start = Int(key, "offset", 0);
                        for (size_t i = 0; i < given.size(); ++i) {
                            const size_t at = size_t(start) + i;
                            // The sign of start is tested first, because a negative one wraps to a
                            // huge value when made a size_t.
                            if (start < 0 || at >= n) FailRead("deform vertices out of range");
                            offsets[at] = given[i] * json_->scale;
                        }
                        t->values.insert(t->values.end(), offsets.begin(), offsets.end());
                        t->curves.push_back(Curve(key));
                        *duration = std::max(*duration, time);
                    }
                    animation->timelines.push_back(t.release());
                }
            }
        }
    }

    // A linked mesh waiting for its parent. The mesh pointer is borrowed: ReadAttachment's caller
    // puts the mesh itself into its skin.
    struct Linked {
        spMeshAttachment* mesh;
        std::string skin;
        int slotIndex;
        std::string parent;
    };
    // Supplies the scale and the attachment loader; the reader owns neither this nor the data.
    spSkeletonJson* json_;
    spSkeletonData* data_;
    std::vector<Linked> linked_;
};

} // namespace

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
    auto* json = new spSkeletonJson();
    // Belongs to the reader object and is released with it in spSkeletonJson_dispose.
    json->loader = spAtlasAttachmentLoader_create(atlas);
    return json;
}

void spSkeletonJson_dispose(spSkeletonJson* json)
{
    if (!json) return;
    spAttachmentLoader_dispose(json->loader);
    delete json;
}

// Parses the text, then lets Reader build the data. On success the caller owns the result and
// frees it with spSkeletonData_dispose; on failure the result is null and, when json is not null,
// json->error says why.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text)
{
    if (!json) return nullptr;
    // Cleared first, so a message from an earlier read does not outlast a good one.
    json->error.clear();
    if (!text) {
        json->error = "Invalid skeleton JSON: no text";
        return nullptr;
    }
    // 64 is the deepest nesting the parser accepts; deeper text is a parse error.
    json_tokener* tokener = json_tokener_new_ex(64);
    if (!tokener) {
        json->error = "out of memory";
        return nullptr;
    }
    json_object* root = json_tokener_parse_ex(tokener, text, int(std::strlen(text)));
    // Has to be read before the tokener is freed. Text that ends too early also shows up here, as
    // a status other than success.
    const json_tokener_error parseError = json_tokener_get_error(tokener);
    json_tokener_free(tokener);
    if (!root || parseError != json_tokener_success) {
        // json-c accepts null here, so one branch covers a missing tree and a leftover one.
        json_object_put(root);
        json->error = std::string("Invalid skeleton JSON: ") + json_tokener_error_desc(parseError);
        return nullptr;
    }
    auto* data = new spSkeletonData();
    try {
        Reader(json, data).Read(root);
    } catch (const ReadError& e) {
        json->error = e.text;
        json_object_put(root);
        spSkeletonData_dispose(data);
        return nullptr;
    }
    // The tree can go now: the names and texts in data are std::string copies, not pointers into
    // it.
    json_object_put(root);
    // Absent or empty "bones" passes through the reader without an error, so it is caught here.
    if (data->bones.empty()) {
        json->error = "skeleton has no bones";
        spSkeletonData_dispose(data);
        return nullptr;
    }
    return data;
}

// ---- skeleton data ------------------------------------------------------------------

void spSkeletonData_dispose(spSkeletonData* data)
{
    if (!data) return;
    // Animations go first because their timelines point at attachments in the skins and at event
    // data; bones go last because slots and constraints point at them.
    for (spAnimation* a : data->animations) delete a;
    for (spSkin* s : data->skins) delete s;
    for (spEventData* e : data->events) delete e;
    for (spIkConstraintData* ik : data->ikConstraints) delete ik;
    for (spSlotData* s : data->slots) delete s;
    for (spBoneData* b : data->bones) delete b;
    delete data;
}

namespace {
template <typename T>
T* FindByName(const std::vector<T*>& items, const char* name)
{
    // Lets callers pass on a name that JSON gave as null; it simply finds nothing.
    if (!name) return nullptr;
    // Searches from the front, so the first of several items with the same name is the one found.
    for (T* item : items)
        if (item->name == name) return item;
    return nullptr;
}
} // namespace

spBoneData* spSkeletonData_findBone(const spSkeletonData* data, const char* name) { return FindByName(data->bones, name); }
spSlotData* spSkeletonData_findSlot(const spSkeletonData* data, const char* name) { return FindByName(data->slots, name); }
spSkin* spSkeletonData_findSkin(const spSkeletonData* data, const char* name) { return FindByName(data->skins, name); }
spEventData* spSkeletonData_findEvent(const spSkeletonData* data, const char* name)
{
    return FindByName(data->events, name);
}
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name)
{
    // Unlike the finders above, this one accepts null data.
    return data ? FindByName(data->animations, name) : nullptr;
}

// ---- the atlas attachment loader ----------------------------------------------------------

spAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas)
{
    auto* loader = new spAttachmentLoader();
    loader->atlas = atlas;
    return loader;
}

void spAttachmentLoader_dispose(spAttachmentLoader* loader) { delete loader; }

// Makes an attachment of the given type with its name and, for regions and meshes, its atlas
// region. The caller owns the result. Null means failure, with the reason in loader->error unless
// the loader itself is null.
spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* loader, spSkin*, spAttachmentType type,
                                                  const char* name, const char* path)
{
    if (!loader) return nullptr;
    loader->error.clear();
    spAttachment* made = nullptr;
    switch (type) {
    case SP_ATTACHMENT_REGION: {
        // The atlas is searched by path, not by name, so several attachments can share one image.
        spAtlasRegion* region = spAtlas_findRegion(loader->atlas, path);
        if (!region) {
            loader->error = std::string("Region not found: ") + (path ? path : "");
            return nullptr;
        }
        auto* r = new spRegionAttachment();
        r->path = path;
        r->rendererObject = region;
        // The last argument tells whether the atlas stores the region turned by 90 degrees.
        spRegionAttachment_setUVs(r, region->u, region->v, region->u2, region->v2, region->degrees == 90);
        r->regionOffsetX = float(region->offsetX);
        r->regionOffsetY = float(region->offsetY);
        r->regionWidth = float(region->width);
        r->regionHeight = float(region->height);
        r->regionOriginalWidth = float(region->originalWidth);
        r->regionOriginalHeight = float(region->originalHeight);
        made = r;
        break;
    }
    case SP_ATTACHMENT_MESH:
    case SP_ATTACHMENT_LINKED_MESH: {
        spAtlasRegion* region = spAtlas_findRegion(loader->atlas, path);
        if (!region) {
            loader->error = std::string("Region not found: ") + (path ? path : "");
            return nullptr;
        }
        // No uvs are set yet, because they depend on the mesh's own uvs; ReadAttachment or
        // ResolveLinkedMeshes computes them later.
        auto* m = new spMeshAttachment();
        m->path = path;
        m->rendererObject = region;
        made = m;
        break;
    }
    // This and the next two kinds draw no image, so they need no atlas region and cannot fail
    // here.
    case SP_ATTACHMENT_BOUNDING_BOX:
        made = new spBoundingBoxAttachment();
        break;
    case SP_ATTACHMENT_CLIPPING:
        made = new spClippingAttachment();
        break;
    case SP_ATTACHMENT_POINT:
        made = new spPointAttachment();
        break;
    default:
        loader->error = "attachment type not supported";
        return nullptr;
    }
    made->name = name ? name : "";
    // A linked mesh keeps its own type here; ReadAttachment changes it to a plain mesh.
    made->type = type;
    return made;
}
