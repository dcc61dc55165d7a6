// The nine-slice object's script properties, read and written the way
// compiled code does it: through the variable layer with a member id and an
// array index (none for a plain access).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/array_ref.h"
#include "core/object_container.h"
#include "core/script_services.h"
#include "objmodel/services.h"
#include "sprite/nine_slice.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/variable_access.h"

namespace {

using testvals::Real;

// Get passes this in as its out value, so a read that stores nothing comes back as VALUE_UNDEFINED
// and fails the tests' VALUE_REAL checks instead of passing for a real 0.
RValue Undefined()
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    return v;
}

// A script array of reals; the caller releases it.
RValue ArrayOf(std::initializer_list<double> items)
{
    RValue v{};
    v.arr = NewArrayObject();
    v.kind = VALUE_ARRAY;
    // The array is sized first and then filled in place through item pointers. An empty list gives
    // length 0 and the loop never runs, which ShortArraysAreRefused relies on.
    ArrayOps_Resize(v.arr, int32_t(items.size()));
    int32_t i = 0;
    for (double d : items) *Array_GetItemPtr(v.arr, i++) = Real(d);
    return v;
}

// Gives each test a new object held directly in nine_, so a test can set a property through the
// variable layer and check the C++ field, or the other way round. The globals it replaces are put
// back in TearDown.
class NineSlicePropertyTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        // The shared prototype is made only while a root container keeps it.
        static GCObjectContainer* const root = new GCObjectContainer();
        // The static root is created once and never deleted, so it serves all the tests here. It
        // is installed only when no root is set, and the previous pointer, null included, is
        // restored afterwards.
        savedRoot_ = RootObjectContainer;
        if (!RootObjectContainer) RootObjectContainer = root;
        // Created last: the services and the root must be in place by now, as the first test
        // expects a prototype with no further call.
        nine_ = new CNineSliceData();
    }
    void TearDown() override
    {
        // The object goes first, while the services and root it was created under are still
        // installed.
        delete nine_;
        RootObjectContainer = savedRoot_;
        g_ObjectModelServices = savedServices_;
    }

    // Without an index the whole property is read. For "tilemode" that is an array, which the
    // caller must release.
    RValue Get(const char* name, int32_t index = kNoArrayIndex)
    {
        RValue out = Undefined();
        Variable_GetValue(nine_, Script_LookupMemberId(name), index, &out, false, false);
        return out;
    }
    void Set(const char* name, const RValue& value, int32_t index = kNoArrayIndex)
    {
        Variable_SetValue(nine_, Script_LookupMemberId(name), index, &value);
    }
    std::string GetError(const char* name, int32_t index)
    {
        return testsupport::RaisedMessage([&] {
            RValue out = Get(name, index);
            // Matters when the read succeeds instead of raising: the value is then released and
            // not leaked.
            ReleaseValue(&out);
        });
    }
    std::string SetError(const char* name, const RValue& value, int32_t index = kNoArrayIndex)
    {
        return testsupport::RaisedMessage([&] { Set(name, value, index); });
    }
    void ExpectModes(std::initializer_list<int32_t> modes)
    {
        int i = 0;
        // The macro evaluates i++ once, before the message is built, so i - 1 names the mode just
        // compared.
        for (int32_t m : modes) EXPECT_EQ(nine_->tileModes[i++], m) << "mode " << i - 1;
    }

    CNineSliceData* nine_ = nullptr;
    ObjectModelServices savedServices_;
    GCObjectContainer* savedRoot_ = nullptr;
};

TEST_F(NineSlicePropertyTest, ANewObjectIsANineSliceWithDefaults)
{
    EXPECT_EQ(nine_->kindTag, kNineSliceKindTag);
    EXPECT_STREQ(nine_->className, "NineSlice");
    ASSERT_NE(nine_->prototype, nullptr);
    EXPECT_STREQ(nine_->prototype->className, "NineSlicePrototype");
    EXPECT_TRUE(nine_->dirty);

    RValue left = Get("left");
    EXPECT_EQ(left.Kind(), VALUE_REAL);
    EXPECT_EQ(left.real, 0.0);
    // The flag is a bool in the object but reads back as a real, 0 or 1.
    RValue enabled = Get("enabled");
    EXPECT_EQ(enabled.Kind(), VALUE_REAL);
    EXPECT_EQ(enabled.real, 0.0);
    RValue modes = Get("tilemode");
    ASSERT_EQ(modes.Kind(), VALUE_ARRAY);
    ASSERT_EQ(modes.arr->length, 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(modes.arr->items[i].Kind(), VALUE_REAL);
        EXPECT_EQ(modes.arr->items[i].real, 0.0);
    }
    ReleaseValue(&modes);
}

