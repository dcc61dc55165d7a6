// Chained buckets with inline entries. Find hashes the key once (CRC-32 of
// at most 8 bytes, or of the text) and walks one chain comparing stored
// hashes before the full comparison.
#include "data/ds_map.h"

#include "core/digest.h"
#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_compare.h"
#include "vm/value_conversions.h"

namespace {

// -0.0 and 0.0 compare equal, so they must hash alike.
inline uint32_t HashReal(double d) {
    // The test also holds for -0.0, and the assignment drops its sign bit, which the checksum over
    // the raw bytes would otherwise see.
    if (d == 0) d = 0.0;
    return Crc32Buffer(&d, sizeof d);
}

void InitValue(RValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

}  // namespace

// FindNode compares hashes before values, so keys meant to be one key must hash alike here. Two
// reals with different bits usually hash apart even when DsPrecision lets them compare equal, and
// FindNode then treats them as separate keys.
uint32_t DsKeyHash(const RValue& key) {
    switch (key.Kind()) {
    case VALUE_REAL: return HashReal(key.real);
    case VALUE_STRING: return Crc32StringOrNull(RValue_GetStringPtr(key));
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    // These kinds are hashed by address, so an array with the same contents at another address is
    // usually a different key to FindNode.
    case VALUE_ACCESSOR: return Crc32Buffer(&key.ptr, sizeof key.ptr);  // the whole pointer
    case VALUE_UNDEFINED:
    case VALUE_UNSET: return 0;
    default: return HashReal(ValueToReal(key));  // int32, int64, bool; null and iterator raise
    }
}

CDS_Map::CDS_Map() { Init(kDsMapDefaultBuckets); }

CDS_Map::CDS_Map(int32_t bucketCount) {
    if (bucketCount < 1) bucketCount = kDsMapDefaultBuckets;
    if (bucketCount > kDsMapMaxBuckets) bucketCount = kDsMapMaxBuckets;
    Init(bucketCount);
}

CDS_Map::~CDS_Map() { Destroy(); }

void CDS_Map::Init(int32_t bucketCount) {
    Crc32_InitTable();
    // A hash and-ed with the mask cannot exceed it, so a bucket index stays in range. With 256
    // buckets the mask is 255, and hash 0x1234 falls in bucket 0x34 = 52.
    mask_ = bucketCount - 1;
    count_ = 0;
}

// The table is made when the map outgrows its sparse chain; without memory for
// it the map stays sparse (slower, still correct).
bool CDS_Map::MakeBuckets() {
    // The loop below reads first and last of buckets it has not written, so it relies on the block
    // starting zeroed. On failure nothing has changed, and Append tries again at the next
    // insertion.
    auto* buckets = static_cast<DsMapBucket*>(KV_ALLOC(sizeof(DsMapBucket) * size_t(mask_ + 1), true));
    if (buckets == nullptr) return false;
    DsMapNode* n = sparseFirst_;
    while (n != nullptr) {
        // Read before n->next is cleared. The sparse chain is already in bucket order and then
        // insertion order, so appending each node to its bucket's tail keeps the iteration order.
        DsMapNode* next = n->next;
        DsMapBucket& b = buckets[BucketOf(n->hash)];
        n->prev = b.last;
        n->next = nullptr;
        if (b.last != nullptr) b.last->next = n;
        else b.first = n;
        b.last = n;
        n = next;
    }
    buckets_ = buckets;
    sparseFirst_ = nullptr;
    sparseLast_ = nullptr;
    return true;
}

// After the last node of its bucket or of any lower bucket: the place the
// bucket table would give it.
void CDS_Map::LinkSparse(DsMapNode* node) {
    // The search runs back from the tail and stops at an equal bucket, so later insertions stay
    // behind earlier ones. In a chain with buckets 3, 3, 9 a new node for bucket 3 passes the 9
    // and lands after the second 3; one for bucket 1 passes them all and becomes the first.
    const uint32_t bucket = BucketOf(node->hash);
    DsMapNode* after = sparseLast_;
    while (after != nullptr && BucketOf(after->hash) > bucket) after = after->prev;
    node->prev = after;
    node->next = after != nullptr ? after->next : sparseFirst_;
    if (node->next != nullptr) node->next->prev = node;
    else sparseLast_ = node;
    if (after != nullptr) after->next = node;
    else sparseFirst_ = node;
}

// In sparse form the chain mixes buckets, and the hash test skips the foreign ones. If
// AppendUnchecked stored a key twice, the earlier node is found.
DsMapNode* CDS_Map::FindNode(const RValue& key, uint32_t hash) const {
    DsMapNode* n = buckets_ != nullptr ? buckets_[BucketOf(hash)].first : sparseFirst_;
    for (; n != nullptr; n = n->next) {
        if (n->hash == hash && RValue_DeepEquals(n->entry.key, key, DsPrecision) == 0) return n;
    }
    return nullptr;
}

DsMapEntry* CDS_Map::Find(const RValue& key) const {
    // An empty map answers before the key is hashed, so a null key raises nothing here. The entry
    // returned by a successful search stays in place until it is removed, because building the
    // bucket table relinks nodes without moving them.
    if (count_ == 0) return nullptr;
    DsMapNode* n = FindNode(key, DsKeyHash(key));
    return n != nullptr ? &n->entry : nullptr;
}

// Expects hash to be DsKeyHash(key) and does not look for duplicates; Add, Set and Replace search
// first. The proxy is made before the stores because DsStoreValue receives it.
void CDS_Map::Append(uint32_t hash, const RValue& key, const RValue& value) {
    if (proxy == nullptr && (DsValueNeedsProxy(key.kind) || DsValueNeedsProxy(value.kind))) {
        DsEnsureProxy(proxy, DS_KIND_MAP, this);
    }
    auto* node = new DsMapNode{};
    node->hash = hash;
    InitValue(&node->entry.key);
    InitValue(&node->entry.value);
    DsStoreValue(proxy, &node->entry.key, &key);
    node->entry.key.kind &= kValueKindMask;  // keys never carry marks
    DsStoreValue(proxy, &node->entry.value, &value);

    // count_ does not include the new node yet, so the 17th insertion builds the table. The older
    // nodes are moved over first, which keeps the new one behind them in its bucket.
    if (buckets_ == nullptr && count_ >= kDsMapSparseLimit) MakeBuckets();
    if (buckets_ == nullptr) {
        LinkSparse(node);
    } else {
        DsMapBucket& b = buckets_[BucketOf(hash)];
        node->prev = b.last;
        if (b.last != nullptr) b.last->next = node;
        else b.first = node;
        b.last = node;
    }
    ++count_;
}

void CDS_Map::AppendUnchecked(const RValue& key, const RValue& value) { Append(DsKeyHash(key), key, value); }

bool CDS_Map::Add(const RValue& key, const RValue& value) {
    const uint32_t hash = DsKeyHash(key);
    if (FindNode(key, hash) != nullptr) return false;
    Append(hash, key, value);
    return true;
}

void CDS_Map::Set(const RValue& key, const RValue& value, RValue* out) {
    bool legal;
    // Checked before hashing, so a null key gets this error and not the conversion error from
    // DsKeyHash. The vector kinds can be hashed, and Add accepts them, but they are refused here.
    switch (key.Kind()) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: legal = true; break;
    case VALUE_OBJECT: legal = key.obj == nullptr || key.obj->kindTag != OBJECT_KIND_SCRIPTREF; break;
    default: legal = false; break;
    }
    if (!legal) {
        RaiseRuntimeError("Illegal key type for ds_map");
        return;  // errors suppressed
    }
    const uint32_t hash = DsKeyHash(key);
    DsMapNode* n = FindNode(key, hash);
    if (n == nullptr) {
        if (out != nullptr) CopyValue(out, &value);
        Append(hash, key, value);
        return;
    }
    // The old value must be copied out before the store below overwrites it.
    if (out != nullptr) CopyValue(out, &n->entry.value);
    if (proxy == nullptr && (DsValueNeedsProxy(key.kind) || DsValueNeedsProxy(value.kind))) {
        DsEnsureProxy(proxy, DS_KIND_MAP, this);
    }
    // The stored key is replaced too: setting with int32 1 over a real 1.0 leaves an int32 key.
    // FindNode matched the hash, so the node can stay in its bucket.
    DsStoreValue(proxy, &n->entry.key, &key);
    n->entry.key.kind &= kValueKindMask;
    DsStoreValue(proxy, &n->entry.value, &value);
}

