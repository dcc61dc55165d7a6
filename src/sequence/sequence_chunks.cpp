/*
 * Turns the curve and sequence records of the loaded file image into live objects, front to back,
 * through one SequenceChunkCursor. The two chunk loaders hand their offset list to ForEachRecord,
 * which places the cursor at a record and lets a callback create the object and fill it. A
 * sequence reads its head, message keyframes, tracks, event functions and moments in that order,
 * and a track reads its sub-tracks recursively before its own keyframes. No field is tagged in the
 * data, so the order of the read calls is the format: a call added, dropped or moved shifts
 * everything after it. Failure is sticky in the cursor and travels up as false or null.
 */
#include "sequence/sequence_chunks.h"

#include <cstring>
#include <type_traits>

#include "core/byte_order.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "game/data_file.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/track_keys.h"

// Both totals are set only after a whole chunk has loaded; a failed load leaves the earlier number
// in place.
int32_t AnimCurvesFromData = 0;
int32_t SequencesFromData = 0;

// ---- the cursor -------------------------------------------------------------

bool SequenceChunkCursor::Fail(size_t at, const char* field)
{
    // Only the first failure writes the text, so the error names the place where reading went
    // wrong and not a later consequence. The result is false in every case, which lets callers
    // fail and return in one statement.
    if (!failed && error) *error = DataFile_Error(tag, at, (std::string("bad ") + field).c_str());
    failed = true;
    return false;
}

bool SequenceChunkCursor::I32(int32_t* out, const char* field)
{
    if (failed) return false;
    // The first test keeps the unsigned subtraction from wrapping when the position is already
    // past the end. With size 100, position 96 still reads and position 97 fails.
    if (position > size || size - position < 4) return Fail(position, field);
    *out = int32_t(ReadLE32(image + position));
    position += 4;
    return true;
}

bool SequenceChunkCursor::F32(float* out, const char* field)
{
    if (failed) return false;
    if (position > size || size - position < 4) return Fail(position, field);
    *out = ReadLEFloat(image + position);
    position += 4;
    return true;
}

// The check bounds a count before anything is allocated for it. With 100 bytes left after the
// count word and minBytes 24, 4 is accepted and 5 fails. minBytes must be the smallest possible
// record: a larger value would refuse good data.
bool SequenceChunkCursor::Count(int32_t* out, size_t minBytes, const char* field)
{
    const size_t at = position;
    if (!I32(out, field)) return false;
    const size_t left = size - position;
    if (*out < 0 || (minBytes > 0 && size_t(*out) > left / minBytes)) return Fail(at, field);
    return true;
}

bool SequenceChunkCursor::Text(const char** out, const char* field)
{
    // Kept so that an error points at the word holding the offset, not at the text it leads to.
    const size_t at = position;
    int32_t offset = 0;
    if (!I32(&offset, field)) return false;
    // Zero is a success with a null text, so callers have to expect null after a true result.
    if (offset == 0) {
        *out = nullptr;
        return true;
    }
    *out = DataImage{image, imageSize}.TextAt(uint32_t(offset));
    return *out != nullptr || Fail(at, field);
}

bool SequenceChunkCursor::Align4(const char* field)
{
    if (failed) return false;
    // Rounds up relative to the start of the image, not of the record: 13 becomes 16, while 16
    // stays.
    const size_t aligned = (position + 3) & ~size_t(3);
    if (aligned > size) return Fail(position, field);
    position = aligned;
    return true;
}

