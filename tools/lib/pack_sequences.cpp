// The "curves" and "sequences" sections, a sprite's "sequence" and a room's
// "sequences": animation curves and sequences with their tracks, keyframes
// and channel keys, indexed in the order the manifest lists them.
#include <cstring>

#include "pack_context.h"
#include "sequences_chunk_writer.h"

namespace kvtool {

namespace {

// The "event_" members an event function may be bound to, by index.
constexpr const char* kEventNames[] = {"event_create",     "event_destroy",  "event_clean_up",    "event_step",
                                       "event_step_begin", "event_step_end", "event_async_system"};

// The thirteen track models; the file stores each after two prefix characters.
constexpr const char* kModels[] = {"RealTrack",    "GraphicTrack",  "InstanceTrack",    "ColourTrack",
                                   "SpriteFramesTrack", "SequenceTrack", "AudioTrack", "GroupTrack",
                                   "ClipMaskTrack", "ClipMask_Mask", "ClipMask_Subject", "StringTrack",
                                   "BoolTrack"};

// An int32 member that must lie in [min, max].
void IntIn(PackFields& f, const char* key, int32_t* out, int64_t min, int64_t max)
{
    // Starts from the current value, so *out keeps its default when the read writes nothing. The
    // 64-bit local lets the range be checked before the value is narrowed.
    int64_t value = *out;
    f.Int(key, &value, min, max);
    *out = int32_t(value);
}

// Reads channels and their points, but leaves f.Done() to PackCurve. Channels and points are built
// as locals and appended after their own Done(), so one that fails is not added to the curve.
bool PackCurveFields(PackFields& f, PackContext& ctx, CurveSpec* curve)
{
    f.Text("name", &curve->name);
    json_object* channels = f.Array("channels");
    for (size_t i = 0; channels && i < json_object_array_length(channels); ++i) {
        PackFields cf(json_object_array_get_idx(channels, i), IndexPath(f.PathOf("channels"), i), &ctx.error);
        CurveChannelSpec channel;
        cf.Text("name", &channel.name);
        IntIn(cf, "type", &channel.type, 0, 2);
        // Accepts 1 to 65536; zero iterations are refused.
        IntIn(cf, "iterations", &channel.iterations, 1, 1 << 16);
        json_object* points = cf.Array("points");
        for (size_t k = 0; points && k < json_object_array_length(points); ++k) {
            PackFields pf(json_object_array_get_idx(points, k), IndexPath(cf.PathOf("points"), k), &ctx.error);
            CurvePointSpec point;
            pf.Float("posx", &point.posx);
            pf.Float("value", &point.value);
            pf.Float("inX", &point.inX);
            pf.Float("inY", &point.inY);
            pf.Float("outX", &point.outX);
            pf.Float("outY", &point.outY);
            if (!pf.Done()) return false;
            channel.points.push_back(point);
        }
        if (!cf.Done()) return false;
        curve->channels.push_back(std::move(channel));
    }
    // Catches an error from the curve's own name or channels member, which the loop does not test
    // when there is no list to walk.
    return !ctx.error.Failed();
}

// Serves three places: the "curves" section, the curves a track owns and a curve embedded in a
// key. The path passed in tells error messages which of them is meant.
bool PackCurve(PackContext& ctx, json_object* json, const std::string& path, CurveSpec* curve)
{
    PackFields f(json, path, &ctx.error);
    return PackCurveFields(f, ctx, curve) && f.Done();
}

// A key: "channel", "ints", "value", "text", "messages", and "curve" (a curve
// index, or a curve of the key's own).
bool PackKey(PackContext& ctx, json_object* json, const std::string& path, KeySpec* key)
{
    PackFields f(json, path, &ctx.error);
    f.Int("channel", &key->channel);
    if (json_object* ints = f.Array("ints")) {
        for (size_t i = 0; i < json_object_array_length(ints); ++i) {
            json_object* v = json_object_array_get_idx(ints, i);
            // json_object_get_int would convert other types, so the test keeps 1.5 from being cut
            // to 1 and a text from being read as a number.
            if (!json_object_is_type(v, json_type_int)) return f.Fail("ints", "expected whole numbers");
            // json-c clamps to the 32-bit range here: 3000000000 is stored as 2147483647.
            key->ints.push_back(int32_t(json_object_get_int(v)));
        }
    }
    f.Float("value", &key->value);
    f.Text("text", &key->text);
    if (json_object* messages = f.Array("messages")) {
        for (size_t i = 0; i < json_object_array_length(messages); ++i) {
            json_object* v = json_object_array_get_idx(messages, i);
            // json_object_get_string would give the JSON text of a number or an object, so
            // anything but a string is refused first.
            if (!json_object_is_type(v, json_type_string)) return f.Fail("messages", "expected texts");
            key->messages.push_back(json_object_get_string(v));
        }
    }
    // The JSON type decides the form: a whole number goes to curveIndex, while an object is read
    // into key->curve with embedded set. A curve's name is not accepted here.
    if (json_object* curve = f.Raw("curve")) {
        if (json_object_is_type(curve, json_type_int)) {
            key->curveIndex = int32_t(json_object_get_int(curve));
        } else if (json_object_is_type(curve, json_type_object)) {
            key->embedded = true;
            if (!PackCurve(ctx, curve, f.PathOf("curve"), &key->curve)) return false;
        } else {
            return f.Fail("curve", "expected a curve index or a curve");
        }
    }
    return f.Done();
}

// Shared by a track's "keyframes" and a sequence's "messages" and "moments"; member picks the list
// and also goes into the error path. Frames are appended to out in list order, each after its keys
// have been read in full.
bool PackKeyframes(PackContext& ctx, PackFields& owner, const char* member, std::vector<KeyframeSpec>* out)
{
    json_object* list = owner.Array(member);
    for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
        PackFields f(json_object_array_get_idx(list, i), IndexPath(owner.PathOf(member), i), &ctx.error);
        KeyframeSpec frame;
        f.Float("frame", &frame.frame);
        f.Float("length", &frame.length);
        f.BoolInt("stretch", &frame.stretch);
        f.BoolInt("disabled", &frame.disabled);
        json_object* keys = f.Array("keys");
        for (size_t k = 0; keys && k < json_object_array_length(keys); ++k) {
            KeySpec key;
            if (!PackKey(ctx, json_object_array_get_idx(keys, k), IndexPath(f.PathOf("keys"), k), &key)) return false;
            frame.keys.push_back(std::move(key));
        }
        if (!f.Done()) return false;
        out->push_back(std::move(frame));
    }
    // An absent list is a success with nothing appended. A member that Array refused also skips
    // the loop, and its error is reported here.
    return !ctx.error.Failed();
}

// Calls itself for the member "tracks", so the depth of recursion follows the nesting in the
// manifest and ends at tracks that list none.
bool PackTrack(PackContext& ctx, json_object* json, const std::string& path, TrackSpec* track)
{
    PackFields f(json, path, &ctx.error);
    std::string model;
    f.Text("model", &model, false);
    // Stops before the table is searched, so a model that could not be read is not reported as an
    // unknown one.
    if (ctx.error.Failed()) return false;
    bool known = false;
    // The match is exact and the table holds names without the prefix: "RealTrack" passes and is
    // stored as "GMRealTrack", whereas writing "GMRealTrack" in the manifest is refused.
    for (const char* m : kModels) known = known || model == m;
    if (!known) return f.Fail("model", "\"" + model + "\" is not a track model");
    track->model = "GM" + model;
    f.Text("name", &track->name);
    f.Int("subType", &track->subType);
    f.Int("traits", &track->traits);
    f.BoolInt("creationTrack", &track->creationTrack);
    IntIn(f, "interpolation", &track->interpolation, 0, 1);
    // Both start as true because a tag records just the departure from that: a visible, enabled
    // track without a link gets no tags.
    bool visible = true, enabled = true;
    f.Bool("visible", &visible);
    f.Bool("enabled", &enabled);
    if (!visible) track->tags.push_back({1, 0});
    if (!enabled) track->tags.push_back({2, 0});
    // The link is kept as tag 0 with its number as the value, behind the other tags: a hidden
    // track with link 4 ends up with {1, 0} and {0, 4}. Has() is asked first so that no tag is
    // made for an absent link.
    if (f.Has("link")) {
        int32_t linked = -1;
        f.Int("link", &linked);
        track->tags.push_back({0, linked});
    }
    // Each curve listed here becomes a resource owned by this track, separate from the curves of
    // the "curves" section.
    json_object* curves = f.Array("curves");
    for (size_t i = 0; curves && i < json_object_array_length(curves); ++i) {
        OwnedResourceSpec owned;
        if (!PackCurve(ctx, json_object_array_get_idx(curves, i), IndexPath(f.PathOf("curves"), i), &owned.curve))
            return false;
        track->resources.push_back(std::move(owned));
    }
    json_object* tracks = f.Array("tracks");
    for (size_t i = 0; tracks && i < json_object_array_length(tracks); ++i) {
        // A fresh sub-track for each pass; it is moved into the parent once its whole subtree has
        // been read.
        TrackSpec sub;
        if (!PackTrack(ctx, json_object_array_get_idx(tracks, i), IndexPath(f.PathOf("tracks"), i), &sub))
            return false;
        track->subTracks.push_back(std::move(sub));
    }
    if (!PackKeyframes(ctx, f, "keyframes", &track->keyframes)) return false;
    return f.Done();
}

}  // namespace

