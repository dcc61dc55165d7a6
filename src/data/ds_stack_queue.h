// The sequence containers: CDS_Stack (last in, first out), CDS_Queue (first in,
// first out) and CDS_Priority (values with priorities, taken out by the
// highest or lowest).
//
// Each keeps its values in RValue arrays that grow by 16 entries through the
// tracked allocator's zero-filling ReAlloc. The queue's live entries are
// head..tail-1; dequeued slots keep their values (copies were handed out) until
// a store overwrites them, and once the dead prefix is longer than 16 entries
// and than half of tail the live entries move to the front. The priority queue
// is unordered: selection is a linear scan in which the lowest slot wins among
// equal priorities, and a removal moves the last entry into the freed slot.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "data/ds_collect.h"

class CDS_Stack {
public:
    CDS_Stack() = default;
    ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void Push(const RValue& value);
    // The top value moves into out (which must hold nothing); false when empty.
    bool Pop(RValue* out);
    const RValue* Top() const { return count_ > 0 ? &items_[count_ - 1] : nullptr; }
    int32_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Clear();
    void Copy(const CDS_Stack* source);
    // The text form (ds_text.h): a new tracked text the caller frees; the
    // reader gives false and leaves the container unchanged for a text that
    // is not this container's record.
    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    void MarkForGC(uint32_t* bitmap, int32_t bitCount) const;

    template <class F>
    void ForEachStored(F&& f) const {
        for (int32_t i = 0; i < count_; ++i) f(items_[i]);
    }

    DS_GCProxy* proxy = nullptr;

private:
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    RValue* items_ = nullptr;
};

class CDS_Queue {
public:
    CDS_Queue() = default;
    ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const RValue& value);
    // A copy of the oldest value into out; false when empty.
    bool Dequeue(RValue* out);
    const RValue* Head() const { return head_ != tail_ ? &items_[head_] : nullptr; }
    const RValue* Tail() const { return head_ != tail_ ? &items_[tail_ - 1] : nullptr; }
    int32_t Size() const { return tail_ - head_; }
    bool Empty() const { return head_ == tail_; }
    int32_t HeadIndex() const { return head_; }
    int32_t TailIndex() const { return tail_; }
    int32_t Capacity() const { return capacity_; }
    void Clear();
    void Copy(const CDS_Queue* source);
    // The text form (ds_text.h): a new tracked text the caller frees; the
    // reader gives false and leaves the container unchanged for a text that
    // is not this container's record.
    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    void MarkForGC(uint32_t* bitmap, int32_t bitCount) const;

    // Every slot of the array: dequeued slots still hold their values.
    template <class F>
    void ForEachStored(F&& f) const {
        for (int32_t i = 0; i < capacity_; ++i) f(items_[i]);
    }

    DS_GCProxy* proxy = nullptr;

private:
    int32_t tail_ = 0;
    int32_t head_ = 0;
    int32_t capacity_ = 0;
    RValue* items_ = nullptr;
};

class CDS_Priority {
public:
    CDS_Priority() = default;
    ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const RValue& value, const RValue& priority);
    // out (which must hold nothing) receives the selected value, or the real 0
    // when empty.
    void DeleteMax(RValue* out);
    void DeleteMin(RValue* out);
    const RValue* FindMax() const;
    const RValue* FindMin() const;
    // The priority of the first entry whose value compares equal, or null.
    const RValue* FindPriority(const RValue& value) const;
    void DeleteValue(const RValue& value);
    void ChangePriority(const RValue& value, const RValue& priority);
    int32_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Clear();
    void Copy(const CDS_Priority* source);
    // The text form (ds_text.h): a new tracked text the caller frees; the
    // reader gives false and leaves the container unchanged for a text that
    // is not this container's record.
    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    void MarkForGC(uint32_t* bitmap, int32_t bitCount) const;

    template <class F>
    void ForEachStored(F&& f) const {
        for (int32_t i = 0; i < count_; ++i) {
            f(values_[i]);
            f(priorities_[i]);
        }
    }

    DS_GCProxy* proxy = nullptr;

private:
    int32_t SelectMax() const;
    int32_t SelectMin() const;
    int32_t FindValue(const RValue& value) const;
    void RemoveAt(int32_t slot, RValue* out);

    int32_t count_ = 0;
    int32_t capacity_ = 0;  // of both arrays
    RValue* values_ = nullptr;
    RValue* priorities_ = nullptr;
};

// Queue helpers for callers outside the containers (pending callbacks). A
// negative index does nothing (the size is then 0).
int32_t DsQueueCreate();
// count pairs (double, text or null): a string for each text, else the real.
void DsQueueEnqueue(int32_t index, int32_t count, ...);
void DsQueueDequeue(int32_t index, RValue* out);
int32_t DsQueueSize(int32_t index);