namespace {

// A keyframe within this much below the sequence's length is taken as at the
// length (the editor stores end keyframes a hair short).
constexpr float kFrameSnap = 0.0002f;

// With length 60, a frame of 59.9999 becomes 60 and 59.5 stays as it is. The length has to be
// known first, which holds because the sequence head is read before any keyframe.
float SnapFrame(float frame, float length)
{
    return (frame < length && frame > length - kFrameSnap) ? length : frame;
}

// Frees the keys as well as the map, so it fits only maps that no keyframe has taken over. The
// walk starts from cursor -1.
template <class T>
void FreeKeys(ChannelMap<T>* map)
{
    int32_t cursor = -1;
    T* key;
    while (map->Iterate(&cursor, nullptr, &key)) delete key;
    delete map;
}

// Enters a key under its channel; a later key for the same channel replaces
// the earlier one, which is freed.
template <class T>
void EnterKey(ChannelMap<T>* map, T* key)
{
    // The map takes ownership of the key in both cases. If channel 0 appears twice in a record,
    // the second key stays and the first is deleted, so no channel ever has two keys.
    if (auto* old = map->Find(key->channel)) {
        delete old->value;
        old->value = key;
        return;
    }
    map->Insert(key->channel, key);
}

// The head of every keyframe record: frame, length, stretch, disabled and the
// channel count.
struct KeyframeHead {
    // Five words of 4 bytes, which is the 20 that the keyframe counts pass as their minimum record
    // size.
    float frame = 0, length = 0;
    int32_t stretch = 0, disabled = 0, channels = 0;
};

// minChannelBytes is the smallest channel record of the caller's key class; it bounds the channel
// count against the bytes left.
bool ReadKeyframeHead(SequenceChunkCursor& c, KeyframeHead* h, size_t minChannelBytes)
{
    return c.F32(&h->frame, "keyframe frame") && c.F32(&h->length, "keyframe length") &&
           c.I32(&h->stretch, "keyframe stretch") && c.I32(&h->disabled, "keyframe disabled") &&
           c.Count(&h->channels, minChannelBytes, "keyframe channel count");
}

// Adds the keyframe, or frees its keys when one already sits at that frame.
template <class T>
bool AddOrDrop(CKeyFrameStore<T>* store, const KeyframeHead& h, float frame, float length, ChannelMap<T>* map)
{
    // The frame and length come as arguments and not from the head, because message and moment
    // keyframes pass a snapped frame and a length of 0. After a false result the map is gone and
    // the caller must not touch it.
    if (store->AddKeyframe(frame, length, h.stretch != 0, h.disabled != 0, map)) return true;
    FreeKeys(map);
    return false;
}

// ---- channel records by kind ----

bool ReadKey(SequenceChunkCursor& c, CGraphicTrackKey* k) { return c.I32(&k->spriteIndex, "graphic key sprite"); }
// The ReadKey overloads read what follows the channel word, which the caller has already taken.
// The overload is picked by the key's class, so a new key class needs its own overload and a
// matching kMinKeyBytes.
bool ReadKey(SequenceChunkCursor& c, CInstanceTrackKey* k) { return c.I32(&k->objectIndex, "instance key object"); }
bool ReadKey(SequenceChunkCursor& c, CSequenceTrackKey* k) { return c.I32(&k->sequence, "sequence key sequence"); }
bool ReadKey(SequenceChunkCursor& c, CSpriteFramesTrackKey* k) { return c.I32(&k->imageIndex, "sprite frames key image"); }
bool ReadKey(SequenceChunkCursor& c, CAudioTrackKey* k)
{
    return c.I32(&k->soundIndex, "audio key sound") && c.I32(&k->emitterIndex, "audio key emitter") &&
           c.I32(&k->playbackMode, "audio key playback mode");
}
bool ReadKey(SequenceChunkCursor& c, CBoolTrackKey* k)
{
    int32_t v = 0;
    if (!c.I32(&v, "bool key value")) return false;
    // Only the low byte of the word counts: 1 gives 1, and 256 gives 0.
    k->value = uint8_t(v & 0xFF);
    return true;
}
bool ReadKey(SequenceChunkCursor& c, CStringTrackKey* k)
{
    const char* text = nullptr;
    if (!c.Text(&text, "string key text")) return false;
    k->value = Sequence_CopyText(text);
    return true;
}
// The flag and the index are present in every record; curve data follows inline only when the flag
// is not 0. A key without an embedded curve therefore ends right after the index.
bool ReadCurveFields(SequenceChunkCursor& c, CCurveKeyBase* k)
{
    if (!c.I32(&k->embeddedCurveFlag, "key embedded-curve flag") || !c.I32(&k->curveIndex, "key curve index"))
        return false;
    if (k->embeddedCurveFlag == 0) return true;
    // An embedded curve belongs to its key alone, so it is made outside the curve table.
    k->embeddedCurve = CAnimCurve::LoadFromChunk(c, false);
    if (k->embeddedCurve == nullptr) return false;
    // Tells the collector that the key refers to the curve, which no table entry holds.
    GC_RecordReference(k, k->embeddedCurve);
    return true;
}
bool ReadKey(SequenceChunkCursor& c, CRealTrackKey* k)
{
    return c.F32(&k->value, "real key value") && ReadCurveFields(c, k);
}
bool ReadKey(SequenceChunkCursor& c, CColorTrackKey* k)
{
    return c.I32(&k->colour, "colour key colour") && ReadCurveFields(c, k);
}

// Bytes of the smallest channel record of a kind (channel word included).
template <class T>
constexpr size_t kMinKeyBytes = 8;
// Four words: channel, sound, emitter and playback mode. Real and colour keys also come to 16 with
// channel, value, curve flag and curve index; the other kinds have a single word after the
// channel.
template <>
constexpr size_t kMinKeyBytes<CAudioTrackKey> = 16;
template <>
constexpr size_t kMinKeyBytes<CRealTrackKey> = 16;
template <>
constexpr size_t kMinKeyBytes<CColorTrackKey> = 16;

// Reads a keyframe block of key class T into `store`.
template <class T>
bool ReadKeyframeBlock(SequenceChunkCursor& c, CKeyFrameStore<T>* store)
{
    int32_t count = 0;
    if (!c.Count(&count, 20, "keyframe count")) return false;
    for (int32_t i = 0; i < count; ++i) {
        KeyframeHead h;
        if (!ReadKeyframeHead(c, &h, kMinKeyBytes<T>)) return false;
        auto* map = new ChannelMap<T>();
        for (int32_t n = 0; n < h.channels; ++n) {
            T* key = new T();
            if (!c.I32(&key->channel, "key channel") || !ReadKey(c, key)) {
                // The key is not in the map yet, so it has to be deleted separately from those
                // already entered.
                delete key;
                FreeKeys(map);
                return false;
            }
            EnterKey(map, key);
        }
        // A keyframe at a taken frame is skipped without failing the load; its bytes are already
        // consumed, so the next record lines up.
        if (!AddOrDrop(store, h, h.frame, h.length, map)) continue;
        // Real keys can name a curve of the table by index, and the store has to record a
        // reference to it for the collector. An index that finds no curve at this moment records
        // nothing.
        if constexpr (std::is_same_v<T, CRealTrackKey>) {
            int32_t cursor = -1;
            T* key;
            Keyframe<T>* added = nullptr;
            // AddKeyframe only reports success, so the new keyframe is found again by its frame.
            // The store may belong to a linked track and already hold other keyframes, so its
            // position cannot be assumed.
            for (int32_t k = 0; k < store->count; ++k)
                if (store->keyframes[k]->frame == h.frame) added = static_cast<Keyframe<T>*>(store->keyframes[k]);
            while (added && added->channels->Iterate(&cursor, nullptr, &key))
                if (CAnimCurve* curve = ObjectArray_Get(key->curveIndex)) GC_RecordReference(store, curve);
        }
    }
    return true;
}

// The store to fill: the one the track's links lead to when that track exists
// already and is of the same kind (its keys are of the same class), else the
// track's own.
template <class T>
CKeyFrameStore<T>* StoreOf(CSequenceBaseTrack* track)
{
    // The type comparison is what makes the unchecked cast below valid: equal types mean equal key
    // classes. T itself must match the track's type, which the switch in ReadTrackKeyframes takes
    // care of. Tracks sharing a store also share its frames, so a keyframe at a frame already
    // filled is dropped.
    CSequenceBaseTrack* end = track->LinkChainEnd();
    IKeyframeStore* store = end != nullptr && end->type == track->type ? end->GetOwnKeyframeStore() : nullptr;
    if (store == nullptr) store = track->GetOwnKeyframeStore();
    return static_cast<CKeyFrameStore<T>*>(store);
}

// The model names after their two prefix characters, with their type codes.
struct ModelRow {
    const char* name;
    int32_t type;
};
const ModelRow kModels[] = {
    {"RealTrack", kTrackReal},
    {"GraphicTrack", kTrackGraphic},
    {"InstanceTrack", kTrackInstance},
    {"ColourTrack", kTrackColour},
    {"SpriteFramesTrack", kTrackSpriteFrames},
    {"SequenceTrack", kTrackSequence},
    {"AudioTrack", kTrackAudio},
    {"GroupTrack", kTrackGroup},
    {"ClipMaskTrack", kTrackClipMask},
    {"ClipMask_Mask", kTrackClipMaskMask},
    {"ClipMask_Subject", kTrackClipMaskSubject},
    {"StringTrack", kTrackString},
    {"BoolTrack", kTrackBool},
};

int32_t ModelType(const char* model)
{
    // Any two leading characters are accepted, but the rest must match a row exactly, including
    // case. The length test keeps model + 2 inside the text. The result 0 means no match, and the
    // track loader treats it as a bad record.
    if (model == nullptr || std::strlen(model) < 2) return 0;
    for (const ModelRow& row : kModels)
        if (std::strcmp(model + 2, row.name) == 0) return row.type;
    return 0;
}

// The track's keyframe block (its type decides the key class); nothing for
// group and clip-mask tracks.
bool ReadTrackKeyframes(SequenceChunkCursor& c, CSequenceBaseTrack* track)
{
    // Tracks without a store of their own return before the alignment step, so they consume
    // neither padding nor a count.
    if (track->GetOwnKeyframeStore() == nullptr) return true;
    if (!c.Align4("keyframe block")) return false;
    switch (track->type) {
        case kTrackReal:
        case kTrackColour: {
            auto* p = static_cast<CSequenceParameterTrack*>(track);
            // Only real and colour tracks have this word in front of their keyframe count.
            if (!c.I32(&p->interpolation, "track interpolation")) return false;
            if (track->type == kTrackReal) return ReadKeyframeBlock(c, StoreOf<CRealTrackKey>(track));
            return ReadKeyframeBlock(c, StoreOf<CColorTrackKey>(track));
        }
        case kTrackGraphic: return ReadKeyframeBlock(c, StoreOf<CGraphicTrackKey>(track));
        case kTrackAudio: return ReadKeyframeBlock(c, StoreOf<CAudioTrackKey>(track));
        case kTrackBool: return ReadKeyframeBlock(c, StoreOf<CBoolTrackKey>(track));
        case kTrackString: return ReadKeyframeBlock(c, StoreOf<CStringTrackKey>(track));
        case kTrackSequence: return ReadKeyframeBlock(c, StoreOf<CSequenceTrackKey>(track));
        case kTrackSpriteFrames: return ReadKeyframeBlock(c, StoreOf<CSpriteFramesTrackKey>(track));
        case kTrackInstance: return ReadKeyframeBlock(c, StoreOf<CInstanceTrackKey>(track));
        default: return true;
    }
}

bool ReadTags(SequenceChunkCursor& c, CSequenceBaseTrack* track, int32_t count)
{
    // The map is made only when there are tags to read; a track with none keeps a null pointer
    // here.
    if (count > 0 && track->tags == nullptr) track->tags = new TrackTagMap();
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = 0;
        if (!c.I32(&kind, "tag kind")) return false;
        TrackTag* tag = nullptr;
        // A link tag has one more word, the track id; the other kinds consist of the kind word
        // alone.
        if (kind == kTagLink) {
            auto* link = new TagLink();
            if (!c.I32(&link->linkedTrackId, "link tag track id")) {
                delete link;
                return false;
            }
            tag = link;
        } else if (kind == kTagInvisible) {
            tag = new TagInvisible();
        } else if (kind == kTagDisable) {
            tag = new TagDisable();
        } else {
            // An unknown kind is skipped as a single word, and the next word is read as the next
            // tag's kind.
            continue;
        }
        // The map holds one tag per kind, and the last one read wins.
        if (auto* old = track->tags->Find(kind)) {
            delete old->value;
            old->value = tag;
        } else {
            track->tags->Insert(kind, tag);
        }
    }
    return true;
}