// Reads one sequence from the top down: its own values, the track tree, the two keyframe lists,
// then the event functions. It does not touch the chunk writer, so callers decide where the result
// goes.
bool PackSequenceSpec(PackContext& ctx, json_object* json, const std::string& path, SequenceSpec* s)
{
    PackFields f(json, path, &ctx.error);
    f.Text("name", &s->name);
    IntIn(f, "loopmode", &s->loopmode, 0, 2);
    f.Float("playbackSpeed", &s->playbackSpeed);
    IntIn(f, "playbackSpeedType", &s->playbackSpeedType, 0, 1);
    f.Float("length", &s->length);
    f.Int("xorigin", &s->xorigin);
    f.Int("yorigin", &s->yorigin);
    f.Float("volume", &s->volume);
    json_object* tracks = f.Array("tracks");
    for (size_t i = 0; tracks && i < json_object_array_length(tracks); ++i) {
        TrackSpec track;
        if (!PackTrack(ctx, json_object_array_get_idx(tracks, i), IndexPath(f.PathOf("tracks"), i), &track))
            return false;
        s->tracks.push_back(std::move(track));
    }
    // The moments are not read once the messages have failed.
    if (!PackKeyframes(ctx, f, "messages", &s->messages) || !PackKeyframes(ctx, f, "moments", &s->moments))
        return false;
    if (json_object* events = f.Raw("events")) {
        if (!json_object_is_type(events, json_type_object)) return f.Fail("events", "expected a JSON object");
        // The json-c macro declares member and function itself and walks the object in the order
        // its members were added, which is the order eventFunctions ends up in.
        json_object_object_foreach(events, member, function)
        {
            // The position in kEventNames is what gets stored: "event_step" gives 3. Reordering
            // that table would change the packed numbers.
            int32_t index = -1;
            for (int32_t i = 0; i < int32_t(std::size(kEventNames)); ++i)
                if (std::strcmp(kEventNames[i], member) == 0) index = i;
            if (index < 0) return f.Fail("events", std::string("\"") + member + "\" is not an event member");
            // A JSON null reaches this point as a null pointer and fails the type test too.
            if (!json_object_is_type(function, json_type_string))
                return f.Fail("events", std::string("\"") + member + "\": expected a function name");
            s->eventFunctions.emplace_back(index, json_object_get_string(function));
        }
    }
    return f.Done();
}

