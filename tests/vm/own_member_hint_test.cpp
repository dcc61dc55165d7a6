// The in-place member write finds self's member through a kept entry index
// first: whatever the hints hold (another object's layout, another id of the
// same low bits, a removed member, an empty entry), the member found is the
// one the plain search finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_base.h"
#include "support/object_runtime_reset.h"
#include "vm/self_member_write.h"
#include "vm/variable_access.h"

namespace {

class OwnMemberHintTest : public ::testing::Test {
protected:
    void SetUp() override { vmtest::StartObjectRuntime(); }
    void TearDown() override { vmtest::EndObjectRuntime(); }

    QvObjectBase* Make(const std::vector<int32_t>& ids)
    {
        QvObjectBase* o = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        for (int32_t id : ids) o->GetOrAddSlot(id)->kind = VALUE_REAL;
        return o;
    }
};

TEST_F(OwnMemberHintTest, HintedLookupFindsWhatTheSearchFinds)
{
    // Ids that share hint slots (id, id + 64, id + 128), id 0 (the key of
    // an empty entry), and layouts that put one id at different entries.
    const std::vector<int32_t> probe = {0, 1, 5, 64, 65, 69, 128, 100000, 100064, 100001, 7, 71};
    std::vector<QvObjectBase*> objects = {
        Make({}),
        Make({1, 5, 64}),
        Make({64, 5, 1}),
        Make({0, 128, 100000, 100064}),
        Make({100001, 1, 65, 69, 7, 71, 128, 0, 5}),
        QvObjectBase::Alloc(4, VALUE_UNDEFINED, OBJECT_KIND_STRUCT, true),  // a slot array
    };
    QvObjectBase* removed = Make({1, 65, 129, 5});
    removed->members->Remove(65);
    objects.push_back(removed);
    QvObjectBase* noMap = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    objects.push_back(noMap);

    for (int round = 0; round < 3; ++round) {
        for (QvObjectBase* o : objects) {
            for (int32_t id : probe) {
                SCOPED_TRACE("object " + std::to_string(o->tableIndex) + " id " + std::to_string(id));
                EXPECT_EQ(VM_FindOwnMemberHinted(o, id), Variable_FindOwnMember(o, id));
            }
        }
        // Members made and removed between the rounds move entries.
        objects[2]->GetOrAddSlot(129)->kind = VALUE_REAL;
        objects[4]->members->Remove(1);
    }
}

}  // namespace