bool ReadOwnedResources(SequenceChunkCursor& c, CSequenceBaseTrack* track, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const char* typeName = nullptr;
        if (!c.Text(&typeName, "owned resource type")) return false;
        // For any other type name, or none, only the name's offset word is consumed.
        if (typeName == nullptr || std::strcmp(typeName, "KVAnimCurve") != 0) continue;
        // Unlike a curve embedded in a key, an owned curve is created through the curve table.
        CAnimCurve* curve = CAnimCurve::LoadFromChunk(c, true);
        if (curve == nullptr) return false;
        track->AddOwnedCurve(curve);
    }
    return true;
}

// Channel records of a curve, appended to it.
bool ReadChannels(SequenceChunkCursor& c, CAnimCurve* curve)
{
    int32_t channels = 0;
    // The minimum is four words: name, type, iterations and point count. The 24 used for points is
    // six floats.
    if (!c.Count(&channels, 16, "curve channel count")) return false;
    for (int32_t i = 0; i < channels; ++i) {
        const char* name = nullptr;
        int32_t type = 0, iterations = 0, points = 0;
        if (!c.Text(&name, "channel name") || !c.I32(&type, "channel type") ||
            !c.I32(&iterations, "channel iterations") || !c.Count(&points, 24, "channel point count"))
            return false;
        // Nothing can fail from here until the channel is attached, since the point count has
        // already been checked. A curve therefore never receives a half-read channel, and no
        // channel is lost on an error return.
        auto* channel = new CAnimCurveChannel();
        channel->name = Sequence_CopyText(name);
        channel->type = type;
        channel->iterations = iterations;
        for (int32_t p = 0; p < points; ++p) {
            auto* point = new CCurvePoint();
            float* fields[] = {&point->posx,      &point->value,     &point->inHandleX,
                               &point->inHandleY, &point->outHandleX, &point->outHandleY};
            for (float* f : fields) c.F32(f, "curve point");  // the count was checked against the file
            // The marks run from the inside out, each set after the contents are in place: every
            // point, then the channel, then the curve.
            point->MarkChanged();
            channel->AddPoint(point);
        }
        channel->MarkChanged();
        curve->AddChannel(channel);
    }
    curve->MarkChanged();
    return true;
}

