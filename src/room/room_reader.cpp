/*
 * Turns one record of the ROOM chunk into a room definition in two passes. Check tests the
 * record's offsets and lists against the file size and remembers where each list lies; Fill then
 * reads through accessors that test nothing themselves, so it may only run after Check has
 * succeeded on the same reader. Fill also writes to the image, because instance records get their
 * code indices replaced in place. The room ends up holding pointers into that image, which
 * therefore has to outlive it.
 */
#include "room/room_reader.h"

#include <cmath>
#include <limits>

#include "game/data_file.h"
#include "game/header_flags.h"
#include "gfx/camera.h"
#include "physics/physics_world.h"
#include "room/layer_operations.h"
#include "room/layer_reader.h"
#include "room/room.h"
#include "sequence/room_sequences.h"
#include "sprite/background_table.h"
#include "vm/code.h"

namespace {

namespace rr = room_record;

// Filled by CheckList and read by Fill. The default state has a count of 0, so loops over an
// absent list simply do not run.
struct ListRef {
    uint32_t at = 0;  // offset of the count word; 0 when there is no list
    uint32_t count = 0;
};

class EntryReader {
public:
    EntryReader(uint8_t* image, size_t size, uint32_t record, std::string* error)
        : image_(image), file_{image, size}, rec_(record), error_(error)
    {
    }

    bool Check();
    bool Fill(CRoom* room);

private:
    // Field offsets are relative to the record, while the values stored in offset fields are
    // absolute in the file.
    uint32_t U32(size_t fieldOffset) const { return ReadLE32(image_ + rec_ + fieldOffset); }
    int32_t I32(size_t fieldOffset) const { return static_cast<int32_t>(U32(fieldOffset)); }
    float F32(size_t fieldOffset) const
    {
        float v;
        // Copied bytewise because a record may start at any offset, and a cast pointer could be
        // misaligned.
        std::memcpy(&v, image_ + rec_ + fieldOffset, 4);
        return v;
    }
    uint16_t U16(size_t fieldOffset) const
    {
        uint16_t v;
        std::memcpy(&v, image_ + rec_ + fieldOffset, 2);
        return v;
    }
    // Signed, so a stored 0xFFFF reads as -1 and counts as a format below 2, with neither layers
    // nor sequences.
    int16_t LayerFormat() const { return static_cast<int16_t>(U16(rr::kLayerFormat)); }
    // Returns false so that a check can report and leave in one statement. The error pointer may
    // be null; the result is the same without the text.
    bool Fail(size_t offset, const std::string& what)
    {
        if (error_) *error_ = DataFile_Error("ROOM", offset, what.c_str());
        return false;
    }
    bool CheckText(size_t field, bool required, const char* what);
    bool CheckList(size_t field, size_t recordSize, const char* what, ListRef* out);
    bool CheckOffset(size_t field, const char* what);
    // Valid only for i below list.count after CheckList accepted the list. With the count word at
    // 1000, entry 2 has its offset stored at 1000 + 4 + 8 = 1012.
    const uint8_t* Item(const ListRef& list, uint32_t i) const
    {
        return image_ + ReadLE32(image_ + list.at + 4 + 4 * size_t(i));
    }

