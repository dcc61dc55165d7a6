// Writes the ACRV chunk (animation curves) and the SEQN chunk (sequences with
// their tracks, keyframes, channel keys and embedded curves).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct CurvePointSpec {
    float posx = 0, value = 0;
    float inX = 0, inY = 0, outX = 0, outY = 0;
};
struct CurveChannelSpec {
    std::string name;
    int32_t type = 0;  // 0 linear, 1 catmull-rom, 2 bezier
    int32_t iterations = 16;
    std::vector<CurvePointSpec> points;
};
struct CurveSpec {
    bool present = true;  // false writes a zero offset in the ACRV list
    std::string name;
    std::vector<CurveChannelSpec> channels;
};

// One channel entry of a keyframe. Which fields are written depends on the
// track's kind:
//   graphic: ints[0] sprite; audio: ints[0..2] sound, emitter, playback mode;
//   bool, sequence, sprite frames, instance: ints[0]; colour: ints[0] colour;
//   real: value; real and colour: embedded, curveIndex, curve;
//   string: text (empty writes a zero offset);
//   message keyframes: messages; moment keyframes: text (the function name).
struct KeySpec {
    int32_t channel = 0;
    std::vector<int32_t> ints;
    float value = 0;
    std::string text;
    bool embedded = false;
    int32_t curveIndex = -1;
    CurveSpec curve;
    std::vector<std::string> messages;
};
struct KeyframeSpec {
    float frame = 0, length = 1;
    int32_t stretch = 0, disabled = 0;
    std::vector<KeySpec> keys;
};
struct OwnedResourceSpec {
    std::string typeName = "KVAnimCurve";  // empty writes a zero offset
    CurveSpec curve;                       // written when the type is "KVAnimCurve"
};
struct TrackSpec {
    std::string model = "GMRealTrack";  // two prefix characters, then the model
    std::string name;
    int32_t subType = 0, traits = 0, creationTrack = 0;
    std::vector<std::pair<int32_t, int32_t>> tags;  // kind, linked id (kind 0 only)
    std::vector<OwnedResourceSpec> resources;
    std::vector<TrackSpec> subTracks;
    int32_t interpolation = 0;  // real and colour tracks
    std::vector<KeyframeSpec> keyframes;
};
struct SequenceSpec {
    bool present = true;  // false writes a zero offset in the SEQN list
    int32_t padBefore = 0;  // bytes before the record (an unaligned record)
    std::string name;
    int32_t loopmode = 0;
    float playbackSpeed = 60;
    int32_t playbackSpeedType = 0;
    float length = 60;
    int32_t xorigin = 0, yorigin = 0;
    float volume = 1;
    std::vector<KeyframeSpec> messages;
    std::vector<TrackSpec> tracks;
    std::vector<std::pair<int32_t, std::string>> eventFunctions;  // index, name (empty: offset 0)
    std::vector<KeyframeSpec> moments;
};

// The record parts, for chunks that embed sequences or curves of their own.
void WriteCurveChannels(ChunkBuilder& c, const CurveSpec& curve);
void WriteSequenceRecord(ChunkBuilder& c, const SequenceSpec& sequence);

void SetCurvesChunk(DataFileWriter& writer, std::vector<CurveSpec> curves);
void SetSequencesChunk(DataFileWriter& writer, std::vector<SequenceSpec> sequences);

}  // namespace kvtool
