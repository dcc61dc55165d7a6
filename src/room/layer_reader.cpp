/*
 * Turns the layer list of a room record into pooled RoomLayer records with their elements or
 * effect info. ReadRoomLayers runs LayerReader twice over the same bytes, and the null or set room
 * pointer passed down tells each method whether to stop after its checks or go on to build. Read
 * walks the list, Layer reads the common fields and picks a method by type, and that method makes
 * the elements and links them through Insert. A finished layer goes into the room's depth-sorted
 * list and its id map. A failed check returns false up the whole chain, with the message written
 * by Fail.
 */
#include "room/layer_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "game/data_file.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/tilemap.h"

namespace {

enum LayerRecordType : int32_t {
    kLayerBackground = 1,
    kLayerInstances = 2,
    kLayerAssets = 3,
    kLayerTilemap = 4,
    kLayerEffect = 6,
};

// Sizes are in bytes. Each is checked once with Has before a record is read, so the reads at fixed
// offsets inside it need no check of their own. The background size is the whole record, common
// part included: 36 + 40 = 76.
constexpr size_t kCommonSize = 36;
constexpr size_t kBackgroundSize = 76;
constexpr size_t kTileRecordSize = 48;
constexpr size_t kSpriteRecordSize = 44;
constexpr size_t kSequenceRecordSize = 44;
constexpr size_t kTripleSize = 12;

enum EffectValueKind : int32_t { kValueFloat = 0, kValueColour = 1, kValueText = 2 };

// Walks the records twice: first to check every offset and count against the
// file (room null), then to make the layers (room set), so that a bad record
// leaves nothing half made.
class LayerReader {
public:
    LayerReader(const DataImage& file, std::string* error) : f_(file), error_(error) {}

    bool Read(CRoom* room, uint32_t list);

private:
    // Returns false so that a caller can report and leave in one statement. The error string is
    // optional.
    bool Fail(size_t offset, const char* what)
    {
        if (error_) *error_ = DataFile_Error("ROOM", offset, what);
        return false;
    }
    // No bounds check here: the caller must already have checked that the four bytes lie in the
    // file.
    uint32_t U32(size_t at) const { return ReadLE32(f_.base + at); }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(size_t at) const
    {
        float v;
        // Copied rather than read through a float pointer, because the offset need not be aligned.
        std::memcpy(&v, f_.base + at, 4);
        return v;
    }
    // A text at the offset stored at `field`; null for offset 0.
    bool Text(size_t field, const char** out, const char* what)
    {
        const uint32_t at = U32(field);
        *out = nullptr;
        if (at == 0) return true;
        *out = f_.TextAt(at);
        // The error names the field that holds the bad offset, not the place it points to.
        return *out ? true : Fail(field, what);
    }
    // A list {i32 count, count u32 offsets} at `at`; count 0 or less is empty.
    bool List(uint32_t at, size_t field, const char* what, uint32_t* count)
    {
        *count = 0;
        if (!f_.Has(at, 4)) return Fail(field, what);
        const int32_t n = I32(at);
        if (n <= 0) return true;
        // Dividing the bytes left avoids an overflow in count * 4. With a size of 100 and a list
        // at 40, (100 - 40 - 4) / 4 allows 14 entries. The Has check above keeps the subtraction
        // from going below zero.
        if (static_cast<uint32_t>(n) > (f_.size - at - 4) / 4) return Fail(at, what);
        *count = static_cast<uint32_t>(n);
        return true;
    }
    // Reads the offset stored in a list slot. Offset 0 succeeds with *at left 0, so the caller
    // must test for it and skip the entry.
    bool Record(size_t slot, size_t size, const char* what, uint32_t* at)
    {
        *at = U32(slot);
        if (*at != 0 && !f_.Has(*at, size)) return Fail(slot, what);
        return true;
    }