    // Not const, since Fill writes code-entry positions and a cleared list offset back into it.
    uint8_t* image_;
    DataImage file_;
    uint32_t rec_;
    std::string* error_;
    ListRef backgrounds_, views_, instances_, tiles_;
};

// Casting a float outside the int32 range is undefined, so such values are clamped first and NaN
// becomes 0. The upper literal rounds to 2147483648 as a float, hence >= rather than >. In range
// the fraction is dropped: 9.8 gives 9 and -9.8 gives -9.
int32_t TruncateFloatToInt32(float v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool EntryReader::CheckText(size_t field, bool required, const char* what)
{
    const uint32_t at = U32(field);
    // Offset 0 means no text, which is an error only for a required field.
    if (at == 0) return required ? Fail(rec_ + field, std::string(what) + " missing") : true;
    if (!file_.TextAt(at)) return Fail(rec_ + field, std::string(what) + " outside the file");
    return true;
}

bool EntryReader::CheckList(size_t field, size_t recordSize, const char* what, ListRef* out)
{
    const uint32_t at = U32(field);
    *out = ListRef{};
    if (at == 0) return true;
    uint32_t count = 0;
    if (!file_.U32(at, &count)) return Fail(rec_ + field, std::string(what) + " list outside the file");
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. In a
    // 1000-byte file with the count word at 900, at most (1000 - 900 - 4) / 4 = 24 entries pass.
    if (count > (file_.size - at - 4) / 4) return Fail(at, std::string(what) + " count exceeds the file");
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = at + 4 + 4 * size_t(i);
        // Inside a list an offset of 0 is an error, unlike in the record's own fields, where it
        // means there is none.
        if (!file_.Has(ReadLE32(image_ + slot), recordSize) || ReadLE32(image_ + slot) == 0)
            return Fail(slot, std::string(what) + " record outside the file");
    }
    *out = ListRef{at, count};
    return true;
}

bool EntryReader::CheckOffset(size_t field, const char* what)
{
    const uint32_t at = U32(field);
    if (at != 0 && !file_.Has(at, 4)) return Fail(rec_ + field, std::string(what) + " outside the file");
    return true;
}

bool EntryReader::Check()
{
    // Has to pass before LayerFormat reads from the record; the format then decides how many
    // further bytes are needed.
    if (!file_.Has(rec_, rr::kFixedSize)) return Fail(rec_, "room record outside the file");
    const int16_t layerFormat = LayerFormat();
    const size_t needed = layerFormat >= 3 ? rr::kSequences + 4 : layerFormat >= 2 ? rr::kLayers + 4 : rr::kFixedSize;
    if (!file_.Has(rec_, needed)) return Fail(rec_, "room record's layer fields outside the file");
    if (!CheckText(rr::kName, true, "room name")) return false;
    if (!CheckText(rr::kCaption, false, "room caption")) return false;
    if (!CheckList(rr::kBackgrounds, kRoomBackgroundRecordSize, "background", &backgrounds_)) return false;
    if (!CheckList(rr::kViews, kRoomViewRecordSize, "view", &views_)) return false;
    if (!CheckList(rr::kInstances, kRoomInstanceRecordSize, "instance", &instances_)) return false;
    if (!CheckList(rr::kTiles, kRoomTileRecordSize, "tile", &tiles_)) return false;
    // Only the first four bytes are tested here. The layer and sequence readers called at the end
    // of Fill can still report failure.
    if (layerFormat >= 2 && !CheckOffset(rr::kLayers, "layer records")) return false;
    if (layerFormat >= 3 && !CheckOffset(rr::kSequences, "sequence records")) return false;
    return true;
}

bool EntryReader::Fill(CRoom* room)
{
    room->Reset();
    room->SetFileRecord(image_ + rec_, image_);

    room->name = file_.TextAt(U32(rr::kName));
    // Without a caption the room keeps what Reset left there.
    if (const uint32_t caption = U32(rr::kCaption)) room->caption = file_.TextAt(caption);
    room->width = I32(rr::kWidth);
    room->height = I32(rr::kHeight);
    room->speed = I32(rr::kSpeed);
    room->persistent = U32(rr::kPersistent) != 0;
    room->colour = I32(rr::kColour);
    room->showColour = U32(rr::kShowColour) != 0;

    if (Code_GetChunk().present) {
        const int32_t code = I32(rr::kCreationCode);
        // The marker is set only together with creation code; -1 leaves both untouched.
        if (code != -1) {
            room->SetCreationCode(new CCode(code, 0));
            room->creationCodeMarker = std::string();
        }
    }

    const uint16_t flags = U16(rr::kFlags);
    room->viewsEnabled = (flags & rr::kFlagViewsEnabled) != 0;
    room->clearWithWindowColour = (flags & rr::kFlagClearWithWindowColour) != 0;
    // This bit is stored inverted: flags of 5 (1 + 4) turn views on and clearing of the display
    // off.
    room->clearDisplay = (flags & rr::kFlagDoNotClearDisplay) == 0;

    room->physicsEnabled = false;
    if (g_GameData.formatVersion >= 6) {
        room->physicsEnabled = U32(rr::kPhysics) != 0;
        room->gravityX = TruncateFloatToInt32(F32(rr::kGravityX));
        room->gravityY = TruncateFloatToInt32(F32(rr::kGravityY));
        room->pixelsToMetres = F32(rr::kPixelsToMetres);
        if (room->physicsEnabled) {
            // The room's speed and pixel scale must already be read here, since the world is built
            // from them.
            const int32_t rate = GameVersion2Flag ? static_cast<int32_t>(g_GameData.gameSpeed) : room->speed;
            room->physicsWorld = std::make_unique<CPhysicsWorld>(room->pixelsToMetres, rate);
            room->physicsWorld->SetGravity(static_cast<float>(room->gravityX), static_cast<float>(room->gravityY));
        }
    }

    // Slots beyond the eighth have no place in the room and are ignored.
    for (uint32_t i = 0; i < backgrounds_.count && i < kRoomBackgroundSlots; ++i) {
        const uint8_t* p = Item(backgrounds_, i);
        auto field = [p](int n) { return static_cast<int32_t>(ReadLE32(p + 4 * n)); };
        RoomBackground& b = room->backgrounds[i];
        b.visible = field(0) != 0;
        b.foreground = field(1) != 0;
        b.index = field(2);
        b.x = static_cast<float>(field(3));
        b.y = static_cast<float>(field(4));
        b.tileHorizontally = field(5) != 0;
        b.tileVertically = field(6) != 0;
        b.speedHorizontal = static_cast<float>(field(7));
        b.speedVertical = static_cast<float>(field(8));
        b.blend = 0xFFFFFF;
        b.alpha = 1.0f;
        int32_t w = 0, h = 0;
        // Word 9 asks for stretching to the room: a 1024 wide room and a 256 wide image give an
        // xScale of 4. A failed lookup or a zero size leaves the scale alone, which also avoids
        // dividing by zero.
        if (field(9) != 0 && Background_ImageSize(b.index, &w, &h)) {
            if (w > 0) b.xScale = static_cast<float>(room->width) / static_cast<float>(w);
            if (h > 0) b.yScale = static_cast<float>(room->height) / static_cast<float>(h);
        }
    }

    for (uint32_t i = 0; i < views_.count && i < kRoomViewSlots; ++i) {
        const uint8_t* p = Item(views_, i);
        auto field = [p](int n) { return static_cast<int32_t>(ReadLE32(p + 4 * n)); };
        RoomView& v = room->views[i];
        v.visible = field(0) != 0;
        v.viewX = static_cast<float>(field(1));
        v.viewY = static_cast<float>(field(2));
        v.viewWidth = static_cast<float>(field(3));
        v.viewHeight = static_cast<float>(field(4));
        v.portX = field(5);
        v.portY = field(6);
        v.portWidth = field(7);
        v.portHeight = field(8);
        v.angle = 0.0f;
        v.borderHorizontal = field(9);
        v.borderVertical = field(10);
        v.speedHorizontal = field(11);
        v.speedVertical = field(12);
        v.followObject = field(13);
        // Comes last because the camera is created from the view's finished fields.
        if (GameVersion2Flag) v.cameraId = CameraManager_CreateFromRoomView(v);
    }

    if (instances_.count == 0) {
        // A list that exists but is empty is turned into offset 0, so later readers of the image
        // see no list at all.
        if (U32(rr::kInstances) != 0) WriteLE32(image_ + rec_ + rr::kInstances, 0);
    } else {
        auto list = std::make_shared<RoomRecordList>();
        list->items.reserve(instances_.count);
        for (uint32_t i = 0; i < instances_.count; ++i) {
            uint8_t* p = const_cast<uint8_t*>(Item(instances_, i));
            auto r = ReadRoomRecord<RoomInstanceRecord>(p);
            // The index is overwritten by the entry position in the image itself, so filling from
            // the same record again would pass positions where indices are expected.
            r.creationCode = AddCodeEntry(r.creationCode);
            r.preCreateCode = AddCodeEntry(r.preCreateCode);
            WriteRoomRecord(p, r);
            // The list stores pointers to the rewritten records, not copies.
            list->items.push_back(p);
        }
        room->instanceDefinitions = std::move(list);
    }

    // Unlike the instance definitions, the tile list is set even when it is empty, and its records
    // are left unchanged.
    room->tileCount = static_cast<int32_t>(tiles_.count);
    auto tileList = std::make_shared<RoomRecordList>();
    tileList->items.reserve(tiles_.count);
    for (uint32_t i = 0; i < tiles_.count; ++i) tileList->items.push_back(const_cast<uint8_t*>(Item(tiles_, i)));
    room->tileRecords = std::move(tileList);

    const int16_t layerFormat = LayerFormat();
    if (layerFormat >= 2 && !ReadRoomLayers(room, file_, U32(rr::kLayers), error_)) return false;
    if (layerFormat >= 3 && !SequenceManager_LoadRoomSequences(room, file_, U32(rr::kSequences), error_)) return false;
    return true;
}

}  // namespace

// The && keeps Fill from running on a record that Check refused, so the room is not even reset in
// that case.
bool Room_LoadEntry(CRoom* room, uint8_t* image, size_t imageSize, uint32_t recordOffset, std::string* error)
{
    EntryReader reader(image, imageSize, recordOffset, error);
    return reader.Check() && reader.Fill(room);
}
