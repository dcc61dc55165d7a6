// Keyframe stores: a sorted array of keyframes, one store per keyed track and
// two per sequence (message events, moments). A keyframe is a span of the
// timeline (frame, length, stretch) holding one key per channel. The same two
// templates serve all eleven key classes.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/gc_generations.h"
#include "core/hash_map.h"
#include "core/memory_manager.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_object.h"
#include "sequence/track_keys.h"

// The curve in a slot of the curve table (sequence_tables.h).
CAnimCurve* ObjectArray_Get(int32_t index);

struct ChannelMapPolicy {
    static constexpr int32_t kInitialCapacity = 1;
    static uint32_t Hash(int32_t channel) { return Hash_IntKey(channel); }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};
template <class T>
using ChannelMap = CHashMap<int32_t, T*, ChannelMapPolicy>;

// What every keyframe has, whatever its key class: its span of the timeline.
class KeyframeBase : public CSequenceBaseClass {
public:
    KeyframeBase();

    // The channel keys in channel-table order.
    virtual void CollectChannelKeys(std::vector<CTrackKeyBase*>* out) const = 0;
    // True when the key is of the keyframe's key class.
    virtual bool HoldsKey(const CTrackKeyBase* key) const = 0;
    // Empties the channel table and enters each key under its channel (a
    // later key of a channel replaces an earlier one); keys of the class only.
    virtual void ReplaceChannelKeys(CTrackKeyBase* const* keys, int32_t count) = 0;

    float frame = 0.0f;
    float length = 0.0f;
    // Lasts until the next keyframe's frame instead of for its length.
    bool stretch = false;
    bool disabled = false;
};

template <class T>
class Keyframe : public KeyframeBase {
public:
    Keyframe() : channels(new ChannelMap<T>()) {}
    ~Keyframe() override { delete channels; }

    bool Mark(uint32_t* bitmap, int32_t bitCount) override
    {
        if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
        int32_t cursor = -1;
        T* key;
        while (channels->Iterate(&cursor, nullptr, &key)) GCMarkObject(key, false);
        return true;
    }

    // The newest stamp of the channel keys; a real key counts through the
    // table curve its index names instead.
    void RefreshChangeStamp() override
    {
        const int32_t entry = changeStamp;
        int32_t cursor = -1;
        T* key;
        while (channels->Iterate(&cursor, nullptr, &key)) {
            if constexpr (std::is_same_v<T, CRealTrackKey>) {
                if (key != nullptr) SequenceStamp_TakeNewer(&changeStamp, entry, ObjectArray_Get(key->curveIndex));
            } else {
                SequenceStamp_TakeNewer(&changeStamp, entry, key);
            }
        }
    }

    void CollectChannelKeys(std::vector<CTrackKeyBase*>* out) const override
    {
        int32_t cursor = -1;
        T* key;
        while (channels->Iterate(&cursor, nullptr, &key)) out->push_back(key);
    }

    bool HoldsKey(const CTrackKeyBase* key) const override { return dynamic_cast<const T*>(key) != nullptr; }

    void ReplaceChannelKeys(CTrackKeyBase* const* keys, int32_t count) override
    {
        channels->Clear();
        for (int32_t i = 0; i < count; ++i) {
            T* key = static_cast<T*>(keys[i]);
            channels->Insert(key->channel, key);
            GC_RecordReference(this, key);
        }
    }

    // The key of the first occupied slot in map order, null when empty.
    T* FirstChannelKey() const
    {
        int32_t cursor = -1;
        T* key = nullptr;
        return channels->Iterate(&cursor, nullptr, &key) ? key : nullptr;
    }

    ChannelMap<T>* channels;  // owned
};

// The abstract store (script class "SequenceKeyframeStore", a plain struct):
// the keyframes sorted by strictly increasing frame, and the searches, which
// read only their spans and so are the same for every key class.
class IKeyframeStore : public CSequenceBaseClass {
public:
    IKeyframeStore();
    ~IKeyframeStore() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    // The newest stamp of the keyframes.
    void RefreshChangeStamp() override;

    virtual int32_t GetKeyframeCount() const { return count; }
    // True when the keyframe's keys are of the store's key class.
    virtual bool Holds(const KeyframeBase* keyframe) const = 0;

    // The searches of the head (keyframe_search.cpp). The index of the
    // keyframe covering t, or -1.
    int32_t FindKeyframeAt(float t, float sequenceLength) const;
    // One index range, in the direction of travel, of the keyframes crossed
    // on the one-way trip a -> b; false when none.
    bool FindKeyframesBetween(float a, float b, int32_t* first, int32_t* last, float direction, bool includeEnd,
                              float sequenceLength) const;
    // Up to two index ranges crossed by a move in the loop mode; all four
    // indices -1 first. True when any keyframe was crossed.
    virtual bool FindKeyframesInRange(int32_t loopMode, float step, float sequenceLength, float from, float to,
                                      float direction, int32_t first[2], int32_t last[2], bool includeEnd,
                                      bool wrapped) const;

    KeyframeBase** keyframes = nullptr;  // owned array
    int32_t count = 0;
    int32_t capacity = 0;
};

template <class T>
class CKeyFrameStore : public IKeyframeStore {
public:
    // Adds a keyframe at `frame`, keeping the array sorted by strictly
    // increasing frame. False, with nothing changed and the map still the
    // caller's, when a keyframe sits at exactly that frame; otherwise the
    // keyframe owns the map (null gives an empty one).
    bool AddKeyframe(float frameAt, float lengthOf, bool stretchOn, bool disabledOn, ChannelMap<T>* map)
    {
        for (int32_t i = 0; i < count; ++i)
            if (keyframes[i]->frame == frameAt) return false;
        int32_t at = count;
        for (int32_t i = 0; i < count; ++i) {
            if (keyframes[i]->frame > frameAt) {
                at = i;
                break;
            }
        }
        if (count + 1 > capacity) {
            const int32_t grown = capacity == 0 ? 1 : capacity * 2;
            keyframes = static_cast<KeyframeBase**>(KV_REALLOC(keyframes, sizeof(KeyframeBase*) * size_t(grown)));
            capacity = grown;
        }
        for (int32_t i = count; i > at; --i) keyframes[i] = keyframes[i - 1];
        count += 1;

        auto* k = new Keyframe<T>();
        k->frame = frameAt;
        k->length = lengthOf;
        k->stretch = stretchOn;
        k->disabled = disabledOn;
        if (map != nullptr) {
            delete k->channels;
            k->channels = map;
        }
        int32_t cursor = -1;
        T* key;
        while (k->channels->Iterate(&cursor, nullptr, &key)) GC_RecordReference(k, key);
        keyframes[at] = k;
        GC_RecordReference(this, k);
        k->MarkChanged();
        MarkChanged();
        return true;
    }

    bool Holds(const KeyframeBase* keyframe) const override
    {
        return dynamic_cast<const Keyframe<T>*>(keyframe) != nullptr;
    }

    // Keyframe i in frame order, null outside 0..count-1.
    Keyframe<T>* At(int32_t i) const { return i >= 0 && i < count ? static_cast<Keyframe<T>*>(keyframes[i]) : nullptr; }
};