// The vector is sized up front, so a curve's index is its place in the list; the chunk is set
// after every curve has been read.
bool PackCurves(PackContext& ctx, json_object* list)
{
    std::vector<CurveSpec> curves(json_object_array_length(list));
    for (size_t i = 0; i < curves.size(); ++i)
        if (!PackCurve(ctx, json_object_array_get_idx(list, i), IndexPath("curves", i), &curves[i])) return false;
    SetCurvesChunk(*ctx.writer, std::move(curves));
    return true;
}

// Follows the same pattern as PackCurves: place in the list is the index, and a failure returns
// before the chunk is set.
bool PackSequences(PackContext& ctx, json_object* list)
{
    std::vector<SequenceSpec> sequences(json_object_array_length(list));
    for (size_t i = 0; i < sequences.size(); ++i)
        if (!PackSequenceSpec(ctx, json_object_array_get_idx(list, i), IndexPath("sequences", i), &sequences[i]))
            return false;
    SetSequencesChunk(*ctx.writer, std::move(sequences));
    return true;
}

// An item may be an index, stored as written, or a name, resolved through ctx.sequences, which
// therefore has to be filled beforehand. Mixed lists are allowed and keep their order in out.
bool PackRoomSequences(PackContext& ctx, PackFields& room, std::vector<int32_t>* out, int16_t* layerFormat)
{
    json_object* list = room.Array("sequences");
    // Without a list the room's layer format stays as it is. An empty list does not return here
    // and still raises a lower format to 3; a format of 4 would be kept.
    if (list == nullptr) return !ctx.error.Failed();
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* v = json_object_array_get_idx(list, i);
        if (json_object_is_type(v, json_type_int)) {
            out->push_back(int32_t(json_object_get_int(v)));
            continue;
        }
        if (!json_object_is_type(v, json_type_string))
            return room.Fail("sequences", "expected sequence names or indices");
        auto found = ctx.sequences.find(json_object_get_string(v));
        if (found == ctx.sequences.end())
            return room.Fail("sequences", std::string("no sequence \"") + json_object_get_string(v) + "\"");
        out->push_back(found->second);
    }
    // The list has a place in the record from layer format 3 on.
    if (*layerFormat < 3) *layerFormat = 3;
    return true;
}

}  // namespace kvtool