// Walks a chunk's offset list (a format word, a count and that many record
// offsets, each 0 or inside the chunk), calling read(cursor, i, record, slot)
// for each in order with the cursor at the record; the number of records, or
// -1 when the list or a record is bad.
template <class Read>
int32_t ForEachRecord(SequenceChunkCursor& c, size_t data, size_t dataSize, Read read)
{
    // The whole chunk must lie inside the image before the direct reads below, which do not go
    // through the cursor's own checks.
    if (!DataImage{c.image, c.imageSize}.Has(data, dataSize)) return c.Fail(data, "chunk size"), -1;
    if (dataSize < 8) return c.Fail(data, "record count"), -1;
    const int32_t count = int32_t(ReadLE32(c.image + data + 4));
    // The 8 bytes are the format word and the count. A chunk of 20 bytes has room for three
    // offsets, so a count of 4 fails.
    if (count < 0 || size_t(count) > (dataSize - 8) / 4) return c.Fail(data + 4, "record count"), -1;
    for (int32_t i = 0; i < count; ++i) {
        const size_t slot = data + 8 + 4 * size_t(i);
        const size_t record = ReadLE32(c.image + slot);
        // Record offsets count from the start of the file, not of the chunk.
        if (record != 0 && (record < data || record >= data + dataSize)) return c.Fail(slot, "record offset"), -1;
        // For an offset of 0 this puts the cursor at the start of the image, so the callback has
        // to test for 0 before it reads anything.
        c.position = record;
        if (!read(i, record, slot)) return -1;
    }
    return count;
}

}  // namespace