    bool Layer(CRoom* room, uint32_t at);
    bool Background(CRoom* room, RoomLayer* layer, uint32_t at);
    bool Instances(CRoom* room, RoomLayer* layer, uint32_t at);
    bool Assets(CRoom* room, RoomLayer* layer, uint32_t at);
    bool Tilemap(CRoom* room, RoomLayer* layer, uint32_t at);
    bool Effect(RoomLayer* layer, uint32_t at);

    void Insert(CRoom* room, RoomLayer* layer, LayerElement* e)
    {
        // Ids are drawn only here, in the building pass, so a list that fails its check uses up
        // none. They follow the order of the records in the file.
        e->id = NewElementId();
        LayerElement_InsertSorted(room, layer, e, false);
    }
    // Sprite and sequence records share their placement fields.
    template <class E>
    E* TakePlaced(const char* name, uint32_t r, uint32_t colour) const
    {
        auto* e = ElementPool_Take<E>();
        e->name = name;
        // Positions are stored as integers, while scales and angle are stored as floats. The
        // caller has checked the 44 bytes at r, and the angle at +40 is the last word of them.
        e->x = static_cast<float>(I32(r + 8));
        e->y = static_cast<float>(I32(r + 12));
        e->xScale = F32(r + 16);
        e->yScale = F32(r + 20);
        e->blend = ColourBlend(colour);
        e->alpha = ColourAlpha(colour);
        e->angle = F32(r + 40);
        return e;
    }

