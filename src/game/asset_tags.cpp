/*
 * Keeps the tags of assets in two tables: a set of interned tag names, and a map from a packed
 * index-and-kind key to that asset's tag list. A tag text has one interned pointer, so lists are
 * searched by comparing pointers. TagManager_Load fills both tables from the data file; the calls
 * that take names first swap them for interned pointers, then read or change the lists. All of it
 * hangs off one TagTables object, which a load replaces and a reset drops.
 */
#include "game/asset_tags.h"

#include <cstring>
#include <memory>

#include "core/console.h"
#include "core/hash_map.h"
#include "core/murmur_hash.h"
#include "game/data_file.h"

namespace {

// Hashes and compares the text rather than the pointer, so a caller's own buffer finds the
// interned name.
struct TagNamePolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(const char* name) { return HashString(name); }
    static bool Equals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};
using TagNameSet = CHashMap<const char*, const char*, TagNamePolicy>;

struct AssetTagPolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(AssetTagKey key) { return Hash_IntKey(static_cast<int32_t>(key)); }
    static bool Equals(AssetTagKey a, AssetTagKey b) { return a == b; }
};
using AssetTagMap = CHashMap<AssetTagKey, AssetTagList*, AssetTagPolicy>;

// With capacity 0 there is no array at all; the delete[] in FreeList accepts the null pointer.
AssetTagList* NewList(int32_t capacity)
{
    auto* list = new AssetTagList;
    list->capacity = capacity;
    list->tags = capacity > 0 ? new const char*[static_cast<size_t>(capacity)] : nullptr;
    return list;
}

void FreeList(AssetTagList* list)
{
    delete[] list->tags;
    delete list;
}

// The lists and the run-time name copies are owned here; file names are not.
struct TagTables {
    TagNameSet names;
    AssetTagMap assets;
    std::vector<std::unique_ptr<char[]>> copies;

    TagTables() = default;
    TagTables(const TagTables&) = delete;
    TagTables& operator=(const TagTables&) = delete;
    // The map holds raw pointers, so the lists are deleted here. Their tags are only borrowed from
    // the image or from copies.
    ~TagTables()
    {
        int32_t cursor = -1;
        AssetTagList* list;
        while (assets.Iterate(&cursor, nullptr, &list)) FreeList(list);
    }

    const char* Find(const char* name) const
    {
        const TagNameSet::Entry* e = names.Find(name);
        return e ? e->value : nullptr;
    }
    // The first text of a name stays its identity.
    const char* Intern(const char* name, bool copy)
    {
        // Returning the known pointer is what lets Holds compare addresses; a second pointer for
        // the same text would never match.
        if (const char* known = Find(name)) return known;
        const char* kept = name;
        // Without a copy the text must outlive the tables, as the names in the loaded image have
        // to. Names given at run time are copied, since the caller's buffer may go away.
        if (copy) {
            const size_t length = std::strlen(name);
            auto text = std::make_unique<char[]>(length + 1);
            std::memcpy(text.get(), name, length + 1);
            kept = text.get();
            // Moving the owner does not move the characters, so kept stays valid, also when the
            // vector grows.
            copies.push_back(std::move(text));
        }
        // The key must be the kept text, not the caller's pointer, because the set goes on reading
        // it in later searches.
        names.Insert(kept, kept);
        return kept;
    }
    AssetTagList* List(AssetTagKey key) const
    {
        const AssetTagMap::Entry* e = assets.Find(key);
        return e ? e->value : nullptr;
    }
    // Takes ownership of the new list and frees the one it replaces, so pointers to the old list
    // end here.
    void SetList(AssetTagKey key, AssetTagList* list)
    {
        if (AssetTagList* old = List(key)) FreeList(old);
        assets.Insert(key, list);
    }
};

// Made on first use too: a game without a TAGS chunk may still tag assets.
std::unique_ptr<TagTables> s_tables;

TagTables& Tables()
{
    if (!s_tables) s_tables = std::make_unique<TagTables>();
    return *s_tables;
}

// Compares addresses, so the name must come from Intern or TagManager_ResolveNames; an equal text
// at another address is not found.
bool Holds(const AssetTagList* list, const char* name)
{
    for (int32_t i = 0; i < list->count; ++i)
        if (list->tags[i] == name) return true;
    return false;
}

bool HoldsAny(const AssetTagList* list, const char* const* names, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (Holds(list, names[i])) return true;
    return false;
}

// The low 24 bits are the index and the top byte is the kind: key 0x05000012 gives index 18 and
// kind 5.
int32_t TagKeyIndex(AssetTagKey key) { return static_cast<int32_t>(key & 0xFFFFFFu); }
// The byte is read as signed, so 0xFF gives -1.
int32_t TagKeyKind(AssetTagKey key) { return static_cast<int8_t>(key >> 24); }

}  // namespace

