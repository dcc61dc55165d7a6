/*
 * Writes animation curves and sequences as the ACRV and SEQN chunks. Both start with a table of
 * offsets, and the bodies behind it are flat: they carry counts but no sizes, so a field added or
 * left out shifts everything after it. WriteSequenceRecord walks messages, tracks, event functions
 * and moments, WriteTrack calls itself for nested tracks, and WriteCurveChannels serves both the
 * curves of the chunk and those embedded in keys or tracks.
 */
#include "sequences_chunk_writer.h"

namespace kvtool {

namespace {

// Missing numbers are written as 0, so the size of a key does not depend on how many were given:
// {5} in an AudioTrack key becomes 5, 0, 0.
int32_t At(const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : 0; }

// The type name of a model after its two prefix characters.
std::string ModelOf(const std::string& model) { return model.size() >= 2 ? model.substr(2) : std::string(); }

// Unlike an entry of the ACRV chunk, an embedded curve has no name offset in front of the zero.
void WriteEmbeddedCurve(ChunkBuilder& c, const CurveSpec& curve)
{
    c.U32(0);
    WriteCurveChannels(c, curve);
}

// Ends with the number of keys, so the caller must write exactly that many right after it.
void WriteKeyframeHead(ChunkBuilder& c, const KeyframeSpec& k)
{
    c.F32(k.frame);
    c.F32(k.length);
    c.I32(k.stretch);
    c.I32(k.disabled);
    c.U32(uint32_t(k.keys.size()));
}

// The channel is common to all kinds; what follows depends on the track's kind. A RealTrack key
// without a curve is channel, value, 0 and curve index, and an embedded curve comes directly after
// those. Kinds not named here get a single number.
void WriteKey(ChunkBuilder& c, const std::string& kind, const KeySpec& key)
{
    c.I32(key.channel);
    if (kind == "AudioTrack") {
        for (size_t i = 0; i < 3; ++i) c.I32(At(key.ints, i));
    } else if (kind == "RealTrack" || kind == "ColourTrack") {
        if (kind == "RealTrack")
            c.F32(key.value);
        else
            c.I32(At(key.ints, 0));
        c.I32(key.embedded ? 1 : 0);
        c.I32(key.curveIndex);
        if (key.embedded) WriteEmbeddedCurve(c, key.curve);
    } else if (kind == "StringTrack") {
        c.StringOffset(key.text, true);
    } else {
        c.I32(At(key.ints, 0));
    }
}

// Tracks of these four kinds end after their sub-tracks, and keyframes in their spec are not
// written. An unknown kind counts as having keyframes.
bool HasKeyframes(const std::string& kind)
{
    return kind != "GroupTrack" && kind != "ClipMaskTrack" && kind != "ClipMask_Mask" && kind != "ClipMask_Subject";
}

void WriteTrack(ChunkBuilder& c, const TrackSpec& t)
{
    c.StringOffset(t.model, true);
    c.StringOffset(t.name, true);
    c.I32(t.subType);
    c.I32(t.traits);
    c.I32(t.creationTrack);
    // The three counts stand together ahead of the three lists, which must follow in the same
    // order.
    c.U32(uint32_t(t.tags.size()));
    c.U32(uint32_t(t.resources.size()));
    c.U32(uint32_t(t.subTracks.size()));
    for (const auto& [kind, id] : t.tags) {
        c.I32(kind);
        // Only a tag of kind 0 is followed by its id; for the others the id in the spec is
        // dropped.
        if (kind == 0) c.I32(id);
    }
    for (const OwnedResourceSpec& r : t.resources) {
        c.StringOffset(r.typeName, true);
        if (r.typeName == "KVAnimCurve") WriteEmbeddedCurve(c, r.curve);
    }
    // Sub-tracks are written in full, with their own keyframes, before the keyframes of this
    // track.
    for (const TrackSpec& sub : t.subTracks) WriteTrack(c, sub);
    const std::string kind = ModelOf(t.model);
    if (!HasKeyframes(kind)) return;
    // Comes after the return above, so a track without keyframes adds no padding.
    c.Align4();
    if (kind == "RealTrack" || kind == "ColourTrack") c.I32(t.interpolation);
    c.U32(uint32_t(t.keyframes.size()));
    for (const KeyframeSpec& k : t.keyframes) {
        WriteKeyframeHead(c, k);
        for (const KeySpec& key : k.keys) WriteKey(c, kind, key);
    }
}

}  // namespace

void WriteCurveChannels(ChunkBuilder& c, const CurveSpec& curve)
{
    c.U32(uint32_t(curve.channels.size()));
    for (const CurveChannelSpec& ch : curve.channels) {
        c.StringOffset(ch.name, true);
        c.I32(ch.type);
        c.I32(ch.iterations);
        c.U32(uint32_t(ch.points.size()));
        for (const CurvePointSpec& p : ch.points)
            for (float f : {p.posx, p.value, p.inX, p.inY, p.outX, p.outY}) c.F32(f);
    }
}

// Messages, tracks, event functions and moments each start with a count, written even when it is
// 0.
void WriteSequenceRecord(ChunkBuilder& c, const SequenceSpec& s)
{
    c.StringOffset(s.name, true);
    c.I32(s.loopmode);
    c.F32(s.playbackSpeed);
    c.I32(s.playbackSpeedType);
    c.F32(s.length);
    c.I32(s.xorigin);
    c.I32(s.yorigin);
    c.F32(s.volume);
    c.U32(uint32_t(s.messages.size()));
    // A key here carries a counted list of texts, while a key of the moments below has a zero and
    // one text.
    for (const KeyframeSpec& k : s.messages) {
        WriteKeyframeHead(c, k);
        for (const KeySpec& key : k.keys) {
            c.I32(key.channel);
            c.U32(uint32_t(key.messages.size()));
            for (const std::string& m : key.messages) c.StringOffset(m, true);
        }
    }
    c.U32(uint32_t(s.tracks.size()));
    for (const TrackSpec& t : s.tracks) WriteTrack(c, t);
    c.U32(uint32_t(s.eventFunctions.size()));
    for (const auto& [index, name] : s.eventFunctions) {
        c.I32(index);
        c.StringOffset(name, true);
    }
    c.U32(uint32_t(s.moments.size()));
    for (const KeyframeSpec& k : s.moments) {
        WriteKeyframeHead(c, k);
        for (const KeySpec& key : k.keys) {
            c.I32(key.channel);
            c.U32(0);
            c.StringOffset(key.text, true);
        }
    }
}

void SetCurvesChunk(DataFileWriter& writer, std::vector<CurveSpec> curves)
{
    writer.SetChunkEmitter("ACRV", [curves = std::move(curves)](ChunkBuilder& c, std::string*) {
        c.U32(1);
        c.U32(uint32_t(curves.size()));
        const size_t table = c.Size();
        c.Zeros(4 * curves.size());
        for (size_t i = 0; i < curves.size(); ++i) {
            // Skipped curves keep a zero offset, so the indices of the others do not move.
            if (!curves[i].present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(curves[i].name, true);
            c.U32(0);
            WriteCurveChannels(c, curves[i]);
        }
        return true;
    });
}

void SetSequencesChunk(DataFileWriter& writer, std::vector<SequenceSpec> sequences)
{
    writer.SetChunkEmitter("SEQN", [sequences = std::move(sequences)](ChunkBuilder& c, std::string*) {
        c.U32(1);
        c.U32(uint32_t(sequences.size()));
        const size_t table = c.Size();
        c.Zeros(4 * sequences.size());
        for (size_t i = 0; i < sequences.size(); ++i) {
            if (!sequences[i].present) continue;
            // The padding goes in before the offset is taken, so the table points at the record:
            // at size 40 with 4 bytes of padding, 44 is stored.
            c.Zeros(size_t(sequences[i].padBefore));
            c.PatchLocalOffset(table + 4 * i, c.Size());
            WriteSequenceRecord(c, sequences[i]);
        }
        c.Align4();
        return true;
    });
}

}  // namespace kvtool
