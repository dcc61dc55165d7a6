/*
 * Stores values for the stack, queue and priority queue in growable RValue arrays and manages the
 * references those values hold. Additions grow the array if needed and store through the
 * container's proxy; removals either move the value out or copy it, and that choice decides which
 * slots must be released and marked later. Copy duplicates the whole block, spare slots included,
 * and MarkForGC reports the stored values to the collector. The helpers at the end reach a queue
 * by its pool index.
 */
#include "data/ds_stack_queue.h"

#include <cstdarg>

#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "vm/string_values.h"
#include "vm/value_compare.h"

namespace {

// items is null on the first growth. The new slots must come back zeroed, because the queue and
// the priority queue release entries up to their capacity, including slots that were never filled.
RValue* Grow(RValue* items, int32_t newCapacity) {
    return static_cast<RValue*>(KV_REALLOC(items, sizeof(RValue) * size_t(newCapacity)));
}

inline void SetReal0(RValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_REAL;
}

// Releases the destination's entries and gives it a block of the source's
// capacity holding copies of every source entry.
void CopyArray(RValue*& items, int32_t& capacity, const RValue* source, int32_t sourceCapacity, DS_GCProxy* proxy) {
    // The old entries go before the source is read, so copying a container onto itself would read
    // released values; the Copy methods return early in that case.
    for (int32_t i = 0; i < capacity; ++i) DsReleaseEntry(&items[i]);
    KV_FREE(items);
    items = nullptr;
    capacity = 0;
    // An empty source leaves a null block with capacity 0, the state of a new container.
    if (sourceCapacity <= 0) return;
    items = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * size_t(sourceCapacity), true));
    capacity = sourceCapacity;
    for (int32_t i = 0; i < capacity; ++i) DsStoreValue(proxy, &items[i], &source[i]);
}

}  // namespace

// ---- stack ----------------------------------------------------------------------

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const RValue& value) {
    // Grows in steps of 16: the first push makes room for 16 entries, the 17th for 32.
    if (count_ >= capacity_) {
        items_ = Grow(items_, count_ + 16);
        capacity_ = count_ + 16;
    }
    DsStore(proxy, DS_KIND_STACK, this, &items_[count_], &value);
    ++count_;
}

bool CDS_Stack::Pop(RValue* out) {
    if (count_ == 0) return false;
    --count_;
    ReleaseValue(out);
    *out = items_[count_];
    // The plain assignment moved the reference to out, so the slot is overwritten without a
    // release; releasing it would drop a reference the caller now owns.
    SetReal0(&items_[count_]);
    return true;
}

void CDS_Stack::Clear() {
    // Stopping at count_ is enough because Pop resets the slots it vacates to real 0.
    for (int32_t i = 0; i < count_; ++i) ReleaseValue(&items_[i]);
    KV_FREE(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    DsReleaseProxy(proxy);
}

void CDS_Stack::Copy(const CDS_Stack* source) {
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this) return;
    // Made before the copying starts, so that the stores in CopyArray already receive a proxy.
    if (source->proxy != nullptr && proxy == nullptr) DsEnsureProxy(proxy, DS_KIND_STACK, this);
    CopyArray(items_, capacity_, source->items_, source->capacity_, proxy);
    count_ = source->count_;
}

void CDS_Stack::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    for (int32_t i = 0; i < count_; ++i) DsMarkValueSelf(items_[i], bitmap, bitCount);
}

// ---- queue ----------------------------------------------------------------------

CDS_Queue::~CDS_Queue() {
    Clear();
    // Clear keeps the block for reuse, so the destructor has to free it.
    KV_FREE(items_);
    items_ = nullptr;
}

void CDS_Queue::Enqueue(const RValue& value) {
    // Compares tail_, not the number of live entries: with head_ 10, tail_ 16 and capacity 16, a
    // queue of six values still grows to 32.
    if (tail_ >= capacity_) {
        items_ = Grow(items_, tail_ + 16);
        capacity_ = tail_ + 16;
    }
    DsStore(proxy, DS_KIND_QUEUE, this, &items_[tail_], &value);
    ++tail_;
}