// ---- curves -----------------------------------------------------------------

CAnimCurve* CAnimCurve::LoadFromChunk(SequenceChunkCursor& c, bool throughTable)
{
    // This word is read only to step over it.
    int32_t unused = 0;
    if (!c.I32(&unused, "curve record")) return nullptr;
    // A curve made through the table can be refused with null, and that ends the load with an
    // error.
    CAnimCurve* curve = throughTable ? AnimCurve_Create() : new CAnimCurve();
    if (curve == nullptr) {
        c.Fail(c.position, "curve slot");
        return nullptr;
    }
    if (!ReadChannels(c, curve)) return nullptr;  // the collector takes the part read
    return curve;
}

bool AnimCurve_Load(const uint8_t* image, size_t imageSize, size_t data, size_t dataSize, std::string* error)
{
    SequenceChunkCursor c{image, data + dataSize, imageSize, data, "ACRV", error};
    const int32_t count = ForEachRecord(c, data, dataSize, [&c](int32_t i, size_t record, size_t slot) {
        CAnimCurve* curve = AnimCurve_Create();
        if (curve == nullptr) return c.Fail(slot, "curve slot");
        // The id is the position in the offset list, which need not be the slot the table gave
        // out.
        curve->id = i;
        curve->fromData = true;
        // An offset of 0 leaves an empty unnamed curve, so the numbering holds.
        if (record == 0) return true;
        const char* name = nullptr;
        int32_t unused = 0;
        if (!c.Text(&name, "curve name") || !c.I32(&unused, "curve record")) return false;
        curve->name = Sequence_CopyText(name);
        return ReadChannels(c, curve);
    });
    if (count < 0) return false;
    AnimCurvesFromData = count;
    return true;
}

