// Integer and pointer hashes, and the chained hash `Hash`.
//
// `Hash<T>` keeps a fixed power-of-two array of buckets, each a doubly linked
// chain of nodes {previous, next, key, value} with new nodes appended at the
// tail. A key's bucket is key AND mask: callers key it by an id directly, or by
// a hash they computed (Hash_IntKey, a CRC...). The bucket array never grows;
// chains lengthen as the table fills. Walking the table visits buckets 0 to
// mask, each from head to tail. The table does not own its values unless
// `Clear` is asked to delete or free them.
#pragma once

#include <cstdint>

#include "core/memory_manager.h"

// Golden-ratio multiplicative hash: 1 + key x 0x9E3779B1 modulo 2^32.
constexpr uint32_t Hash_IntKey(int32_t key) { return 1u + static_cast<uint32_t>(key) * 0x9E3779B1u; }

// From the address's low 32 bits taken as a signed value: addresses above
// 2 GB shift with their sign. Only the hash uses the low bits; identity always
// compares whole pointers.
inline uint32_t Hash_PointerKey(const void* pointer) {
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)));
    return static_cast<uint32_t>(low >> 6) * 7u + 1u;
}

constexpr bool Hash_IntEquals(int32_t a, int32_t b) { return a == b; }
constexpr bool Hash_PointerEquals(const void* a, const void* b) { return a == b; }

// What `Hash::Clear` does with each value besides freeing the nodes.
enum HashClearMode : int {
    HASH_CLEAR_NODES = 0,
    HASH_CLEAR_DELETE = 1,  // the value's (virtual) destructor, which frees it
    HASH_CLEAR_FREE = 2,    // the value's memory only, through the memory manager
    HASH_CLEAR_DESTROY_AND_FREE = 3,  // destructor without its free, then the memory: once
};

template <class T>
class Hash {
public:
    struct Node {
        Node* prev;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };
    // Walk position: start with {-1, nullptr}.
    struct Cursor {
        int32_t bucket = -1;
        Node* node = nullptr;
    };

    // bucketCount is rounded up to a power of two.
    explicit Hash(int32_t bucketCount) {
        int32_t n = 1;
        while (n < bucketCount) n <<= 1;
        mask_ = n - 1;
        buckets_ = static_cast<Bucket*>(KV_ALLOC(sizeof(Bucket) * static_cast<size_t>(n), true));
    }
    // Frees the nodes, never the values.
    ~Hash() {
        for (int32_t i = 0; i <= mask_; ++i) {
            for (Node* n = buckets_[i].first; n != nullptr;) {
                Node* next = n->next;
                MemoryManager::Free(n);
                n = next;
            }
        }
        MemoryManager::Free(buckets_);
    }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    int32_t Count() const { return count_; }
    int32_t Mask() const { return mask_; }

    // Appends without looking for an existing key.
    Node* Insert(int32_t key, T* value) {
        Node* node = static_cast<Node*>(KV_ALLOC(sizeof(Node), true));
        node->key = key;
        node->value = value;
        Bucket& b = buckets_[key & mask_];
        node->prev = b.last;
        if (b.last != nullptr) b.last->next = node; else b.first = node;
        b.last = node;
        ++count_;
        return node;
    }

    // The first node of the key's chain with that key, or null.
    Node* FindNode(int32_t key) const {
        for (Node* n = buckets_[key & mask_].first; n != nullptr; n = n->next)
            if (n->key == key) return n;
        return nullptr;
    }
    T* Find(int32_t key) const {
        Node* n = FindNode(key);
        return n != nullptr ? n->value : nullptr;
    }

    // Unlinks and frees the node; the value is the caller's.
    void DeleteNode(Node* node) {
        Bucket& b = buckets_[node->key & mask_];
        if (node->prev != nullptr) node->prev->next = node->next; else b.first = node->next;
        if (node->next != nullptr) node->next->prev = node->prev; else b.last = node->prev;
        MemoryManager::Free(node);
        --count_;
    }
    // Removes the first node with the key; false when there is none.
    bool Delete(int32_t key) {
        Node* n = FindNode(key);
        if (n == nullptr) return false;
        DeleteNode(n);
        return true;
    }

    // Buckets from last to first, each from head to tail.
    void Clear(int mode) {
        for (int32_t i = mask_; i >= 0; --i) {
            Bucket& b = buckets_[i];
            Node* n = b.first;
            while (n != nullptr) {
                Node* next = n->next;
                DropValue(n->value, mode);
                MemoryManager::Free(n);
                --count_;
                n = next;
            }
            b.first = b.last = nullptr;
        }
    }

    // The next node in walking order, or null at the end (cursor bucket -1).
    Node* Next(Cursor* c) const {
        if (c->node != nullptr && c->node->next != nullptr) return c->node = c->node->next;
        for (int32_t i = c->bucket + 1; i <= mask_; ++i) {
            if (buckets_[i].first != nullptr) {
                c->bucket = i;
                return c->node = buckets_[i].first;
            }
        }
        c->bucket = -1;
        c->node = nullptr;
        return nullptr;
    }

private:
    static void DropValue(T* value, int mode) {
        if (value == nullptr) return;
        switch (mode) {
        case HASH_CLEAR_DELETE: delete value; break;
        case HASH_CLEAR_FREE: MemoryManager::Free(value); break;
        case HASH_CLEAR_DESTROY_AND_FREE:
            value->~T();
            MemoryManager::Free(value);
            break;
        default: break;
        }
    }

    Bucket* buckets_ = nullptr;
    int32_t mask_ = 0;
    int32_t count_ = 0;
};
