/*
 * Sets up an evaluation node with neutral parameters and a script view, and keeps everything it
 * links to alive during garbage collection.
 */
#include "sequence/eval_node.h"

#include "core/gc_generations.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_script.h"

TrackEvalNode::TrackEvalNode() : CSequenceBaseClass(kKindEvalNode)
{
    ResetParameters();
    EvalNode_InitScriptObject(this);
}

bool TrackEvalNode::Mark(uint32_t* bitmap, int32_t bitCount)
{
    // A false result stops here, so the parent and child links, which form a cycle, are not
    // followed again.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    GCMarkObject(track, false);
    GCMarkObject(nestedSequence, false);
    GCMarkObject(nextSibling, false);
    GCMarkObject(parent, false);
    GCMarkObject(firstChild, false);
    return true;
}

void TrackEvalNode::ResetParameters()
{
    lastEvalHeadPosition = -1.0f;
    overrideFlags = 0;
    keptParams = 0;
    writtenParams = 0;
    posx = posy = rotation = 0.0f;
    // Factors reset to 1 and offsets to 0.
    scalex = scaley = 1.0f;
    for (float& c : colormultiply) c = 1.0f;
    for (float& c : coloradd) c = 0.0f;
    xorigin = yorigin = 0.0f;
    gain = pitch = 1.0f;
    falloff = 0.0f;
    imageindex = 0.0f;
    imagespeed = 1.0f;
}
