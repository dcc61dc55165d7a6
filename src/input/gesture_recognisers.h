// The gesture recognisers. A recogniser starts at state 0, advances once a
// frame in Update, may append new recognisers (a lifted finger becomes a tap,
// a held or moved one a drag) and finishes by setting state -1, after which
// the step deletes it once the frame's events were delivered.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int32_t kGestureFinished = -1;

struct RawPoint {
    int32_t x = 0, y = 0;
    bool operator==(const RawPoint&) const = default;
};

class CGesture {
public:
    virtual ~CGesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool UsesDevice(int32_t) const { return false; }
    virtual bool UsesTouch(int32_t) const { return false; }
    virtual int32_t FingerCount() const { return 0; }

    int32_t id = 0;
    int32_t kind = -1;  // 0 unclassified, 1 tap, 2 double tap, 3 drag, 4 pinch, 5 rotate
    std::vector<int32_t> touched;
    int32_t state = -2;
    int64_t startTime = -1, lastUpdateTime = -1;

protected:
    CGesture();
    void Finish() { state = kGestureFinished; }
};

class CSingleFingerGesture : public CGesture {
public:
    bool UsesDevice(int32_t d) const override { return d == device; }
    int32_t FingerCount() const override { return 1; }
    // While the finger is down: previous = current, current = the device's
    // position, motion = their difference; the view under it found once.
    void UpdateMotion(int64_t now);
    // The 20-entry map of a one-finger event.
    int32_t BuildEventMap(RawPoint current, RawPoint previous) const;

    int32_t device = 0;
    int32_t view = -1;
    RawPoint current, previous, start;
    RawPoint motion;

protected:
    bool FingerDown() const;
    float MotionInches() const;
    // Posts an event of the kind at `at` (previous point `from`) with an
    // optional extra key; collect: the touched instances found afresh for
    // the kind at `at` first.
    void Post(int32_t eventKind, RawPoint at, RawPoint from, const char* extraKey, double extra, bool collect);
    void Begin(int32_t d, int64_t now, RawPoint currentPoint, RawPoint startPoint);
};

class CGestureUnknown final : public CSingleFingerGesture {
public:
    CGestureUnknown(int32_t d, int64_t now, RawPoint at);
    void Update(int64_t now) override;
};

class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int32_t d, int64_t now, RawPoint currentPoint, RawPoint startPoint);
    void Update(int64_t now) override;
    int32_t tapCount = 0;

private:
    void UpdateCounting(int64_t now);
    void UpdateSingle(int64_t now);
};

class CGestureDoubleTap final : public CGestureTap {
public:
    CGestureDoubleTap(int32_t d, int64_t now, RawPoint at);
    void Update(int64_t now) override;
};

class CGestureDrag final : public CSingleFingerGesture {
public:
    CGestureDrag(int32_t d, int64_t now, RawPoint at);
    void Update(int64_t now) override;
};

class CTwoFingerGesture : public CGesture {
public:
    bool UsesTouch(int32_t t) const override { return t == firstTouch || t == secondTouch; }
    bool UsesDevice(int32_t d) const override;
    int32_t FingerCount() const override { return 2; }
    int32_t firstTouch = -1, secondTouch = -1;
    int32_t view = -1;
};

class CGesturePinch final : public CTwoFingerGesture {
public:
    CGesturePinch(int32_t a, int32_t b, int64_t now);
    void Update(int64_t now) override;
    float midX = 0, midY = 0;  // raw
    float startDistance = 0, lastDistance = 0;  // inches
};

class CGestureRotate final : public CTwoFingerGesture {
public:
    CGestureRotate(int32_t a, int32_t b, int64_t now);
    void Update(int64_t now) override;
    float pivotX = 0, pivotY = 0;  // raw
    float startAngle = 0, lastAngle = 0, accumulated = 0;  // radians
};

// The recognisers in creation order; the step walks it by index, so the ones
// appended during the walk are updated in the same walk.
extern std::vector<std::unique_ptr<CGesture>> g_Gestures;

// ---- shared by the recognisers and the step -------------------------------
// Queues an event; takes the map.
void Gesture_Queue(int32_t kind, int32_t mapIndex, const std::vector<int32_t>& touched);
// The instances under the raw point that have the gesture event (13,
// subtype); without append the array is emptied first.
void CollectTouchedInstances(int32_t type, int32_t subtype, float x, float y, std::vector<int32_t>& ids,
                             bool append);
// A raw point in room coordinates through the view (-1: the room mapping),
// and in GUI coordinates.
void Gesture_ConvertPoint(float x, float y, int32_t view, double* roomX, double* roomY);
void Gesture_GuiPoint(float x, float y, double* guiX, double* guiY);
int32_t Gesture_NextId();
void Gesture_StartPinch(int64_t now);
void Gesture_StartRotate(int64_t now);