bool TagManager_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    // The old tables go before anything is read, so earlier tags are lost even when this load
    // fails.
    s_tables = std::make_unique<TagTables>();
    DataImage file{image, imageSize};
    auto fail = [&](size_t at, const char* what) {
        // Drops whatever was read so far; a failed load leaves empty tables rather than half of
        // them.
        s_tables = std::make_unique<TagTables>();
        if (error) *error = DataFile_Error("TAGS", at, what);
        return false;
    };
    if (!file.Has(data, size)) return fail(data, "chunk runs past the end of the file");
    const size_t end = data + size;
    // Testing at <= end first keeps the unsigned subtraction from wrapping round.
    auto u32 = [&](size_t at, uint32_t* out) { return at <= end && end - at >= 4 && file.U32(at, out); };
    // A list of `count` words at `at` inside the chunk.
    auto fits = [&](size_t at, uint32_t count) { return at <= end && uint64_t(count) <= (end - at) / 4; };

    uint32_t version = 0;
    if (!u32(data, &version)) return fail(data, "version missing");
    if (version != kTagsVersion) {
        OutputConsole->Output("unknown TAGS_VERSION:%d expected:%d\n", static_cast<int>(version),
                              static_cast<int>(kTagsVersion));
        // Returns with the error text untouched, which is how TAGS_Load tells an unknown version
        // from a damaged chunk.
        return false;
    }
    TagTables& t = *s_tables;
    uint32_t names = 0;
    // The counted words start after the 8 bytes of version and count. A 20-byte chunk leaves 12
    // bytes, so a name count above 3 is refused.
    if (!u32(data + 4, &names) || !fits(data + 8, names)) return fail(data + 4, "name count exceeds the chunk");
    size_t at = data + 8;
    for (uint32_t i = 0; i < names; ++i, at += 4) {
        const uint32_t offset = ReadLE32(image + at);
        // A zero offset marks an empty slot and is skipped, not treated as an error.
        if (offset == 0) continue;
        const char* name = file.TextAt(offset);
        if (!name) return fail(at, "tag name outside the file");
        t.Intern(name, false);
    }
    uint32_t assets = 0;
    // After the loop, at stands just behind the last name word, where the asset count lies.
    if (!u32(at, &assets) || !fits(at + 4, assets)) return fail(at, "asset count exceeds the chunk");
    at += 4;
    for (uint32_t i = 0; i < assets; ++i, at += 4) {
        const uint32_t record = ReadLE32(image + at);
        uint32_t key = 0, count = 0;
        // A record is bounded by the whole image, not by the chunk. The two reads come first
        // because the subtraction relies on record + 8 lying inside the image.
        if (!file.U32(record, &key) || !file.U32(size_t(record) + 4, &count) ||
            uint64_t(count) > (imageSize - (size_t(record) + 8)) / 4) {
            return fail(at, "asset record outside the file");
        }
        if (count > uint32_t(INT32_MAX)) return fail(record, "tag count too large");
        AssetTagList* list = NewList(static_cast<int32_t>(count));
        // The list is handed over before it is filled, so a failure in the loop below frees it
        // with the tables.
        t.SetList(key, list);
        for (uint32_t j = 0; j < count; ++j) {
            const size_t slot = size_t(record) + 8 + 4 * size_t(j);
            const uint32_t offset = ReadLE32(image + slot);
            if (offset == 0) continue;
            const char* name = file.TextAt(offset);
            if (!name) return fail(slot, "tag name outside the file");
            // Through the set, so identity holds even for a name the list lacks.
            list->tags[list->count++] = t.Intern(name, false);
        }
    }
    return true;
}

bool TAGS_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    std::string why;
    if (TagManager_Load(image, imageSize, data, size, &why)) return true;
    // No error text means the version was unknown: the game loads on with no tags.
    if (why.empty()) return true;
    if (error) *error = why;
    return false;
}

// Works in place: the caller's array is overwritten with interned pointers, packed to the front in
// their order, and the count kept is returned. Given "a", null and "zz" with only "a" known, it
// returns 1 without create and 2 with it. Repeated names stay repeated, and an empty text is not
// created.
int32_t TagManager_ResolveNames(const char** names, int32_t n, bool create)
{
    if (!names) return 0;
    TagTables& t = Tables();
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const char* name = names[i];
        if (!name) continue;
        const char* interned = t.Find(name);
        if (!interned && create && name[0] != '\0') interned = t.Intern(name, true);
        if (interned) names[kept++] = interned;
    }
    return kept;
}