// ---- tracks -----------------------------------------------------------------

CSequenceBaseTrack* CSequenceBaseTrack::LoadFromChunk(SequenceChunkCursor& c)
{
    // Kept for the error about an unknown model, which is noticed only after the cursor has moved
    // on.
    const size_t at = c.position;
    const char* model = nullptr;
    if (!c.Text(&model, "track model name")) return nullptr;
    const int32_t type = ModelType(model);
    if (type == 0) {
        c.Fail(at, "track model name");
        return nullptr;
    }
    CSequenceBaseTrack* track = SequenceTrack_Create(type);
    const char* name = nullptr;
    int32_t creation = 0, tags = 0, resources = 0, subTracks = 0;
    // With the model word these make eight words, the 32 bytes that both the sub-track count here
    // and the sequence's track count use as their minimum.
    if (!c.Text(&name, "track name") || !c.I32(&track->subType, "track subType") ||
        !c.I32(&track->traits, "track traits") || !c.I32(&creation, "track creationTrack") ||
        !c.Count(&tags, 4, "track tag count") || !c.Count(&resources, 4, "track resource count") ||
        !c.Count(&subTracks, 32, "track sub-track count"))
        return nullptr;
    track->name = Sequence_CopyText(name);
    track->creationTrack = creation != 0;
    // Tags come before keyframes, so the track's links are in place when StoreOf follows them to
    // choose a store.
    if (!ReadTags(c, track, tags) || !ReadOwnedResources(c, track, resources)) return nullptr;
    // Each sub-track is read whole, including its own keyframes, before the next one. This track's
    // keyframes come only after all of them.
    for (int32_t i = 0; i < subTracks; ++i) {
        CSequenceBaseTrack* sub = LoadFromChunk(c);
        if (sub == nullptr) return nullptr;
        track->AddSubTrack(sub);
    }
    if (!ReadTrackKeyframes(c, track)) return nullptr;
    return track;
}

// ---- sequences --------------------------------------------------------------

