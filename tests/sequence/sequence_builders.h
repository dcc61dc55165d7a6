// Short builders of the data-file writer's sequence records for the tests
// that write sequences: a key of integers, a keyframe and a track.
#pragma once

#include <string>
#include <vector>

#include "sequences_chunk_writer.h"

namespace seqbuild {

inline kvtool::KeySpec IntKey(int32_t channel, std::vector<int32_t> ints)
{
    kvtool::KeySpec k;
    k.channel = channel;
    k.ints = std::move(ints);
    return k;
}

inline kvtool::KeyframeSpec Frame(float frame, std::vector<kvtool::KeySpec> keys, float length = 1)
{
    kvtool::KeyframeSpec k;
    k.frame = frame;
    k.length = length;
    k.keys = std::move(keys);
    return k;
}

// model without its two prefix characters ("RealTrack").
inline kvtool::TrackSpec Track(const std::string& model, const std::string& name,
                               std::vector<kvtool::KeyframeSpec> keyframes = {})
{
    kvtool::TrackSpec t;
    t.model = "GM" + model;
    t.name = name;
    t.keyframes = std::move(keyframes);
    return t;
}

}  // namespace seqbuild