    const DataImage& f_;
    std::string* error_;
};

bool LayerReader::Read(CRoom* room, uint32_t list)
{
    uint32_t count = 0;
    if (!List(list, list, "layer list outside the file", &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        // Slots follow the 4-byte count: for a list at 100, entry 2 has its offset at 100 + 4 + 8
        // = 112.
        if (!Record(list + 4 + 4 * size_t(i), kCommonSize, "layer record outside the file", &at)) return false;
        if (at != 0 && !Layer(room, at)) return false;
    }
    return true;
}

// With a null room no layer is taken and the type methods get a null layer, which they must not
// touch before their own test for the checking pass.
bool LayerReader::Layer(CRoom* room, uint32_t at)
{
    const char* name = nullptr;
    if (!Text(at, &name, "layer name outside the file")) return false;
    RoomLayer* layer = nullptr;
    if (room) {
        layer = ElementPool_TakeLayer();
        layer->name = name;
        layer->id = I32(at + 4);
        layer->depth = I32(at + 12);
        layer->x = F32(at + 16);
        layer->y = F32(at + 20);
        layer->hspeed = F32(at + 24);
        layer->vspeed = F32(at + 28);
        layer->visible = U32(at + 32) != 0 ? 1 : 0;
    }
    bool ok = true;
    // Read has checked only the 36 common bytes, so each method first checks the size of its own
    // part.
    switch (I32(at + 8)) {
    case kLayerBackground: ok = Background(room, layer, at); break;
    case kLayerInstances: ok = Instances(room, layer, at); break;
    case kLayerAssets: ok = Assets(room, layer, at); break;
    case kLayerTilemap: ok = Tilemap(room, layer, at); break;
    case kLayerEffect: ok = Effect(layer, at); break;
    default: break;
    }
    // The checking pass ends here. In the building pass the layer is linked only now, after its
    // elements are in place.
    if (!ok || !room) return ok;
    // The list runs from lowest to highest depth, and equal depths keep file order because the
    // search steps past them. With depths 0, 100 and 200 in the list, a new layer of depth 100
    // lands just before 200.
    RoomLayer* before = room->layers.head;
    while (before && before->depth <= layer->depth) before = before->next;
    // Before the first layer of greater depth, else at the tail.
    if (!before) {
        layer->prev = room->layers.tail;
        if (room->layers.tail) room->layers.tail->next = layer;
        else room->layers.head = layer;
        room->layers.tail = layer;
    } else {
        layer->next = before;
        layer->prev = before->prev;
        if (before->prev) before->prev->next = layer;
        else room->layers.head = layer;
        before->prev = layer;
    }
    ++room->layers.count;
    room->layerMap.Insert(layer->id, layer);
    // Keeps ids made later by NewLayerId clear of those in the file: after a record with id 9, the
    // next new id is at least 10.
    if (layer->id > HighestLayerId) HighestLayerId = layer->id;
    return true;
}

bool LayerReader::Background(CRoom* room, RoomLayer* layer, uint32_t at)
{
    if (!f_.Has(at, kBackgroundSize)) return Fail(at, "background layer record outside the file");
    if (!room) return true;
    auto* e = ElementPool_Take<BackgroundElement>();
    auto data = std::make_unique<LayerBackgroundData>();
    data->visible = U32(at + 36) != 0;
    data->foreground = U32(at + 40) != 0;
    data->spriteIndex = I32(at + 44);
    data->tiledHorizontally = U32(at + 48) != 0;
    data->tiledVertically = U32(at + 52) != 0;
    data->stretch = U32(at + 56) != 0;
    // The record holds no scale, so both axes start at 1.
    data->xScale = data->yScale = 1.0f;
    // Blend and alpha come out of the same colour word at +60.
    data->blend = ColourBlend(U32(at + 60));
    data->alpha = ColourAlpha(U32(at + 60));
    data->imageIndex = F32(at + 64);
    data->imageSpeed = F32(at + 68);
    data->speedType = I32(at + 72);
    e->data = std::move(data);
    // The record has no element name of its own, so the element shares the layer's text pointer.
    e->name = layer->name;
    Insert(room, layer, e);
    return true;
}

bool LayerReader::Instances(CRoom* room, RoomLayer* layer, uint32_t at)
{
    if (!f_.Has(at, kCommonSize + 4)) return Fail(at, "instance layer record outside the file");
    const int32_t n = I32(at + 36);
    // The ids start at +40, and the division again avoids overflow. A count of 0 or less passes
    // and gives a layer without elements, since the loop below then never runs.
    if (n > 0 && static_cast<uint32_t>(n) > (f_.size - at - 40) / 4)
        return Fail(at + 36, "instance layer count exceeds the file");
    if (!room) return true;
    for (int32_t i = 0; i < n; ++i) {
        auto* e = ElementPool_Take<InstanceElement>();
        e->instanceId = I32(at + 40 + 4 * size_t(i));
        Insert(room, layer, e);
    }
    return true;
}

bool LayerReader::Assets(CRoom* room, RoomLayer* layer, uint32_t at)
{
    if (!f_.Has(at, kCommonSize + 12)) return Fail(at, "asset layer record outside the file");
    static constexpr size_t kSizes[3] = {kTileRecordSize, kSpriteRecordSize, kSequenceRecordSize};
    static constexpr const char* kWhat[3] = {"tile", "sprite", "sequence"};
    // The three list offsets stand side by side at +36, +40 and +44, for tiles, sprites and
    // sequences in that order. A zero offset skips just that list.
    for (int part = 0; part < 3; ++part) {
        const size_t field = at + 36 + 4 * size_t(part);
        const uint32_t list = U32(field);
        if (list == 0) continue;
        char what[64];
        std::snprintf(what, sizeof what, "asset layer %s list outside the file", kWhat[part]);
        uint32_t count = 0;
        if (!List(list, field, what, &count)) return false;
        // The buffer is reused for each message, so it must be filled again before the next check
        // that may report it.
        std::snprintf(what, sizeof what, "asset layer %s record outside the file", kWhat[part]);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0;
            if (!Record(list + 4 + 4 * size_t(i), kSizes[part], what, &r)) return false;
            if (r == 0) continue;
            const char* name = nullptr;
            // Tile records carry no name; their first word is the x position and must not be taken
            // for a text offset.
            if (part > 0) {
                std::snprintf(what, sizeof what, "asset layer %s name outside the file", kWhat[part]);
                if (!Text(r, &name, what)) return false;
            }
            if (!room) continue;
            // The colour word is at +44 in a tile record, its last word, and at +24 in the other
            // two kinds.
            const uint32_t colour = U32(r + (part == 0 ? 44 : 24));
            if (part == 0) {
                auto* e = ElementPool_Take<TileElement>();
                e->visible = 1;
                e->spriteIndex = I32(r + 8);
                e->x = static_cast<float>(I32(r));
                e->y = static_cast<float>(I32(r + 4));
                e->sourceLeft = I32(r + 12);
                e->sourceTop = I32(r + 16);
                e->width = I32(r + 20);
                e->height = I32(r + 24);
                e->xScale = F32(r + 36);
                e->yScale = F32(r + 40);
                e->blend = ColourBlend(colour);
                e->alpha = ColourAlpha(colour);
                Insert(room, layer, e);
            } else if (part == 1) {
                auto* e = TakePlaced<SpriteElement>(name, r, colour);
                e->spriteIndex = I32(r + 4);
                e->imageSpeed = F32(r + 28);
                e->speedType = I32(r + 32);
                // One stored float sets both the image index and the sequence head.
                e->imageIndex = e->sequenceHead = F32(r + 36);
                Insert(room, layer, e);
            } else {
                auto* e = TakePlaced<SequenceElement>(name, r, colour);
                e->sequenceIndex = I32(r + 4);
                e->speedScale = F32(r + 28);
                e->recordFloat = F32(r + 32);
                e->headPosition = F32(r + 36);
                Insert(room, layer, e);
            }
        }
    }
    return true;
}

bool LayerReader::Tilemap(CRoom* room, RoomLayer* layer, uint32_t at)
{
    if (!f_.Has(at, kCommonSize + 12)) return Fail(at, "tilemap layer record outside the file");
    const int32_t width = I32(at + 40);
    const int32_t height = I32(at + 44);
    // Must come before the product: a negative size would turn into a huge unsigned number.
    if (width < 0 || height < 0) return Fail(at + 40, "tilemap size negative");
    // Multiplied in 64 bits, because 65536 by 65536 would wrap to 0 in 32 bits and pass the size
    // check.
    const uint64_t words = uint64_t(width) * uint64_t(height);
    if (words > (f_.size - at - 48) / 4) return Fail(at + 40, "tilemap cells exceed the file");
    if (!room) return true;
    auto* e = ElementPool_Take<TilemapElement>();
    e->tilesetIndex = I32(at + 36);
    e->width = width;
    e->height = height;
    const uint8_t* cells = f_.base + at + 48;
    if (words == 0) {
        e->cells = nullptr;
    } else if (reinterpret_cast<uintptr_t>(cells) % alignof(TileData) == 0) {
        // Aligned cells are used in place without a copy, so a write through this pointer would
        // change the loaded file image.
        e->cells = reinterpret_cast<TileData*>(const_cast<uint8_t*>(cells));
    } else {
        // Words that are not aligned in the file are read from a copy.
        e->cells = TilemapCells_Alloc(width, height);
        std::memcpy(e->cells, cells, size_t(words) * sizeof(TileData));
    }
    e->name = layer->name;
    Insert(room, layer, e);
    return true;
}

// Matches the lower-case extension anywhere in the text, not just at its end.
bool IsTextureValue(const char* text) { return std::strstr(text, ".png") || std::strstr(text, ".jpg"); }

// Unlike the other types, an effect is fully parsed in both passes, because mixed kinds and
// unreadable numbers show up only while parsing. The layer pointer matters just at the end.
bool LayerReader::Effect(RoomLayer* layer, uint32_t at)
{
    if (!f_.Has(at, kCommonSize + 8)) return Fail(at, "effect layer record outside the file");
    const char* typeName = nullptr;
    if (!Text(at + 36, &typeName, "effect type name outside the file")) return false;
    const int32_t n = I32(at + 40);
    const size_t triples = n > 0 ? size_t(n) : 0;
    if (triples > (f_.size - at - 44) / kTripleSize) return Fail(at + 40, "effect parameter count exceeds the file");

    auto info = std::make_unique<LayerEffectInfo>();
    info->type = typeName ? typeName : "";
    // Triples of one name join one parameter even when they do not stand
    // together, so the parameters never outnumber the distinct names.
    std::unordered_map<uint32_t, size_t> byName;
    for (size_t t = 0; t < triples; ++t) {
        const size_t p = at + 44 + t * kTripleSize;
        const int32_t kind = I32(p);
        const char* name = nullptr;
        const char* value = nullptr;
        if (!Text(p + 4, &name, "effect parameter name outside the file")) return false;
        if (!Text(p + 8, &value, "effect parameter value outside the file")) return false;
        // A missing value counts as an empty text: it is stored as such for a text parameter,
        // gives four zeros for a colour, and fails the number test.
        if (!value) value = "";
        // Skipped before the name is looked up, so a parameter whose values are all textures is
        // never created.
        if (IsTextureValue(value)) continue;
        const uint32_t nameOffset = U32(p + 4);
        // The key is the name's file offset, not its letters. The stored index is the size before
        // the push below, which is just where a new parameter lands.
        auto [it, fresh] = byName.try_emplace(nameOffset, info->params.size());
        if (fresh) {
            LayerEffectParam param;
            param.name = name ? name : "";
            // Colours and plain numbers both go into the float list, so one parameter may hold
            // both; only a mix with text is refused below.
            param.kind = kind == kValueText ? kEffectParamText : kEffectParamFloat;
            info->params.push_back(std::move(param));
        }
        // Looked up after the push, which may move the vector's elements.
        LayerEffectParam& param = info->params[it->second];
        if ((param.kind == kEffectParamText) != (kind == kValueText))
            return Fail(p, "effect parameter mixes text and number values");
        if (kind == kValueText) {
            param.texts.emplace_back(value);
        } else if (kind == kValueColour) {
            // Four channels; a text without '#' leaves them 0.
            float rgba[4] = {0, 0, 0, 0};
            if (value[0] == '#') {
                char buffer[16];
                // Room for 13 characters after the prefix; a longer text is cut off. More than
                // eight significant digits exceed 32 bits and are clamped below.
                std::snprintf(buffer, sizeof buffer, "0x%s", value + 1);
                unsigned long long v = std::strtoull(buffer, nullptr, 16);
                if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;  // read as a 32-bit unsigned number
                // The lowest byte becomes the first channel. "#80FF0000" gives 0, 0, 1 and 128 /
                // 255, about 0.502.
                for (int c = 0; c < 4; ++c) rgba[c] = static_cast<float>((v >> (8 * c)) & 0xFF) / 255.0f;
            }
            param.floats.insert(param.floats.end(), rgba, rgba + 4);
        } else {
            // Asks for a digit, or a minus and a digit, at the start: "12" and "-3" pass, while
            // ".5", "+1" and an empty text fail. Later characters are not checked, so "12px" reads
            // as 12.
            const bool digit = (value[0] >= '0' && value[0] <= '9') ||
                               (value[0] == '-' && value[1] >= '0' && value[1] <= '9');
            if (!digit) return Fail(p + 8, "effect parameter value is not a number");
            param.floats.push_back(std::strtof(value, nullptr));
        }
    }
    // In the checking pass there is no layer, and the parsed info is thrown away on return.
    if (layer) layer->effectInfo = std::move(info);
    return true;
}

}  // namespace

// A null room or a zero offset is a success with nothing read. The pools must be filled before the
// building pass takes records from them.
bool ReadRoomLayers(CRoom* room, const DataImage& file, uint32_t listOffset, std::string* error)
{
    if (!room || listOffset == 0) return true;
    if (!LayerPoolsReady) LayerPools_Init();
    LayerReader reader(file, error);
    // The order matters: && starts the building pass only once the checking pass has accepted the
    // whole list.
    return reader.Read(nullptr, listOffset) && reader.Read(room, listOffset);
}