// Unlike Set, this keeps the stored key as it was and does not restrict the key's kind.
bool CDS_Map::Replace(const RValue& key, const RValue& value) {
    const uint32_t hash = DsKeyHash(key);
    DsMapNode* n = FindNode(key, hash);
    if (n == nullptr) {
        Append(hash, key, value);
        return false;
    }
    DsStore(proxy, DS_KIND_MAP, this, &n->entry.value, &value);
    return true;
}

void CDS_Map::Delete(const RValue& key) {
    if (count_ == 0) return;
    const uint32_t hash = DsKeyHash(key);
    DsMapNode* n = FindNode(key, hash);
    if (n == nullptr) return;
    // References to the ends of whichever chain holds the node, so one unlinking sequence serves
    // both forms. Removing the only node sets both to null.
    DsMapNode*& first = buckets_ != nullptr ? buckets_[BucketOf(hash)].first : sparseFirst_;
    DsMapNode*& last = buckets_ != nullptr ? buckets_[BucketOf(hash)].last : sparseLast_;
    if (n->prev != nullptr) n->prev->next = n->next;
    else first = n->next;
    if (n->next != nullptr) n->next->prev = n->prev;
    else last = n->prev;
    ReleaseValue(&n->entry.key);
    ReleaseValue(&n->entry.value);
    // Key pointers handed out by First, Last, Next or Previous for this node end here, so a walk
    // that deletes must fetch the following key first. The bucket table stays even when the count
    // drops back to the sparse limit or below.
    delete n;
    --count_;
}