bool CSequence::LoadFromChunk(SequenceChunkCursor& c)
{
    const char* text = nullptr;
    int32_t xo = 0, yo = 0;
    // The values go straight into the members, so a false result can leave the sequence partly
    // filled. The origins are whole numbers in the record and are converted to float below.
    if (!c.Text(&text, "sequence name") || !c.I32(&loopmode, "sequence loopmode") ||
        !c.F32(&playbackSpeed, "sequence playbackSpeed") || !c.I32(&playbackSpeedType, "sequence playbackSpeedType") ||
        !c.F32(&length, "sequence length") || !c.I32(&xo, "sequence xorigin") || !c.I32(&yo, "sequence yorigin") ||
        !c.F32(&volume, "sequence volume"))
        return false;
    KV_FREE(name);
    name = Sequence_CopyText(text);
    xorigin = float(xo);
    yorigin = float(yo);

    int32_t count = 0;
    if (!c.Count(&count, 20, "message keyframe count")) return false;
    for (int32_t i = 0; i < count; ++i) {
        KeyframeHead h;
        // The smallest channel record here is two words, the channel and a message count of 0.
        if (!ReadKeyframeHead(c, &h, 8)) return false;
        auto* map = new ChannelMap<CMessageEventKey>();
        for (int32_t n = 0; n < h.channels; ++n) {
            auto* key = new CMessageEventKey();
            int32_t messages = 0;
            bool ok = c.I32(&key->channel, "message channel") && c.Count(&messages, 4, "message count");
            // Once a read fails, ok stops the loop, and the cleanup below frees the unfinished key
            // together with the map.
            for (int32_t m = 0; ok && m < messages; ++m) {
                const char* message = nullptr;
                ok = c.Text(&message, "message text");
                if (ok) key->AddMessage(message);
            }
            if (!ok) {
                delete key;
                FreeKeys(map);
                return false;
            }
            EnterKey(map, key);
        }
        // Message keyframes are stored with length 0, whatever length the record gave. The result
        // is ignored because nothing further is done with the map; on a duplicate frame it has
        // already been freed.
        AddOrDrop(messageEventKeyframes, h, SnapFrame(h.frame, length), 0.0f, map);
    }

    if (!c.Count(&count, 32, "track count")) return false;
    for (int32_t i = 0; i < count; ++i) {
        CSequenceBaseTrack* track = CSequenceBaseTrack::LoadFromChunk(c);
        if (track == nullptr) return false;
        AddTrack(track);
    }

    if (!c.Count(&count, 8, "event function count")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = 0;
        const char* function = nullptr;
        if (!c.I32(&index, "event function index") || !c.Text(&function, "event function name")) return false;
        // An offset of 0 counts as an empty name.
        if (function == nullptr || function[0] == '\0') continue;
        // Counts every entry with a non-empty name, including those for which AddEventFunction
        // enters nothing, so the number can exceed the size of the map.
        eventFunctionCount += 1;
        AddEventFunction(index, function);
    }

    if (!c.Count(&count, 20, "moment keyframe count")) return false;
    for (int32_t i = 0; i < count; ++i) {
        KeyframeHead h;
        // Three words: the channel, a word that is read and ignored, and the function name's
        // offset.
        if (!ReadKeyframeHead(c, &h, 12)) return false;
        auto* map = new ChannelMap<CMomentEventKey>();
        for (int32_t n = 0; n < h.channels; ++n) {
            auto* key = new CMomentEventKey();
            int32_t unused = 0;
            const char* function = nullptr;
            if (!c.I32(&key->channel, "moment channel") || !c.I32(&unused, "moment entry") ||
                !c.Text(&function, "moment function name")) {
                delete key;
                FreeKeys(map);
                return false;
            }
            // The key stores the function by name; unlike the event functions above, it is not
            // looked up here.
            key->eventFunctionName = Sequence_CopyText(function);
            EnterKey(map, key);
        }
        AddOrDrop(momentKeyframes, h, SnapFrame(h.frame, length), 0.0f, map);
    }
    return true;
}

bool Sequence_Load(const uint8_t* image, size_t imageSize, size_t data, size_t dataSize, std::string* error)
{
    SequenceChunkCursor c{image, data + dataSize, imageSize, data, "SEQN", error};
    const int32_t count = ForEachRecord(c, data, dataSize, [&c](int32_t i, size_t record, size_t slot) {
        CSequence* sequence = Sequence_Create();
        if (sequence == nullptr) return c.Fail(slot, "sequence slot");
        sequence->id = i;
        sequence->fromData = true;
        // An offset of 0 leaves a sequence with its default values, but with its id set, so later
        // records keep their numbers.
        return record == 0 || sequence->LoadFromChunk(c);
    });
    if (count < 0) return false;
    SequencesFromData = count;
    return true;
}

CSequence* Sequence_LoadEmbedded(const uint8_t* image, size_t imageSize, size_t record, size_t chunkEnd,
                                 std::string* error)
{
    // Reads are checked against size alone, so it must not go past the image even when the given
    // chunk end does.
    SequenceChunkCursor c{image, chunkEnd < imageSize ? chunkEnd : imageSize, imageSize, record, "SPRT", error};
    auto* sequence = new CSequence();
    // Rooted before reading: the tracks read below hang from it while the
    // collector may run.
    if (RootObjectContainer != nullptr) RootObjectContainer->Add(sequence);
    if (!sequence->LoadFromChunk(c)) {
        // With a root container, removal drops the reference added above and the sequence is not
        // deleted here. Without one it was never registered there, so it is deleted directly.
        if (RootObjectContainer != nullptr)
            RootObjectContainer->Remove(sequence);
        else
            delete sequence;
        return nullptr;
    }
    return sequence;
}
