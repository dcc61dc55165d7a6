// The root-provider list: the roots the layers above the core hold are forced
// roots of every slice while their provider is registered.
#include <array>
#include <utility>

#include "core/gc_roots.h"
#include "core/gc_test_support.h"

namespace {

QvObjectBase* s_held[3] = {};

// Hands out its objects, nulls included, as far as the capacity allows.
int32_t HeldRoots(QvObjectBase** out, int32_t capacity)
{
    int32_t n = 0;
    for (QvObjectBase* o : s_held) {
        if (n < capacity) out[n++] = o;
    }
    return n;
}

// Claims more than it may write: the collector reads no further than the
// capacity it gave.
int32_t OverclaimingRoots(QvObjectBase** out, int32_t capacity)
{
    for (int32_t i = 0; i < capacity; ++i) out[i] = nullptr;
    return capacity + 100;
}

class GCRootsTest : public CollectorTest {
protected:
    void TearDown() override
    {
        GC_RemoveRootProvider(HeldRoots);
        GC_RemoveRootProvider(OverclaimingRoots);
        for (QvObjectBase*& o : s_held) o = nullptr;
        CollectorTest::TearDown();
    }

    // Collects generations 0 to 3 to the end.
    static void CollectYoungGenerations()
    {
        CollectRequest = true;
        RunToCompletion();
    }
};

TEST_F(GCRootsTest, ProviderObjectsAndWhatTheyReferenceSurviveUntilTheProviderIsRemoved)
{
    QvObjectBase* held = NewStruct();
    QvObjectBase* child = NewStruct();
    held->AddObjectMember("child", child);
    const int32_t heldIndex = held->tableIndex;
    const int32_t childIndex = child->tableIndex;
    const int32_t garbageIndex = NewStruct()->tableIndex;
    s_held[0] = nullptr;  // skipped
    s_held[1] = held;

    ASSERT_TRUE(GC_AddRootProvider(HeldRoots));
    ASSERT_TRUE(GC_AddRootProvider(HeldRoots));  // once only
    CollectYoungGenerations();
    EXPECT_TRUE(Alive(held, heldIndex));
    EXPECT_TRUE(Alive(child, childIndex));
    EXPECT_EQ(ObjectTable_Get(garbageIndex), nullptr);

    GC_RemoveRootProvider(HeldRoots);
    CollectYoungGenerations();
    EXPECT_EQ(ObjectTable_Get(heldIndex), nullptr);
    EXPECT_EQ(ObjectTable_Get(childIndex), nullptr);
}

TEST_F(GCRootsTest, ProviderClaimingMoreThanItsCapacityIsReadOnlyThatFar)
{
    ASSERT_TRUE(GC_AddRootProvider(OverclaimingRoots));
    const int32_t garbageIndex = NewStruct()->tableIndex;
    CollectYoungGenerations();
    EXPECT_EQ(ObjectTable_Get(garbageIndex), nullptr);
}

// Distinct providers to fill the list with; each counts its own calls so
// that no two share a body.
int32_t s_fillerCalls[kGCMaxRootProviders] = {};
template <int32_t N>
int32_t Filler(QvObjectBase**, int32_t)
{
    ++s_fillerCalls[N];
    return 0;
}
template <int32_t... N>
constexpr auto Fillers(std::integer_sequence<int32_t, N...>)
{
    return std::array<GCRootProvider, sizeof...(N)>{Filler<N>...};
}

TEST(GCRootProviderList, NullAndOneTooManyAreRefused)
{
    EXPECT_FALSE(GC_AddRootProvider(nullptr));
    const auto fillers = Fillers(std::make_integer_sequence<int32_t, kGCMaxRootProviders>{});
    for (GCRootProvider p : fillers) EXPECT_TRUE(GC_AddRootProvider(p));
    EXPECT_FALSE(GC_AddRootProvider(HeldRoots));
    GC_RemoveRootProvider(fillers[3]);
    EXPECT_TRUE(GC_AddRootProvider(HeldRoots));  // a removed one frees its place
    GC_RemoveRootProvider(HeldRoots);
    for (GCRootProvider p : fillers) GC_RemoveRootProvider(p);
}

}  // namespace