bool CDS_Queue::Dequeue(RValue* out) {
    if (head_ == tail_) return false;
    CopyValue(out, &items_[head_]);
    ++head_;
    // With tail_ 40, nothing moves at head_ 20; at 21 the 19 live entries go from slots 21..39 to
    // 0..18, leaving head_ 0 and tail_ 19. The live run is then shorter than the dead prefix, so
    // source and destination never overlap.
    if (head_ > 16 && head_ > tail_ / 2) {
        // The live entries move to the front as copies; the slots they came
        // from keep theirs until overwritten or cleared.
        for (int32_t i = head_; i < tail_; ++i) DsStoreValue(proxy, &items_[i - head_], &items_[i]);
        tail_ -= head_;
        head_ = 0;
    }
    return true;
}

void CDS_Queue::Clear() {
    // Covers the full capacity because dequeued slots before head_ and behind tail_ may still hold
    // values.
    for (int32_t i = 0; i < capacity_; ++i) DsReleaseEntry(&items_[i]);
    head_ = 0;
    tail_ = 0;
    capacity_ = 0;  // the block stays and the next enqueue resizes it
    DsReleaseProxy(proxy);
}

void CDS_Queue::Copy(const CDS_Queue* source) {
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this) return;
    if (source->proxy != nullptr && proxy == nullptr) DsEnsureProxy(proxy, DS_KIND_QUEUE, this);
    // Dequeued slots are copied too, so the source's head_ and tail_ fit the new block unchanged.
    CopyArray(items_, capacity_, source->items_, source->capacity_, proxy);
    tail_ = source->tail_;
    head_ = source->head_;
}

void CDS_Queue::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    // Dequeued slots still hold references, so they are marked along with the live ones.
    for (int32_t i = 0; i < capacity_; ++i) DsMarkValueSelf(items_[i], bitmap, bitCount);
}

// ---- priority queue ---------------------------------------------------------------

CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Add(const RValue& value, const RValue& priority) {
    if (count_ >= capacity_) {
        values_ = Grow(values_, count_ + 16);
        priorities_ = Grow(priorities_, count_ + 16);
        capacity_ = count_ + 16;
    }
    // One proxy serves both arrays, so either the value or the priority can call for it, and it
    // must exist before the first of the two stores.
    if (proxy == nullptr && (DsValueNeedsProxy(value.kind) || DsValueNeedsProxy(priority.kind))) {
        DsEnsureProxy(proxy, DS_KIND_PRIORITY, this);
    }
    DsStoreValue(proxy, &values_[count_], &value);
    DsStoreValue(proxy, &priorities_[count_], &priority);
    ++count_;
}

int32_t CDS_Priority::SelectMax() const {
    int32_t best = 0;
    for (int32_t i = 1; i < count_; ++i) {
        // RValue_DeepEquals is used as a three-way comparison. The strict test keeps the lower
        // slot on a tie: priorities 5, 9, 9 select slot 1. An empty queue would give 0, so callers
        // check count_ first.
        if (RValue_DeepEquals(priorities_[i], priorities_[best], DsPrecision) > 0) best = i;
    }
    return best;
}

int32_t CDS_Priority::SelectMin() const {
    int32_t best = 0;
    for (int32_t i = 1; i < count_; ++i) {
        if (RValue_DeepEquals(priorities_[i], priorities_[best], DsPrecision) < 0) best = i;
    }
    return best;
}

int32_t CDS_Priority::FindValue(const RValue& value) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (RValue_DeepEquals(values_[i], value, DsPrecision) == 0) return i;
    }
    return -1;
}

// Requires 0 <= slot < count_. Removing slot 0 of A, B, C leaves C, B, so ties are not served in
// insertion order after a removal.
void CDS_Priority::RemoveAt(int32_t slot, RValue* out) {
    if (out != nullptr) {
        ReleaseValue(out);
        *out = values_[slot];  // the reference moves to the caller
    } else {
        ReleaseValue(&values_[slot]);
    }
    ReleaseValue(&priorities_[slot]);
    const int32_t last = count_ - 1;
    values_[slot] = values_[last];
    priorities_[slot] = priorities_[last];
    // The last entry's references now belong to slot, or were already given up if slot was the
    // last one. Resetting without a release keeps Clear, which walks the full capacity, from
    // releasing them twice.
    SetReal0(&values_[last]);
    SetReal0(&priorities_[last]);
    --count_;
}

void CDS_Priority::DeleteMax(RValue* out) {
    // An empty queue yields real 0, which looks the same as a stored 0; callers that care must
    // check Empty first.
    if (count_ == 0) {
        ReleaseValue(out);
        SetReal0(out);
        return;
    }
    RemoveAt(SelectMax(), out);
}

