#include <gtest/gtest.h>

#include <memory>

#include "core/memory_manager.h"
#include "core/text_narrowing.h"

namespace {

struct FreeBlock {
    void operator()(char* p) const { MemoryManager::Free(p); }
};
using Narrowed = std::unique_ptr<char, FreeBlock>;

}  // namespace

TEST(TextNarrowing, KeepsTheLowByteOfEachUnit)
{
    struct Case {
        const char16_t* wide;
        const char* narrow;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Hello, world", "Hello, world"},
        {u"caf\u00E9", "caf\xE9"},
        {u"\u4142x", "Bx"},  // high byte dropped
    };
    for (const auto& c : cases) {
        Narrowed out(WideToAscii(c.wide));
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out.get(), c.narrow);
    }
}

// A unit whose low byte is 0 ends the narrowed text early; the rest stays
// zero-filled rather than holding garbage.
TEST(TextNarrowing, UnitWithZeroLowByteTruncates)
{
    Narrowed out(WideToAscii(u"ab\u0100cd"));
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out.get(), "ab");
    EXPECT_EQ(out.get()[3], 'c');
    EXPECT_EQ(out.get()[5], '\0');
}

TEST(TextNarrowing, NullTextGivesNull)
{
    EXPECT_EQ(WideToAscii(nullptr), nullptr);
}
