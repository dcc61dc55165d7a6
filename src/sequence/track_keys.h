// Channel keys: the value one keyframe gives one channel of a track. One class
// per kind of track; every key is a collected object (kind tag 16).
#pragma once

#include <cstdint>

#include "sequence/sequence_object.h"

class CAnimCurve;

class CTrackKeyBase : public CSequenceBaseClass {
public:
    CTrackKeyBase();

    // Class name, hooks and prototype of the key's script class; each key
    // class's constructor runs its own.
    virtual void InitScriptObject();

    int32_t channel = -1;
};

class CGraphicTrackKey : public CTrackKeyBase {
public:
    CGraphicTrackKey();
    void InitScriptObject() override;
    int32_t spriteIndex = -1;
};

class CInstanceTrackKey : public CTrackKeyBase {
public:
    CInstanceTrackKey();
    void InitScriptObject() override;
    int32_t objectIndex = -1;
};

class CSequenceTrackKey : public CTrackKeyBase {
public:
    CSequenceTrackKey();
    void InitScriptObject() override;
    // Keeps the sequence its index names.
    bool Mark(uint32_t* bitmap, int32_t bitCount) override;

    int32_t sequence = -1;
};

class CAudioTrackKey : public CTrackKeyBase {
public:
    CAudioTrackKey();
    void InitScriptObject() override;
    int32_t soundIndex = -1;
    int32_t emitterIndex = -1;
    int32_t playbackMode = 0;
};

class CSpriteFramesTrackKey : public CTrackKeyBase {
public:
    CSpriteFramesTrackKey();
    void InitScriptObject() override;
    int32_t imageIndex = 0;
};

class CBoolTrackKey : public CTrackKeyBase {
public:
    CBoolTrackKey();
    void InitScriptObject() override;
    uint8_t value = 0;
};

class CStringTrackKey : public CTrackKeyBase {
public:
    CStringTrackKey();
    void InitScriptObject() override;
    ~CStringTrackKey() override;

    char* value = nullptr;  // owned
};

// A key whose value may follow an animation curve: one of the curve table
// (curveIndex) or one that belongs to the key alone (embeddedCurve).
class CCurveKeyBase : public CTrackKeyBase {
public:
    // Keeps the table curve its index names and its embedded curve.
    bool Mark(uint32_t* bitmap, int32_t bitCount) override;

    int32_t embeddedCurveFlag = 0;
    int32_t curveIndex = -1;
    CAnimCurve* embeddedCurve = nullptr;
};

class CRealTrackKey : public CCurveKeyBase {
public:
    CRealTrackKey();
    void InitScriptObject() override;
    float value = 0.0f;
};

class CColorTrackKey : public CCurveKeyBase {
public:
    CColorTrackKey();
    void InitScriptObject() override;
    int32_t colour = -1;  // opaque white
};

class CMessageEventKey : public CTrackKeyBase {
public:
    CMessageEventKey();
    void InitScriptObject() override;
    ~CMessageEventKey() override;
    // Appends an owned copy of the text.
    void AddMessage(const char* text);

    int32_t messageCount = 0;
    char** messages = nullptr;  // owned array of owned texts
};

class CMomentEventKey : public CTrackKeyBase {
public:
    // The member "event" is the real -1 until the sequences are prepared.
    CMomentEventKey();
    void InitScriptObject() override;
    ~CMomentEventKey() override;

    char* eventFunctionName = nullptr;  // owned
};
