// A running room of instances showing sprites read from a written data file,
// for the instance tree and collision query tests: objects made by hand, the
// room's active and deactivated lists, and instance creation as the room does
// it (into the list, then into the tree).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "object_def_support.h"
#include "sprite/sprite_support.h"

// Def and Link prepare the object table and Make puts instances of those objects in the room. The
// instances belong to instances_, while the room list and the tree work with bare pointers to
// them. Only one fixture can be live at a time, because the room callbacks find it through the
// static s_room.
class CollisionRoomTest : public SpriteFileTest {
protected:
    // Each value is the position of a sprite in the list SetUp passes to LoadSprites, so the two
    // must be changed together.
    enum : int32_t { kSquare = 0, kDot = 1, kTurned = 2, kWide = 3, kAnimated = 4, kPreciseStill = 5 };

    // The box edges are inclusive: a sprite 16 wide gets a right edge of 15, and the 1 x 1 dot
    // gets 0 and 0.
    static kvtool::SpriteSpec Box(const char* name, int32_t w, int32_t h, uint32_t kind)
    {
        kvtool::SpriteSpec s = NamedSprite(name, w, h);
        s.bboxRight = w - 1;
        s.bboxBottom = h - 1;
        s.collisionKind = kind;
        s.frames = {0};
        return s;
    }
    // A precise 16 x 16 sprite, solid everywhere, with one mask per frame.
    static kvtool::SpriteSpec Precise(const char* name, int32_t frames)
    {
        kvtool::SpriteSpec s = Box(name, 16, 16, 1);
        s.frames.assign(static_cast<size_t>(frames), 0);
        // Each mask has one byte per pixel, 256 in all, every one set to 1.
        s.masks.assign(static_cast<size_t>(frames), std::vector<uint8_t>(16 * 16, 1));
        return s;
    }
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        std::string error;
        ASSERT_TRUE(LoadSprites({Box("spr_square", 16, 16, 0), Box("spr_dot", 1, 1, 0), Box("spr_turned", 16, 8, 2),
                                 Box("spr_wide", 40, 6, 0), Precise("spr_animated", 2),
                                 Precise("spr_precise_still", 1)},
                                true, &error))
            << error;
        ObjectTable_Reset();
        head_ = tail_ = nullptr;
        s_room = this;
        // No room object is built; the pointer only has to be non-null and distinct. The callbacks
        // below ignore the room they are given and read this fixture's list instead.
        g_RunState.currentRoom = reinterpret_cast<CRoom*>(&roomStorage_);
        g_InstanceAccessServices = InstanceAccessServices{};
        g_InstanceAccessServices.roomFirstActive = [](CRoom*) { return s_room->head_; };
        g_InstanceAccessServices.roomFirstDeactivated = [](CRoom*) { return static_cast<CInstance*>(nullptr); };
        InstanceTreeAllObjects = false;
        InstanceTree_Reset();
        g_InstanceTreeStats = InstanceTreeStats{};
    }
    void TearDown() override
    {
        // The ids are read from the instances, so they leave the hash before clear() destroys
        // their owners.
        for (const auto& i : instances_) InstanceIdHash_Remove(i->i_id);
        instances_.clear();
        InstanceTree_Delete();
        InstanceTree_Reset();
        InstanceTree_Delete();
        InstanceTreeAllObjects = false;
        Objects_Free();
        TestInstanceQueues_Free();
        g_InstanceAccessServices = InstanceAccessServices{};
        g_RunState.currentRoom = nullptr;
        ObjectTable_Reset();
        s_room = nullptr;
        SpriteFileTest::TearDown();
    }
    CObjectDef* Def(int32_t index, const char* name, int32_t parent = -1, bool collides = false)
    {
        CObjectDef* d = TestObjects_Define(index, name, parent);
        // The flag is added to whatever flags the definition already carries.
        if (collides) d->flags |= kObjectFlagCollides;
        return d;
    }
    void Link() { Object_LinkParents(); }
    // Created in the room: appended to the active list, then entered in the tree.
    CInstance* Make(int32_t object, float x, float y, int32_t sprite = kSquare)
    {
        // The id uses the count before the append, so the first instance gets 700000 and the next
        // 700001.
        instances_.push_back(std::make_unique<CInstance>(x, y, 700000 + int32_t(instances_.size()), object, true));
        CInstance* i = instances_.back().get();
        InstanceIdHash_Insert(i);
        i->Instance_SetSpriteIndex(sprite);
        // With an empty list tail_ is null and the new instance becomes head_; otherwise the old
        // tail points on to it. The tail moves only after both links are made.
        i->roomPrev = tail_;
        (tail_ ? tail_->roomNext : head_) = i;
        tail_ = i;
        InstanceTree_Add(i);
        return i;
    }
    // Turning solid on marks the box dirty and queues the instance for the tree, while turning it
    // off removes it from the tree directly.
    void SetSolid(CInstance* i, bool solid)
    {
        if (solid) {
            i->flags |= kInstSolid | kInstBoxDirty;
            InstanceTree_QueueUpdate(i);
        } else {
            i->flags &= ~kInstSolid;
            InstanceTree_Remove(i);
        }
    }
    // Pointers come in creation order and stay valid until TearDown.
    std::vector<CInstance*> All() const
    {
        std::vector<CInstance*> out;
        for (const auto& i : instances_) out.push_back(i.get());
        return out;
    }

    inline static CollisionRoomTest* s_room = nullptr;
    CInstance* head_ = nullptr;
    CInstance* tail_ = nullptr;
    alignas(16) char roomStorage_[16] = {};
    // Held by pointer so that growth of the vector never moves an instance that the list or the
    // tree refers to.
    std::vector<std::unique_ptr<CInstance>> instances_;
};
