// The script view of animation curves, channels and points: the classes
// "AnimationCurve", "AnimationCurveChannel" and "CurvePoint", whose
// prototypes hold the accessor properties below. Setters mark the object
// changed, so sampled channels are rebuilt on their next use.
#pragma once

class CAnimCurve;
class CAnimCurveChannel;
class CCurvePoint;

// Class name, hooks and prototype (made on first use while the root
// container exists to keep it).
void AnimCurve_InitScriptObject(CAnimCurve* curve);
void AnimCurveChannel_InitScriptObject(CAnimCurveChannel* channel);
void CurvePoint_InitScriptObject(CCurvePoint* point);
// Forgets the three prototypes (shutdown and tests, once every object is gone).
void CurveScriptClasses_Reset();