TEST_F(NineSlicePropertyTest, InsetsStoreIntegersAndMarkDirtyEnabledDoesNot)
{
    struct Case {
        const char* name;
        int32_t CNineSliceData::*field;
    };
    for (const Case c : {Case{"left", &CNineSliceData::left}, Case{"top", &CNineSliceData::top},
                         Case{"right", &CNineSliceData::right}, Case{"bottom", &CNineSliceData::bottom}}) {
        // Cleared on every pass, so each setter has to mark the object dirty by itself.
        nine_->dirty = false;
        // 12.75 tells truncation from rounding: the field must hold 12, where rounding would give
        // 13.
        Set(c.name, Real(12.75));
        EXPECT_EQ(nine_->*c.field, 12) << c.name;
        EXPECT_TRUE(nine_->dirty) << c.name;
        EXPECT_EQ(Get(c.name).real, 12.0) << c.name;
    }
    nine_->dirty = false;
    Set("enabled", Real(1));
    EXPECT_TRUE(nine_->enabled);
    EXPECT_FALSE(nine_->dirty);
    EXPECT_EQ(Get("enabled").real, 1.0);
}

TEST_F(NineSlicePropertyTest, AWholeArrayStoresFiveModesAndWarnsAboutBadOnes)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    nine_->dirty = false;
    RValue modes = ArrayOf({1, 2, 7, 3, 4});
    Set("tilemode", modes);
    ReleaseValue(&modes);
    ExpectModes({1, 2, 0, 3, 4});
    EXPECT_TRUE(nine_->dirty);
    // The text is compared whole, so exactly one warning may appear: the 7 becomes 0 while the
    // modes on either side are kept.
    EXPECT_EQ(console.text, "Invalid mode (7) passed to tilemode property in nineslice, defaulting to stretch mode\n");

    // Items past the fifth are not read; a value that is no array is ignored.
    RValue longer = ArrayOf({4, 3, 2, 1, 0, 9});
    Set("tilemode", longer);
    ReleaseValue(&longer);
    ExpectModes({4, 3, 2, 1, 0});
    Set("tilemode", Real(2));
    ExpectModes({4, 3, 2, 1, 0});
}

TEST_F(NineSlicePropertyTest, ShortArraysAreRefused)
{
    for (std::initializer_list<double> items : {std::initializer_list<double>{1, 1, 1, 1},
                                                std::initializer_list<double>{}}) {
        RValue modes = ArrayOf(items);
        EXPECT_EQ(SetError("tilemode", modes), "Array passed to tilemode property is too small - should have 5 elements");
        ReleaseValue(&modes);
    }
    // The refused four-item array held ones, so a partial write before the length check would show
    // here.
    ExpectModes({0, 0, 0, 0, 0});

    // An array that claims items but holds none.
    RValue broken = ArrayOf({});
    // Length 5 gets past the size check, so the missing item storage is what raises, with a
    // different message.
    broken.arr->length = 5;
    EXPECT_EQ(SetError("tilemode", broken), "Invalid array passed to tilemode property");
    // The true length is restored so the release does not see five items that were never there.
    broken.arr->length = 0;
    ReleaseValue(&broken);
}

TEST_F(NineSlicePropertyTest, AnIndexedModeIsStoredUncheckedAndIndicesAreBounded)
{
    nine_->dirty = false;
    // A single element keeps the 9 as it is, whereas a whole-array write would warn and store 0.
    Set("tilemode", Real(9), 2);
    EXPECT_EQ(nine_->tileModes[2], 9);
    EXPECT_TRUE(nine_->dirty);
    EXPECT_EQ(Get("tilemode", 2).real, 9.0);

    struct Case {
        int32_t index;
        const char* message;
    };
    // One index just past each end of 0 to 4. As -1 is reported as out of range, it is distinct
    // from kNoArrayIndex.
    for (const Case c : {Case{5, "trying to access index 5 from an array with 5 elements"},
                         Case{-1, "trying to access index -1 from an array with 5 elements"}}) {
        EXPECT_EQ(GetError("tilemode", c.index), c.message);
        EXPECT_EQ(SetError("tilemode", Real(1), c.index), c.message);
    }
}

TEST_F(NineSlicePropertyTest, ScalarPropertiesRefuseAnIndex)
{
    // Index 0 is refused too: it does not count as a plain access.
    for (const char* name : {"left", "top", "right", "bottom", "enabled"}) {
        EXPECT_EQ(GetError(name, 0), "trying to index a property which is not an array") << name;
        EXPECT_EQ(SetError(name, Real(3), 0), "trying to index a property which is not an array") << name;
    }
    EXPECT_EQ(nine_->left, 0);
}

TEST_F(NineSlicePropertyTest, CloneCopiesTheSettingsAndIsDirty)
{
    nine_->left = 1;
    nine_->top = 2;
    nine_->right = 3;
    nine_->bottom = 4;
    nine_->enabled = true;
    nine_->tileModes[4] = 2;
    // With the source clean, a dirty copy shows that Clone sets the flag itself and does not copy
    // it.
    nine_->dirty = false;
    CNineSliceData* copy = nine_->Clone();
    EXPECT_NE(copy, nine_);
    EXPECT_EQ(copy->left + copy->top + copy->right + copy->bottom, 10);
    EXPECT_TRUE(copy->enabled);
    EXPECT_EQ(copy->tileModes[4], 2);
    EXPECT_TRUE(copy->dirty);
    // The copy belongs to the caller; TearDown deletes only nine_.
    delete copy;
}

}  // namespace