// ---- iteration ---------------------------------------------------------------

// The node following n in iteration order (the sparse chain is in that order).
DsMapNode* CDS_Map::NodeAfter(const DsMapNode* n) const {
    if (n->next != nullptr || buckets_ == nullptr) return n->next;
    // The chain of this bucket is used up, so the walk goes on at the head of the next bucket that
    // has nodes.
    for (int32_t b = int32_t(BucketOf(n->hash)) + 1; b <= mask_; ++b) {
        if (buckets_[b].first != nullptr) return buckets_[b].first;
    }
    return nullptr;
}

DsMapNode* CDS_Map::NodeBefore(const DsMapNode* n) const {
    if (n->prev != nullptr || buckets_ == nullptr) return n->prev;
    // The index is signed so that the loop can end below bucket 0; stepping back enters a lower
    // bucket at its tail.
    for (int32_t b = int32_t(BucketOf(n->hash)) - 1; b >= 0; --b) {
        if (buckets_[b].last != nullptr) return buckets_[b].last;
    }
    return nullptr;
}

// The first node, in iteration order, whose key compares equal.
DsMapNode* CDS_Map::FirstEqualNode(const RValue& key) const {
    // Ignores hashes and compares along the whole map, so it can find a key that compares equal
    // but hashes differently, at linear cost.
    if (count_ == 0) return nullptr;
    DsMapNode* n = buckets_ != nullptr ? nullptr : sparseFirst_;
    if (buckets_ != nullptr) {
        for (int32_t b = 0; b <= mask_ && n == nullptr; ++b) n = buckets_[b].first;
    }
    for (; n != nullptr; n = NodeAfter(n)) {
        if (RValue_DeepEquals(key, n->entry.key, DsPrecision) == 0) return n;
    }
    return nullptr;
}

const RValue* CDS_Map::First() const {
    if (buckets_ == nullptr) return sparseFirst_ != nullptr ? &sparseFirst_->entry.key : nullptr;
    for (int32_t b = 0; b <= mask_; ++b) {
        if (buckets_[b].first != nullptr) return &buckets_[b].first->entry.key;
    }
    return nullptr;
}

const RValue* CDS_Map::Last() const {
    if (buckets_ == nullptr) return sparseLast_ != nullptr ? &sparseLast_->entry.key : nullptr;
    for (int32_t b = mask_; b >= 0; --b) {
        if (buckets_[b].last != nullptr) return &buckets_[b].last->entry.key;
    }
    return nullptr;
}

