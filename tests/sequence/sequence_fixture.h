// Sequence objects under a running collector: a global object rooted the way
// the game-data load roots it, the root container as its member, and every
// sequence table emptied again after the test.
#pragma once

#include <gtest/gtest.h>

#include "core/gc_test_support.h"
#include "vm/array_access.h"
#include "sequence/anim_curve.h"
#include "sequence/curve_script.h"
#include "sequence/keyframe_store.h"
#include "sequence/plain_object.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_script.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"

class SequenceTest : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        root = new GCObjectContainer();
        RootObjectContainer = root;
        global->AddObjectMember("ObjectContainer", root);
    }
    void TearDown() override
    {
        Sequences_FreeAll();
        Object_ResetPlainPrototype();
        CurveScriptClasses_Reset();
        SequenceScriptClasses_Reset();
        CollectorTest::TearDown();
    }

    // A channel map holding one new key per channel.
    template <class T>
    static ChannelMap<T>* Keys(std::initializer_list<int32_t> channels)
    {
        auto* map = new ChannelMap<T>();
        for (int32_t c : channels) {
            T* key = new T();
            key->channel = c;
            map->Insert(c, key);
        }
        return map;
    }

    // Script access to a member: the object's own accessor member, else its
    // prototype's; reads and writes go through the accessor protocol.
    static QvObjectBase* Property(QvObjectBase* o, const char* name)
    {
        RValue* member = o->HasMember(name) ? o->FindMember(name)
                         : o->prototype != nullptr ? o->prototype->FindMember(name)
                                                   : nullptr;
        EXPECT_NE(member, nullptr) << name;
        return member != nullptr ? member->obj : nullptr;
    }
    static RValue Get(QvObjectBase* o, const char* name, int32_t index = kNoArrayIndex)
    {
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        Property_CallGetter(Property(o, name), o, index, &out);
        return out;
    }
    static void Set(QvObjectBase* o, const char* name, const RValue& value, int32_t index = kNoArrayIndex)
    {
        Property_CallSetter(Property(o, name), o, index, &value);
    }
    static RValue Real(double v)
    {
        RValue r{};
        r.kind = VALUE_REAL;
        r.real = v;
        return r;
    }

    GCObjectContainer* root = nullptr;
};
