// Chained buckets with inline entries. Find hashes the key once (CRC-32 of
// at most 8 bytes, or of the text) and walks one chain comparing stored
// hashes before the full comparison.
#include "data/ds_map.h"

#include "core/digest.h"
#include "core/memory_manager.h"
#include "data/ds_pools.h"
#include "data/value_compare.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

// -0.0 and 0.0 compare equal, so they must hash alike.
inline uint32_t HashReal(double d) {
    if (d == 0) d = 0.0;
    return Crc32Buffer(&d, sizeof d);
}

void InitValue(RValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

}  // namespace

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
    buckets_ = static_cast<DsMapBucket*>(KV_ALLOC(sizeof(DsMapBucket) * size_t(bucketCount), true));
    mask_ = bucketCount - 1;
    count_ = 0;
}

DsMapNode* CDS_Map::FindNode(const RValue& key, uint32_t hash) const {
    for (DsMapNode* n = buckets_[hash & uint32_t(mask_)].first; n != nullptr; n = n->next) {
        if (n->hash == hash && RValue_DeepEquals(n->entry.key, key, DsPrecision) == 0) return n;
    }
    return nullptr;
}

DsMapEntry* CDS_Map::Find(const RValue& key) const {
    if (buckets_ == nullptr) return nullptr;
    DsMapNode* n = FindNode(key, DsKeyHash(key));
    return n != nullptr ? &n->entry : nullptr;
}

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

    DsMapBucket& b = buckets_[hash & uint32_t(mask_)];
    node->prev = b.last;
    if (b.last != nullptr) b.last->next = node;
    else b.first = node;
    b.last = node;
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
    if (out != nullptr) CopyValue(out, &n->entry.value);
    if (proxy == nullptr && (DsValueNeedsProxy(key.kind) || DsValueNeedsProxy(value.kind))) {
        DsEnsureProxy(proxy, DS_KIND_MAP, this);
    }
    DsStoreValue(proxy, &n->entry.key, &key);
    n->entry.key.kind &= kValueKindMask;
    DsStoreValue(proxy, &n->entry.value, &value);
}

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
    const uint32_t hash = DsKeyHash(key);
    DsMapNode* n = FindNode(key, hash);
    if (n == nullptr) return;
    DsMapBucket& b = buckets_[hash & uint32_t(mask_)];
    if (n->prev != nullptr) n->prev->next = n->next;
    else b.first = n->next;
    if (n->next != nullptr) n->next->prev = n->prev;
    else b.last = n->prev;
    ReleaseValue(&n->entry.key);
    ReleaseValue(&n->entry.value);
    delete n;
    --count_;
}

// ---- iteration ---------------------------------------------------------------

DsMapNode* CDS_Map::IterNext(DsMapIterator& it) const {
    for (; it.bucket >= 0 && it.bucket <= mask_; ++it.bucket) {
        if (buckets_[it.bucket].first != nullptr) {
            it.node = buckets_[it.bucket].first;
            return it.node;
        }
    }
    it.bucket = -1;
    it.node = nullptr;
    return nullptr;
}

const RValue* CDS_Map::First() const {
    if (buckets_ == nullptr) return nullptr;
    DsMapIterator it;
    DsMapNode* n = IterNext(it);
    return n != nullptr ? &n->entry.key : nullptr;
}

const RValue* CDS_Map::Last() const {
    for (int32_t b = mask_; b >= 0 && buckets_ != nullptr; --b) {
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
    if (buckets_ == nullptr) return nullptr;
    DsMapNode* n = FindNode(key, DsKeyHash(key));
    if (n == nullptr) {
        for (int32_t b = 0; b <= mask_ && n == nullptr; ++b) {
            for (DsMapNode* m = buckets_[b].first; m != nullptr; m = m->next) {
                if (RValue_DeepEquals(key, m->entry.key, DsPrecision) == 0) {
                    n = m;
                    break;
                }
            }
        }
        if (n == nullptr) return nullptr;
    }
    if (n->next != nullptr) return &n->next->entry.key;
    DsMapIterator it;
    it.bucket = int32_t(n->hash & uint32_t(mask_)) + 1;
    DsMapNode* following = IterNext(it);
    return following != nullptr ? &following->entry.key : nullptr;
}

const RValue* CDS_Map::Previous(const RValue& key) const {
    if (buckets_ == nullptr) return nullptr;
    DsMapNode* n = FindNode(key, DsKeyHash(key));
    if (n == nullptr) {
        for (int32_t b = 0; b <= mask_ && n == nullptr; ++b) {
            for (DsMapNode* m = buckets_[b].first; m != nullptr; m = m->next) {
                if (RValue_DeepEquals(key, m->entry.key, DsPrecision) == 0) {
                    n = m;
                    break;
                }
            }
        }
        if (n == nullptr) return nullptr;
    }
    if (n->prev != nullptr) return &n->prev->entry.key;
    for (int32_t b = int32_t(n->hash & uint32_t(mask_)) - 1; b >= 0; --b) {
        if (buckets_[b].last != nullptr) return &buckets_[b].last->entry.key;
    }
    return nullptr;
}

// ---- clearing, copying, marking ---------------------------------------------------

void CDS_Map::FreeAllNodes(bool destroyNested) {
    if (buckets_ == nullptr) return;
    if (destroyNested) {
        for (int32_t b = 0; b <= mask_; ++b) {
            for (DsMapNode* n = buckets_[b].first; n != nullptr; n = n->next) DsDestroyNested(n->entry.value);
        }
    }
    for (int32_t b = mask_; b >= 0; --b) {
        DsMapNode* n = buckets_[b].first;
        while (n != nullptr) {
            DsMapNode* next = n->next;
            ReleaseValue(&n->entry.value);
            ReleaseValue(&n->entry.key);
            delete n;
            n = next;
        }
        buckets_[b].first = nullptr;
        buckets_[b].last = nullptr;
    }
    count_ = 0;
}

void CDS_Map::Clear() {
    DsMutex_Lock();
    const bool wasClearing = clearing;
    clearing = true;
    FreeAllNodes(true);
    clearing = wasClearing;
    DsReleaseProxy(proxy);
    DsMutex_Unlock();
}

void CDS_Map::Destroy() {
    if (buckets_ == nullptr) return;
    Clear();
    KV_FREE(buckets_);
    buckets_ = nullptr;
    DsReleaseProxy(proxy);
}

void CDS_Map::Copy(const CDS_Map& source) {
    if (&source == this) return;  // copying onto itself would empty it first
    FreeAllNodes(false);
    if (source.proxy != nullptr && proxy == nullptr) DsEnsureProxy(proxy, DS_KIND_MAP, this);
    source.ForEachEntry([&](const DsMapEntry& e) { Append(DsKeyHash(e.key), e.key, e.value); });
}

void CDS_Map::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    ForEachEntry([&](const DsMapEntry& e) {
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
    if (text != nullptr) NewStringRecord(&v, text);
    const bool added = Add(k, v);
    ReleaseValue(&k);
    ReleaseValue(&v);
    return added;
}
