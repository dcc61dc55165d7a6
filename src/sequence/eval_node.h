// TrackEvalNode: one node of the evaluation tree a playing sequence instance
// builds, one per evaluated track: the evaluated parameters and the local
// transform. Written by the sequence update, read by the room draw and the
// script view (kind tag 18).
#pragma once

#include <cstdint>

#include "sequence/sequence_object.h"

class CSequence;
class CSequenceBaseTrack;

class TrackEvalNode : public CSequenceBaseClass {
public:
    TrackEvalNode();

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    // Every parameter back to its default; width and height keep their values.
    void ResetParameters();
    // Writes the parameters of `owner`'s real and colour sub-tracks at the
    // head (eval_parameters.cpp). `inherited` masks what a creation track may
    // keep: -1 at the top, below (NOT parent written) OR parent kept.
    void EvaluateParameters(CSequenceBaseTrack* owner, float head, float sequenceLength, uint32_t inherited);
    // matrix = T(-xorigin, -yorigin) x S(scalex, scaley) x Rz(rotation in
    // degrees) x T(posx, posy), row vectors.
    void ComposeMatrix();

    CSequenceBaseTrack* track = nullptr;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float lastEvalHeadPosition = -1.0f;
    uint8_t overrideFlags = 0;
    uint32_t keptParams = 0;
    uint32_t writtenParams = 0;
    float posx = 0, posy = 0, rotation = 0, scalex = 1, scaley = 1;
    float colormultiply[4] = {1, 1, 1, 1};  // red, green, blue, alpha
    float coloradd[4] = {0, 0, 0, 0};
    float xorigin = 0, yorigin = 0;
    float gain = 1, pitch = 1, falloff = 0;
    float width = 0, height = 0;
    float imageindex = 0, imagespeed = 1;
    float imageSpeedFrame = 0;
    // Slot A: sprite, emitter or instance id by track kind; for a sequence
    // track the nested sequence it evaluates (kept alive through the node).
    int32_t assetId = -1;
    CSequence* nestedSequence = nullptr;
    // Slot B: the voice of an audio track, the nested sequence's index.
    int32_t voiceId = -1;
    TrackEvalNode* nextSibling = nullptr;
    TrackEvalNode* parent = nullptr;
    TrackEvalNode* firstChild = nullptr;
};