bool TagManager_AddTags(int32_t index, int32_t kind, const char** names, int32_t n)
{
    if (index < 0) return false;
    TagTables& t = Tables();
    const AssetTagKey key = AssetTag_Key(index, kind);
    AssetTagList* list = t.List(key);
    if (!list) {
        list = NewList(0);
        t.SetList(key, list);
    }
    const int32_t kept = TagManager_ResolveNames(names, n, true);
    // An upper bound, as names already held are skipped later: with 2 tags held and 3 names of
    // which one is held, room is made for 5 and 4 are used.
    const int32_t needed = list->count + kept;
    if (list->capacity < needed) {
        auto* grown = new const char*[static_cast<size_t>(needed)];
        if (list->count > 0) std::memcpy(grown, list->tags, sizeof(const char*) * static_cast<size_t>(list->count));
        delete[] list->tags;
        list->tags = grown;
        list->capacity = needed;
    }
    bool added = false;
    for (int32_t i = 0; i < kept; ++i) {
        // Also catches a name given twice in one call, since the first one is in the list by then.
        if (Holds(list, names[i])) continue;
        list->tags[list->count++] = names[i];
        added = true;
    }
    return added;
}

bool TagManager_RemoveTags(int32_t index, int32_t kind, const char** names, int32_t n)
{
    if (index < 0) return false;
    AssetTagList* list = Tables().List(AssetTag_Key(index, kind));
    if (!list) return false;
    const int32_t kept = TagManager_ResolveNames(names, n, false);
    bool removed = false;
    for (int32_t i = 0; i < kept; ++i) {
        for (int32_t j = 0; j < list->count; ++j) {
            if (list->tags[j] != names[i]) continue;
            // The last tag fills the hole, so the order changes: removing a from a, b, c leaves c,
            // b.
            list->tags[j] = list->tags[--list->count];
            removed = true;
            break;
        }
    }
    return removed;
}

bool TagManager_ClearTags(int32_t index, int32_t kind)
{
    if (index < 0) return false;
    AssetTagList* list = Tables().List(AssetTag_Key(index, kind));
    if (!list) return false;
    // The list and its array stay for later tags. The answer is true even if it was already empty.
    list->count = 0;
    return true;
}

bool TagManager_HasTags(int32_t index, int32_t kind, const char** names, int32_t n, bool all)
{
    if (index < 0) return false;
    const AssetTagList* list = Tables().List(AssetTag_Key(index, kind));
    if (!list) return false;
    const int32_t kept = TagManager_ResolveNames(names, n, false);
    // With no known name left to test, the answer is true when all are asked for and false when
    // any one would do.
    if (kept == 0) return all;
    for (int32_t i = 0; i < kept; ++i) {
        const bool held = Holds(list, names[i]);
        if (all && !held) return false;
        if (!all && held) return true;
    }
    return all;
}

// The result still belongs to the tables: adding tags may replace its array, and a load or reset
// frees it.
const AssetTagList* TagManager_GetTags(int32_t index, int32_t kind)
{
    if (index < 0) return nullptr;
    return Tables().List(AssetTag_Key(index, kind));
}

std::vector<int32_t> TagManager_GetAssetIds(const char** names, int32_t kind, int32_t n)
{
    std::vector<int32_t> ids;
    const int32_t kept = TagManager_ResolveNames(names, n, false);
    if (kept == 0) return ids;
    int32_t cursor = -1;
    AssetTagKey key;
    AssetTagList* list;
    while (Tables().assets.Iterate(&cursor, &key, &list)) {
        // Kind -1 takes assets of every kind. The ids come in the map's order, not sorted.
        if (kind != -1 && TagKeyKind(key) != kind) continue;
        if (HoldsAny(list, names, kept)) ids.push_back(TagKeyIndex(key));
    }
    return ids;
}

std::vector<const char*> TagManager_GetAssetNames(const char** names, int32_t n, AssetNameLookup nameOf)
{
    std::vector<const char*> found;
    const int32_t kept = TagManager_ResolveNames(names, n, false);
    if (kept == 0 || !nameOf) return found;
    int32_t cursor = -1;
    AssetTagKey key;
    AssetTagList* list;
    while (Tables().assets.Iterate(&cursor, &key, &list)) {
        if (!HoldsAny(list, names, kept)) continue;
        // An asset for which the lookup gives null is left out, so the result may be shorter than
        // the number of tagged assets.
        if (const char* name = nameOf(TagKeyIndex(key), TagKeyKind(key))) found.push_back(name);
    }
    return found;
}

// Frees the lists and copied names, so pointers handed out before become invalid; the next use
// starts with empty tables.
void TagManager_Reset() { s_tables.reset(); }
