/*
 * Checks Boolean and the error constructors as a script sees them: called plainly, constructed,
 * and turned into text through their prototypes. Global finds the constructors by name, while
 * g_ErrorPrototypes gives direct access to the prototype of an error kind.
 */
#include "objmodel/std_test_support.h"

using namespace stdtest;

namespace {

class BooleanErrorTest : public StandardObjectsTest {};

TEST_F(BooleanErrorTest, BooleanCallAndConstruct)
{
    QvObjectBase* b = Global("Boolean");
    // A plain call yields a primitive boolean, false without an argument; the constructed values
    // below are objects with methods.
    RValue* none = Call(b, nullptr);
    EXPECT_EQ(none->Kind(), VALUE_BOOL);
    EXPECT_EQ(none->real, 0);
    RValue* made = Construct(b, {*values.Hold(Str(""))});
    EXPECT_EQ(Text(*Method(made->obj, "toString")), "false");
    EXPECT_EQ(Text(*Method(Construct(b, {Real(2)})->obj, "toString")), "true");
    // valueOf is taken from a Boolean object but run on a plain one, which it must refuse.
    EXPECT_TRUE(Mentions(ErrorText([&] { Call(Get(made->obj, "valueOf")->obj, NewPlainObject()); }),
                         "Boolean.valueOf : object is not a Boolean"));
}

TEST_F(BooleanErrorTest, BooleanPrototypeToStringOnItself)
{
    RValue* made = Construct(Global("Boolean"), {});
    QvObjectBase* prototype = made->obj->prototype;
    ASSERT_NE(prototype, nullptr);
    // The prototype itself acts as a Boolean holding false, so toString works on it.
    EXPECT_EQ(Text(*Method(prototype, "toString")), "false");
}

TEST_F(BooleanErrorTest, ErrorInstancesTurnIntoNameAndMessage)
{
    RValue* withMessage = Construct(Global("RangeError"), {*values.Hold(Str("x"))});
    EXPECT_EQ(Text(*Method(withMessage->obj, "toString")), "RangeError: x");
    // A plain call also makes an error object, and without a message its text has no colon.
    RValue* bare = Call(Global("RangeError"), nullptr);
    EXPECT_EQ(Text(*Method(bare->obj, "toString")), "RangeError");
    EXPECT_EQ(bare->obj->prototype, g_ErrorPrototypes[ERROR_KIND_RANGE]);
    EXPECT_EQ(g_ErrorPrototypes[ERROR_KIND_RANGE]->prototype, g_ErrorPrototypes[ERROR_KIND_ERROR]);
    RValue own;
    GetOwnProperty(bare->obj, &own, "name");
    EXPECT_EQ(own.flags & kPropertyEnumerable, 0u);
    GetOwnProperty(g_ErrorPrototypes[ERROR_KIND_RANGE], &own, "message");
    EXPECT_EQ(own.flags, 6u);
}

TEST_F(BooleanErrorTest, ErrorPrototypeToStringOnItselfIsATypeError)
{
    // Unlike Boolean's prototype, an error prototype is refused as the receiver of toString.
    EXPECT_TRUE(Mentions(ErrorText([&] { Method(g_ErrorPrototypes[ERROR_KIND_TYPE], "toString"); }),
                         "TypeError: NoMessage"));
}

TEST_F(BooleanErrorTest, TheSevenConstructorsAreGlobals)
{
    for (int k = 0; k < kErrorKindCount; ++k) EXPECT_NE(Global(kErrorKindNames[k]), nullptr) << kErrorKindNames[k];
}

}  // namespace