void CDS_Priority::DeleteMin(RValue* out) {
    if (count_ == 0) {
        ReleaseValue(out);
        SetReal0(out);
        return;
    }
    RemoveAt(SelectMin(), out);
}

// The pointer leads into the array and is valid only until the container next changes, since
// growth moves the block and a removal reshuffles slots.
const RValue* CDS_Priority::FindMax() const { return count_ > 0 ? &values_[SelectMax()] : nullptr; }
const RValue* CDS_Priority::FindMin() const { return count_ > 0 ? &values_[SelectMin()] : nullptr; }

const RValue* CDS_Priority::FindPriority(const RValue& value) const {
    const int32_t i = FindValue(value);
    return i >= 0 ? &priorities_[i] : nullptr;
}

void CDS_Priority::DeleteValue(const RValue& value) {
    const int32_t i = FindValue(value);
    // Removes just the first match; further equal values stay, and a missing value changes
    // nothing.
    if (i >= 0) RemoveAt(i, nullptr);
}

void CDS_Priority::ChangePriority(const RValue& value, const RValue& priority) {
    const int32_t i = FindValue(value);
    // The entry stays in its slot, as the arrays are unsorted and selection scans them anew.
    if (i >= 0) DsStore(proxy, DS_KIND_PRIORITY, this, &priorities_[i], &priority);
}

void CDS_Priority::Clear() {
    for (int32_t i = 0; i < capacity_; ++i) {
        ReleaseValue(&values_[i]);
        ReleaseValue(&priorities_[i]);
    }
    KV_FREE(values_);
    KV_FREE(priorities_);
    values_ = nullptr;
    priorities_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    DsReleaseProxy(proxy);
}

void CDS_Priority::Copy(const CDS_Priority* source) {
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this) return;
    if (source->proxy != nullptr && proxy == nullptr) DsEnsureProxy(proxy, DS_KIND_PRIORITY, this);
    // CopyArray overwrites the capacity it is given, and the second call still needs the old one
    // to release priorities_. With 16 slots here and 48 in the source, passing capacity_ twice
    // would release 48 entries from a block of 16.
    int32_t priorityCapacity = capacity_;
    CopyArray(values_, capacity_, source->values_, source->capacity_, proxy);
    CopyArray(priorities_, priorityCapacity, source->priorities_, source->capacity_, proxy);
    count_ = source->count_;
}

void CDS_Priority::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    for (int32_t i = 0; i < count_; ++i) {
        DsMarkValueSelf(values_[i], bitmap, bitCount);
        DsMarkValueSelf(priorities_[i], bitmap, bitCount);
    }
}

// ---- queue helpers ------------------------------------------------------------------

int32_t DsQueueCreate() { return DsQueue_Create(); }

void DsQueueEnqueue(int32_t index, int32_t count, ...) {
    // Negative indices are ignored silently, while a non-negative index without a queue raises.
    if (index < 0) return;
    CDS_Queue* queue = DsQueue_Checked(index);
    if (queue == nullptr) return;  // the error was raised and suppressed
    va_list args;
    va_start(args, count);
    for (int32_t i = 0; i < count; ++i) {
        const double real = va_arg(args, double);
        const char* text = va_arg(args, const char*);
        RValue v{};
        v.kind = VALUE_REAL;
        v.real = real;
        if (text != nullptr) NewStringRecord(&v, text);
        queue->Enqueue(v);
        // Drops the local reference once per round; without it each text would leave one behind.
        ReleaseValue(&v);
    }
    va_end(args);
}

void DsQueueDequeue(int32_t index, RValue* out) {
    if (index < 0) return;
    CDS_Queue* queue = DsQueue_Checked(index);
    if (queue == nullptr) return;
    // An empty queue gives undefined, but a negative or invalid index returns earlier and leaves
    // out untouched, so callers should initialise it.
    if (!queue->Dequeue(out)) {
        ReleaseValue(out);
        out->i64 = 0;
        out->flags = 0;
        out->kind = VALUE_UNDEFINED;
    }
}

int32_t DsQueueSize(int32_t index) {
    if (index < 0) return 0;
    CDS_Queue* queue = DsQueue_Checked(index);
    return queue != nullptr ? queue->Size() : 0;
}