// Next and Previous locate the key by its hash first: the node that holds
// exactly this key. Only a key not found that way falls back to the scan for
// the first entry comparing equal, so that a map holding two keys that compare
// equal (the text "10" and the number 10) cannot send a find_next walk round
// in a loop.
const RValue* CDS_Map::Next(const RValue& key) const {
    if (count_ == 0) return nullptr;
    DsMapNode* n = FindNode(key, DsKeyHash(key));
    if (n == nullptr) n = FirstEqualNode(key);
    if (n == nullptr) return nullptr;
    // Null here means that the key was the last one, which a caller cannot tell from a key that
    // was not found.
    DsMapNode* following = NodeAfter(n);
    return following != nullptr ? &following->entry.key : nullptr;
}

const RValue* CDS_Map::Previous(const RValue& key) const {
    if (count_ == 0) return nullptr;
    DsMapNode* n = FindNode(key, DsKeyHash(key));
    if (n == nullptr) n = FirstEqualNode(key);
    if (n == nullptr) return nullptr;
    DsMapNode* before = NodeBefore(n);
    return before != nullptr ? &before->entry.key : nullptr;
}

// ---- clearing, copying, marking ---------------------------------------------------

void CDS_Map::FreeAllNodes(bool destroyNested) {
    // Runs as a pass of its own while all nodes are still linked, since it needs the marks on the
    // values. Copy passes false and skips it.
    if (destroyNested) ForEachEntry([](const DsMapEntry& e) { DsDestroyNested(e.value); });
    const auto freeChain = [](DsMapNode* n) {
        while (n != nullptr) {
            DsMapNode* next = n->next;
            ReleaseValue(&n->entry.value);
            ReleaseValue(&n->entry.key);
            delete n;
            n = next;
        }
    };
    if (buckets_ == nullptr) {
        freeChain(sparseFirst_);
        sparseFirst_ = nullptr;
        sparseLast_ = nullptr;
    } else {
        for (int32_t b = mask_; b >= 0; --b) {
            freeChain(buckets_[b].first);
            // The table is kept for reuse, so its ends must not point at freed nodes. A map that
            // had a table does not return to the sparse form.
            buckets_[b].first = nullptr;
            buckets_[b].last = nullptr;
        }
    }
    count_ = 0;
}

void CDS_Map::Clear() {
    DsMutex_Lock();
    // Restoring the earlier state, and not plain false, keeps an outer Clear flagged if this one
    // runs inside it.
    const bool wasClearing = clearing;
    clearing = true;
    FreeAllNodes(true);
    clearing = wasClearing;
    DsReleaseProxy(proxy);
    DsMutex_Unlock();
}

void CDS_Map::Destroy() {
    // Makes the destructor do nothing after an explicit Destroy.
    if (destroyed_) return;
    destroyed_ = true;
    // Must come before the table is freed, because the nodes are reached through it.
    Clear();
    if (buckets_ != nullptr) KV_FREE(buckets_);
    buckets_ = nullptr;
    DsReleaseProxy(proxy);
}

void CDS_Map::Copy(const CDS_Map& source) {
    if (&source == this) return;  // copying onto itself would empty it first
    FreeAllNodes(false);
    if (source.proxy != nullptr && proxy == nullptr) DsEnsureProxy(proxy, DS_KIND_MAP, this);
    // Entries are placed by this map's own mask, so the order can change when the bucket counts
    // differ: hashes 2 and 17 iterate as 2, 17 with 256 buckets but as 17, 2 with 16, where 17
    // falls in bucket 1.
    source.ForEachEntry([&](const DsMapEntry& e) { Append(DsKeyHash(e.key), e.key, e.value); });
}

void CDS_Map::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    ForEachEntry([&](const DsMapEntry& e) {
        // Keys are marked as well as values, since a key may itself be an array or an object.
        DsMarkValueSelf(e.key, bitmap, bitCount);
        DsMarkValueSelf(e.value, bitmap, bitCount);
    });
}

bool CDS_Map::AddString(const char* key, double real, const char* text) {
    RValue k{};
    k.kind = VALUE_UNDEFINED;
    NewStringRecord(&k, key);
    RValue v{};
    v.kind = VALUE_REAL;
    v.real = real;
    // Given text takes the place of the real, which is then not stored.
    if (text != nullptr) NewStringRecord(&v, text);
    const bool added = Add(k, v);
    // The map stores through its own entry slots, so both local values are released whether or not
    // the key was added.
    ReleaseValue(&k);
    ReleaseValue(&v);
    return added;
}
