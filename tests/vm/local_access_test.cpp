// Locals and local arrays as compiled code reads and writes them, under every
// loop: push.l.v and pop.v.v of each kind of value, a local made an int32,
// stepped by a constant or appended to (s = s + "x"), compares joined to
// their branch, element reads and writes of a local array. Each inline case
// must give what the handlers give (the decoding loop runs only those), and
// fall back to them on every value it does not prove.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/header_flags.h"
#include "vm/array_access.h"
#include "vm/global_scope.h"
#include "vm/plain_argument.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"
#include "support/raised_message.h"
#include "support/object_runtime_reset.h"
#include "support/vm_harness.h"

using vmtest::Real;

namespace {

RValue LocalTestText(const char* text)
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    CreateStringValue(&v, text);
    return v;
}

RValue LocalTestArray(std::vector<RValue> items, int32_t capacity = 0)
{
    RefDynamicArrayOfRValue* a = NewArrayObject();
    Array_AllocItems(a, std::max<int32_t>(capacity, static_cast<int32_t>(items.size())));
    for (size_t i = 0; i < items.size(); ++i) {
        a->items[i].kind = VALUE_UNDEFINED;
        CopyValue(&a->items[i], &items[i]);  // the array's own references
        a->length = static_cast<int32_t>(i + 1);
    }
    RValue v{};
    v.arr = a;
    v.kind = VALUE_ARRAY;
    return v;
}

void ElementGetter(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    *result = Real(44);
}

class LocalAccessTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        vmtest::StartObjectRuntime();
        self_ = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        // The test's own Locals let their values go before every object
        // goes (an array destroyed first would be released after).
        for (QvObjectBase* l : kept_) l->FreeLocals();
        vmtest::EndObjectRuntime();
        vmtest::LoopTest::TearDown();
    }

    // Runs code as a script call would (its own Locals, made on first use)
    // unless locals is given.
    RValue Run(CCode* code, std::vector<RValue> args = {}, QvObjectBase* locals = nullptr)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(code, reinterpret_cast<CInstance*>(self_), nullptr, &result, locals, static_cast<int32_t>(args.size()),
               args.empty() ? nullptr : args.data(), 0, nullptr);
        held_.push_back(result);
        return result;
    }
    RValue Run(const std::string& source, std::vector<RValue> args = {}, QvObjectBase* locals = nullptr)
    {
        return Run(h.Code(source), std::move(args), locals);
    }
    std::string ErrorOf(const std::string& source, std::vector<RValue> args = {})
    {
        return testsupport::RaisedMessage([&] { Run(source, std::move(args)); }, "<no error>");
    }
    // A Locals object of the test's own, kept after the run.
    QvObjectBase* Locals()
    {
        QvObjectBase* l = NewLocalsObject(8);
        kept_.push_back(l);
        return l;
    }
    const RValue* Local(QvObjectBase* locals, const char* name)
    {
        return Variable_FindOwnMember(locals, h.locals.at(name));
    }

    // The checks of an element write at a local index, by code taking a
    // (arg0), i (arg1) and the value (arg2).
    void ElementWriteAtALocalIndex(CCode* code);

    QvObjectBase* self_ = nullptr;
    std::vector<RValue> held_;
    std::vector<QvObjectBase*> kept_;
};

// ---- push.l.v and pop.v.v ------------------------------------------------------------

TEST_P(LocalAccessTest, LocalsKeepEveryKindOfValueAsTheHandlersDo)
{
    // Stored through pop.v.v, read back through push.l.v.
    CCode* code = h.Code("push.v argument.arg0\npop.v.v local.x\npush.l.v local.x\nret.v");
    QvObjectBase* structValue = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue flagged = Real(2.5);
    flagged.flags = 6;
    RValue big{};
    big.i64 = int64_t{1} << 40;
    big.kind = VALUE_INT64;
    RValue object{};
    object.obj = structValue;
    object.kind = VALUE_OBJECT;
    RValue text = LocalTestText("local text");
    RValue list = LocalTestArray({Real(1)});
    for (const RValue& v : {flagged, big, object, text, list}) {
        SCOPED_TRACE(v.Kind());
        const RValue r = Run(code, {v});
        EXPECT_EQ(r.kind, v.kind);
        EXPECT_EQ(r.flags, v.flags);
        EXPECT_EQ(r.i64, v.i64);
    }
    // The run's Locals went back with the call: only ours and the results
    // hold the string and the array.
    EXPECT_EQ(text.str->refCount, 2);
    EXPECT_EQ(list.arr->refCount, 2);
    ReleaseValue(&text);
    ReleaseValue(&list);
}

TEST_P(LocalAccessTest, LocalsAreFoundWhereverTheirMapHoldsThem)
{
    // One instruction, reading from Locals objects that hold its local at
    // different places of their maps.
    CCode* code = h.Code("push.l.v local.x\nret.v");
    const int32_t x = h.locals.at("x");
    std::vector<QvObjectBase*> layouts;
    for (int32_t fillers = 0; fillers < 6; ++fillers) {
        QvObjectBase* l = Locals();
        for (int32_t k = 0; k < fillers; ++k) *l->GetOrAddSlot(200000 + k) = Real(-1);
        *l->GetOrAddSlot(x) = Real(fillers);
        layouts.push_back(l);
    }
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < layouts.size(); ++i) EXPECT_EQ(Run(code, {}, layouts[i]).real, double(i));
}

TEST_P(LocalAccessTest, AMissingOrUnsetLocalFailsAsTheHandlerDoes)
{
    EXPECT_NE(ErrorOf("push.l.v local.never\nret.v").find("not set before reading it."), std::string::npos);
    QvObjectBase* l = Locals();
    l->GetOrAddSlot(h.locals.at("never"));  // unset
    EXPECT_NE(testsupport::RaisedMessage([&] { Run("push.l.v local.never\nret.v", {}, l); }, "<no error>")
                  .find("not set before reading it."),
              std::string::npos);
}

TEST_P(LocalAccessTest, AStoreReleasesWhatTheLocalHeld)
{
    RValue text = LocalTestText("held");
    QvObjectBase* l = Locals();
    Run("push.v argument.arg0\npop.v.v local.x\npush.i 1\nconv.i.v\npop.v.v local.x", {text}, l);
    EXPECT_EQ(Local(l, "x")->real, 1.0);
    EXPECT_EQ(text.str->refCount, 1);
    ReleaseValue(&text);
    // An unset value is refused with the object model's flag on.
    InfoFlag15 = true;
    RValue unset{};
    unset.kind = VALUE_UNSET;
    EXPECT_EQ(ErrorOf("push.v argument.arg0\npop.v.v local.x", {unset}).rfind("Attempting to set variable", 0), 0u);
}

// ---- a local made an int32 and stepped by a constant ----------------------------------

TEST_P(LocalAccessTest, ALocalMadeAnInt32ConvertsAsConvDoes)
{
    // The int32 made a real again to come back as the run's result.
    CCode* code = h.Code("push.v argument.arg0\npop.v.v local.i\npush.l.v local.i\nconv.v.i\nconv.i.v\nret.v");
    RValue boolean = Real(1);
    boolean.kind = VALUE_BOOL;
    RValue int32{};
    int32.i32 = -7;
    int32.kind = VALUE_INT32;
    RValue text = LocalTestText("12");
    const struct {
        RValue value;
        int32_t expected;
    } cases[] = {{Real(3.9), 3}, {Real(-3.9), -3}, {Real(1e12), INT32_MIN}, {boolean, 1}, {int32, -7}, {text, 12}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        EXPECT_EQ(Run(code, {k.value}).real, double(k.expected));
    }
    ReleaseValue(&text);
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    EXPECT_EQ(ErrorOf("push.v argument.arg0\npop.v.v local.i\npush.l.v local.i\nconv.v.i\nconv.i.v\nret.v",
                      {undefined}),
              "DoConv :1: illegal undefined/null use");
}

TEST_P(LocalAccessTest, ALocalSteppedByAConstantEndsAsTheFourLeaveIt)
{
    const std::string step = "push.v argument.arg0\npop.v.v local.n\npush.l.v local.n\npush.i 3\nOP.i.v\n"
                             "pop.v.v local.n\npush.l.v local.n\nret.v";
    const auto run = [&](const char* op, RValue value) {
        std::string source = step;
        source.replace(source.find("OP"), 2, op);
        return Run(source, {value});
    };
    RValue flagged = Real(10);
    flagged.flags = 6;
    for (const auto& [op, expected] : {std::pair{"add", 13.0}, std::pair{"sub", 7.0}, std::pair{"mul", 30.0}}) {
        const RValue r = run(op, flagged);
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << op;
        EXPECT_EQ(r.real, expected) << op;
        EXPECT_EQ(r.flags, 0u) << op;  // the sum's, not the local's
    }
    // Not a real: the four one by one.
    RValue big{};
    big.i64 = 5;
    big.kind = VALUE_INT64;
    const RValue r = run("add", big);
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(r.i64, 8);
    RValue text = LocalTestText("x");
    EXPECT_EQ(testsupport::RaisedMessage([&] { run("sub", text); }, "<no error>"),
              "unable to convert string \"x\" to float");
    ReleaseValue(&text);
}

TEST_P(LocalAccessTest, ACompareJoinedToItsBranchBranchesAsTheTwoDo)
{
    // 1 when arg0 < arg1, else 0, through set.v.v and bf.
    CCode* code = h.Code(R"(
        push.v argument.arg0
        push.v argument.arg1
        set.v.v lt
        bf no
        push.i 1
        conv.i.v
        ret.v
    no:
        push.i 0
        conv.i.v
        ret.v
    )");
    RValue int32{};
    int32.i32 = 5;
    int32.kind = VALUE_INT32;
    RValue nan = Real(0);
    nan.i64 = 0x7FF8000000000000ll;
    RValue small = LocalTestText("1");
    const struct {
        RValue left, right;
        double expected;
    } cases[] = {{Real(1), Real(2), 1},  {Real(2), Real(1), 0}, {Real(2), Real(2), 0},
                 {int32, Real(6), 1},    {nan, Real(1), 0},     {small, LocalTestText("2"), 1}};
    for (const auto& k : cases) {
        const RValue r = Run(code, {k.left, k.right});
        EXPECT_EQ(r.real, k.expected);
    }
    for (const auto& k : cases) {
        RValue l = k.left, r = k.right;
        ReleaseValue(&l);
        ReleaseValue(&r);
    }
}

// ---- s = s + "x" -------------------------------------------------------------------------

const char* const kAppend = "push.l.v local.s\npush.s \"xy\"\nadd.s.v\npop.v.v local.s";

TEST_P(LocalAccessTest, AppendingToAStringTheLocalHoldsAloneGrowsItInPlace)
{
    QvObjectBase* l = Locals();
    Run("push.s \"ab\"\npop.v.s local.s", {}, l);
    StringRecord* record = Local(l, "s")->str;
    CCode* append = h.Code(kAppend);
    for (int i = 0; i < 2000; ++i) Run(append, {}, l);
    const RValue* s = Local(l, "s");
    ASSERT_EQ(s->kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(s->flags, 0u);
    ASSERT_EQ(s->str->length, 4002);
    EXPECT_EQ(std::string(s->str->text, 6), "abxyxy");
    EXPECT_EQ(std::string(s->str->text + 3996), "xyxyxy");
    EXPECT_EQ(s->str->refCount, 1);
    // In place in the inline case; the handlers make a record each time.
    if (GetParam() != VMLoopKind::Decode) {
        EXPECT_EQ(s->str, record);
    }
}

TEST_P(LocalAccessTest, AppendingToASharedStringLeavesTheOtherHolderAlone)
{
    RValue text = LocalTestText("shared");
    text.flags = 6;  // the local keeps them until the sum replaces it
    QvObjectBase* l = Locals();
    Run("push.v argument.arg0\npop.v.v local.s\n" + std::string(kAppend), {text}, l);
    EXPECT_STREQ(text.str->text, "shared");
    EXPECT_EQ(text.str->refCount, 1);
    const RValue* s = Local(l, "s");
    ASSERT_EQ(s->kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(s->flags, 0u);
    EXPECT_STREQ(s->str->text, "sharedxy");
    EXPECT_EQ(s->str->refCount, 1);
    ReleaseValue(&text);
}

TEST_P(LocalAccessTest, AppendingToANumberOrNothingFailsAsTheAddDoes)
{
    const std::string prefix = "push.v argument.arg0\npop.v.v local.s\n";
    EXPECT_EQ(ErrorOf(prefix + kAppend, {Real(1)}), "unable to convert string \"xy\" to float");
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    EXPECT_EQ(ErrorOf(prefix + kAppend, {undefined}), "DoAdd :2: undefined value");
    EXPECT_NE(ErrorOf(kAppend).find("not set before reading it."), std::string::npos);
}

// ---- elements of a local array ---------------------------------------------------------------

const char* const kElementRead = "push.v argument.arg0\npop.v.v local.a\npush.v argument.arg1\nconv.v.i\n"
                                 "push.v local.a[]\nret.v";
const char* const kElementWrite = "push.v argument.arg0\npop.v.v local.a\npush.v argument.arg2\n"
                                  "push.v argument.arg1\nconv.v.i\npop.v.v local.a[]";

TEST_P(LocalAccessTest, ElementReadsGiveWhatTheFullReadGives)
{
    RValue text = LocalTestText("element");
    RValue flagged = Real(2);
    flagged.flags = 6;
    RValue list = LocalTestArray({Real(1), flagged, text});
    CCode* code = h.Code(kElementRead);
    EXPECT_EQ(Run(code, {list, Real(0)}).real, 1.0);
    const RValue second = Run(code, {list, Real(1)});
    EXPECT_EQ(second.real, 2.0);
    EXPECT_EQ(second.flags, 6u);
    EXPECT_EQ(Run(code, {list, Real(2)}).str, text.str);
    EXPECT_EQ(text.str->refCount, 3);  // ours, the element's, the result's
    // An array without a stamp (placed in the Locals object, not stored
    // there by the code) gets the running code's at its first element read.
    RValue fresh = LocalTestArray({Real(3)});
    QvObjectBase* l = Locals();
    CopyValue(l->GetOrAddSlot(h.locals.at("a")), &fresh);
    ASSERT_EQ(fresh.arr->owner, 0);
    CurrentArrayReference = fresh.arr;
    EXPECT_EQ(Run("push.i 0\npush.v local.a[]\nret.v", {}, l).real, 3.0);
    EXPECT_EQ(fresh.arr->owner, static_cast<int64_t>(reinterpret_cast<intptr_t>(self_)));
    EXPECT_EQ(CurrentArrayReference, nullptr);
    ReleaseValue(&fresh);

    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {list, Real(3)}); }, "<no error>")
                  .rfind("Push :: Execution Error - Variable Index [3] out of range [3]", 0),
              0u);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {list, Real(-1)}); }, "<no error>")
                  .rfind("Push :: Execution Error - Variable Index [-1] out of range [3]", 0),
              0u);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {Real(5), Real(0)}); }, "<no error>"),
              "trying to index a variable which is not an array");
    // A "Property" element runs its getter.
    RValue property{};
    property.obj = NewPropertyObject(self_, ElementGetter, nullptr);
    property.kind = VALUE_OBJECT;
    RValue withProperty = LocalTestArray({property});
    EXPECT_EQ(Run(code, {withProperty, Real(0)}).real, 44.0);
    ReleaseValue(&withProperty);
    ReleaseValue(&list);
    ReleaseValue(&text);
}

TEST_P(LocalAccessTest, ElementWritesStoreWhatTheFullWriteStores)
{
    CCode* code = h.Code(kElementWrite);
    // In range, over a number and over a string (released).
    RValue text = LocalTestText("replaced");
    RValue list = LocalTestArray({Real(1), text}, 4);
    Run(code, {list, Real(0), Real(9)});
    Run(code, {list, Real(1), Real(8)});
    EXPECT_EQ(list.arr->items[0].real, 9.0);
    EXPECT_EQ(list.arr->items[1].real, 8.0);
    EXPECT_EQ(text.str->refCount, 1);
    // At the end, within the block and past it: the array grows.
    Run(code, {list, Real(2), Real(7)});
    Run(code, {list, Real(3), Real(6)});
    Run(code, {list, Real(4), Real(5)});
    ASSERT_EQ(list.arr->length, 5);
    EXPECT_EQ(list.arr->items[4].real, 5.0);
    // Beyond the end: the items between are the real 0.
    Run(code, {list, Real(7), Real(4)});
    ASSERT_EQ(list.arr->length, 8);
    EXPECT_EQ(list.arr->items[5].Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(list.arr->items[5].real, 0.0);
    EXPECT_EQ(list.arr->items[7].real, 4.0);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {list, Real(-1), Real(1)}); }, "<no error>")
                  .rfind("Pop :: Execution Error - Variable Index [-1] out of range [8]", 0),
              0u);
    list.arr->arrayFlags |= kArrayImmutableFlag;
    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {list, Real(0), Real(1)}); }, "<no error>"),
              "Unable to write to immutable array");
    ReleaseValue(&list);
    ReleaseValue(&text);
}

// Copy-on-write: an array another owner stamped and someone else still holds
// is copied before the write; the running code's own array, or one the local
// holds alone, is written in place.
TEST_P(LocalAccessTest, ElementWritesCopyAnArrayTheyDoNotOwn)
{
    const int64_t me = static_cast<int64_t>(reinterpret_cast<intptr_t>(self_));
    QvObjectBase* l = Locals();
    CCode* code = h.Code(kElementWrite);
    // (An array without a stamp gets the running code's when the local
    // takes it.)
    for (const auto& [owner, copied] : {std::pair{me + 16, true}, std::pair{me, false}, std::pair{int64_t{0}, false}}) {
        RValue list = LocalTestArray({Real(1), Real(2)}, 4);
        list.arr->owner = owner;
        Run(code, {list, Real(0), Real(5)}, l);
        const RValue* a = Local(l, "a");
        EXPECT_EQ(a->arr != list.arr, copied) << owner;
        EXPECT_EQ(list.arr->items[0].real, copied ? 1.0 : 5.0) << owner;
        EXPECT_EQ(a->arr->items[0].real, 5.0) << owner;
        EXPECT_EQ(a->arr->owner, me) << owner;
        ReleaseValue(&list);
    }
    // Held by the local alone: written in place whatever its stamp.
    RValue list = LocalTestArray({Real(1)}, 2);
    list.arr->owner = me + 16;
    Run("push.v argument.arg0\npop.v.v local.a", {list}, l);
    RefDynamicArrayOfRValue* alone = list.arr;
    ReleaseValue(&list);
    Run("push.i 7\nconv.i.v\npush.i 0\npop.v.v local.a[]", {}, l);
    EXPECT_EQ(Local(l, "a")->arr, alone);
    EXPECT_EQ(alone->items[0].real, 7.0);
}

// ---- a[i] with i a local, i < argumentN, x = a op b ------------------------------------------

const char* const kElementAtLocalRead = "push.v argument.arg0\npop.v.v local.a\npush.v argument.arg1\n"
                                        "pop.v.v local.i\npush.l.v local.i\nconv.v.i\npush.v local.a[]\nret.v";
const char* const kElementAtLocalWrite = "push.v argument.arg0\npop.v.v local.a\npush.v argument.arg2\n"
                                         "push.v argument.arg1\npop.v.v local.i\npush.l.v local.i\nconv.v.i\n"
                                         "pop.v.v local.a[]";

TEST_P(LocalAccessTest, AnElementAtALocalIndexIsWhatTheThreeGive)
{
    RValue text = LocalTestText("element");
    RValue list = LocalTestArray({Real(1), Real(2), text});
    RValue boolean = Real(1);
    boolean.kind = VALUE_BOOL;
    RValue int32{};
    int32.i32 = 2;
    int32.kind = VALUE_INT32;
    RValue digit = LocalTestText("1");
    CCode* code = h.Code(kElementAtLocalRead);
    // A real or bool index at once; an int32 or a string one through conv.v.i.
    EXPECT_EQ(Run(code, {list, Real(0.9)}).real, 1.0);
    EXPECT_EQ(Run(code, {list, boolean}).real, 2.0);
    EXPECT_EQ(Run(code, {list, digit}).real, 2.0);
    EXPECT_EQ(Run(code, {list, int32}).str, text.str);
    EXPECT_EQ(text.str->refCount, 3);  // ours, the element's, the result's
    const auto error = [&](RValue a, RValue i) { return testsupport::RaisedMessage([&] { Run(code, {a, i}); }, "<none>"); };
    EXPECT_EQ(error(list, Real(3)).rfind("Push :: Execution Error - Variable Index [3] out of range [3]", 0), 0u);
    EXPECT_EQ(Run(code, {list, Real(-0.5)}).real, 1.0);  // truncated to 0
    EXPECT_EQ(error(list, Real(-1)).rfind("Push :: Execution Error - Variable Index [-1] out of range [3]", 0), 0u);
    EXPECT_EQ(error(Real(5), Real(0)), "trying to index a variable which is not an array");
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    EXPECT_NE(error(list, undefined).find("illegal undefined/null use"), std::string::npos);
    ReleaseValue(&digit);
    ReleaseValue(&list);
    ReleaseValue(&text);
}

// The same with the value a local too: a[i] = v.
const char* const kLocalAtLocalWrite = "push.v argument.arg0\npop.v.v local.a\npush.v argument.arg2\n"
                                       "pop.v.v local.v\npush.v argument.arg1\npop.v.v local.i\npush.l.v local.v\n"
                                       "push.l.v local.i\nconv.v.i\npop.v.v local.a[]";

TEST_P(LocalAccessTest, AnElementWriteAtALocalIndexStoresWhatTheFullWriteStores)
{
    for (const char* source : {kElementAtLocalWrite, kLocalAtLocalWrite}) {
        SCOPED_TRACE(source);
        ElementWriteAtALocalIndex(h.Code(source));
    }
}

void LocalAccessTest::ElementWriteAtALocalIndex(CCode* code)
{
    RValue text = LocalTestText("replaced");
    RValue list = LocalTestArray({Real(1), text}, 3);
    Run(code, {list, Real(0), Real(9)});    // over a number
    Run(code, {list, Real(1.5), Real(8)});  // over a string, which goes
    EXPECT_EQ(text.str->refCount, 1);
    RValue int32{};
    int32.i32 = 2;
    int32.kind = VALUE_INT32;
    Run(code, {list, int32, Real(7)});  // at the end, within the block, by an int32
    Run(code, {list, Real(3), Real(6)});  // past the block: grown
    Run(code, {list, Real(5), Real(5)});  // beyond the end: zeros between
    RValue value = LocalTestText("stored");
    Run(code, {list, Real(0), value});  // a string value, its count taken
    ASSERT_EQ(list.arr->length, 6);
    EXPECT_EQ(list.arr->items[0].str, value.str);
    EXPECT_EQ(value.str->refCount, 2);
    const double want[] = {0, 8, 7, 6, 0, 5};
    for (int32_t k = 1; k < 6; ++k) {
        EXPECT_EQ(list.arr->items[k].Kind(), uint32_t(VALUE_REAL)) << k;
        EXPECT_EQ(list.arr->items[k].real, want[k]) << k;
    }
    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {list, Real(-1), Real(1)}); }, "<none>")
                  .rfind("Pop :: Execution Error - Variable Index [-1] out of range [6]", 0),
              0u);
    list.arr->arrayFlags |= kArrayImmutableFlag;
    EXPECT_EQ(testsupport::RaisedMessage([&] { Run(code, {list, Real(0), Real(1)}); }, "<none>"),
              "Unable to write to immutable array");
    list.arr->arrayFlags &= ~kArrayImmutableFlag;
    // Another owner's array that someone else holds is copied first.
    list.arr->owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(self_)) + 16;
    Run(code, {list, Real(1), Real(42)});
    EXPECT_EQ(list.arr->items[1].real, 8.0);
    ReleaseValue(&list);
    ReleaseValue(&value);
    ReleaseValue(&text);
}

TEST_P(LocalAccessTest, ALocalComparedWithAnArgumentBranchesAsTheFourDo)
{
    // 1 when local i (arg0) < argument1, else 0.
    const std::string argument1 = "builtin.#" + std::to_string(VMArgumentRowBase + 1);
    CCode* code = h.Code("push.v argument.arg0\npop.v.v local.i\npush.l.v local.i\npush.v " + argument1 +
                         "\nset.v.v lt\nbf no\npush.i 1\nconv.i.v\nret.v\nno:\npush.i 0\nconv.i.v\nret.v");
    RValue int32{};
    int32.i32 = 5;
    int32.kind = VALUE_INT32;
    RValue boolean = Real(1);
    boolean.kind = VALUE_BOOL;
    RValue nan = Real(0);
    nan.i64 = 0x7FF8000000000000ll;
    RValue one = LocalTestText("1"), two = LocalTestText("2");
    const struct {
        RValue left, right;
        double expected;
    } cases[] = {{Real(1), Real(2), 1}, {Real(2), Real(1), 0}, {Real(2), Real(2), 0}, {Real(2), Real(2 + 1e-6), 0},
                 {int32, Real(6), 1},   {Real(4), int32, 1},   {boolean, Real(2), 1}, {nan, Real(1), 0},
                 {Real(1), nan, 0},     {one, two, 1}};
    for (const auto& k : cases) EXPECT_EQ(Run(code, {k.left, k.right}).real, k.expected);
    // No argument1 in the call: the full read's own result.
    EXPECT_EQ(Run(code, {Real(1)}).real, 0.0);
    ReleaseValue(&one);
    ReleaseValue(&two);
}

TEST_P(LocalAccessTest, ASumStoredIntoALocalIsWhatThePopStores)
{
    // x holds arg2, then x = arg0 OP arg1.
    const auto run = [&](const char* op, RValue l, RValue r, RValue before, QvObjectBase* locals = nullptr) {
        return Run(std::string("push.v argument.arg2\npop.v.v local.x\npush.v argument.arg0\npush.v argument.arg1\n") +
                       op + ".v.v\npop.v.v local.x\npush.l.v local.x\nret.v",
                   {l, r, before}, locals);
    };
    RValue flagged = Real(6);
    flagged.flags = 6;
    for (const auto& [op, expected] : {std::pair{"add", 8.0}, std::pair{"sub", 4.0}, std::pair{"mul", 12.0}}) {
        const RValue r = run(op, flagged, Real(2), Real(0));
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << op;
        EXPECT_EQ(r.real, expected) << op;
        EXPECT_EQ(r.flags, 0u) << op;
    }
    // Over a string, which goes.
    RValue text = LocalTestText("held");
    QvObjectBase* l = Locals();
    EXPECT_EQ(run("add", Real(1), Real(2), text, l).real, 3.0);
    EXPECT_EQ(Local(l, "x")->real, 3.0);
    EXPECT_EQ(text.str->refCount, 1);
    // Other pairs take the two steps.
    RValue int32{};
    int32.i32 = 5;
    int32.kind = VALUE_INT32;
    RValue big{};
    big.i64 = 7;
    big.kind = VALUE_INT64;
    const RValue mixed = run("add", int32, Real(0.5), Real(0));
    EXPECT_EQ(mixed.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(mixed.real, 5.5);
    const RValue wide = run("mul", big, Real(2), Real(0));
    EXPECT_EQ(wide.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(wide.real, 14.0);
    RValue a = LocalTestText("a"), b = LocalTestText("b");
    const RValue joined = run("add", a, b, Real(0));
    ASSERT_EQ(joined.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(joined.str->text, "ab");
    EXPECT_EQ(testsupport::RaisedMessage([&] { run("sub", Real(1), a, Real(0)); }, "<none>"),
              "unable to convert string \"a\" to float");
    ReleaseValue(&a);
    ReleaseValue(&b);
    ReleaseValue(&text);
}

// y = x op a[i] with every local a local: what the handlers alone give (the
// decoding loop) for every kind of x, element, index and y.
TEST_P(LocalAccessTest, ALocalAndAnElementInArithmeticGiveWhatTheHandlersGive)
{
    const std::string prefix = "push.v argument.arg3\npop.v.v local.y\npush.v argument.arg0\npop.v.v local.x\n"
                               "push.v argument.arg1\npop.v.v local.a\npush.v argument.arg2\npop.v.v local.i\n"
                               "push.l.v local.x\npush.l.v local.i\nconv.v.i\npush.v local.a[]\n";
    RValue flagged = Real(4);
    flagged.flags = 6;
    RValue int32{};
    int32.i32 = 1;
    int32.kind = VALUE_INT32;
    RValue text = LocalTestText("s"), held = LocalTestText("held");
    RValue list = LocalTestArray({Real(2.5), int32, text, flagged});
    const auto outcome = [&](VMLoopKind loop, CCode* code, std::vector<RValue> args) {
        VMLoop = loop;
        std::string seen;
        const std::string error = testsupport::RaisedMessage([&] {
            const RValue r = Run(code, args);
            seen = std::to_string(r.kind) + "/" + std::to_string(r.flags) + "/" +
                   (r.Kind() == VALUE_STRING ? std::string(r.str->text) : std::to_string(r.i64));
        });
        VMLoop = GetParam();
        return seen + error;
    };
    const struct {
        RValue x, i, y;
    } cases[] = {{Real(1), Real(0), Real(0)}, {Real(1), Real(1), Real(0)},  {Real(1), Real(2), Real(0)},
                 {Real(1), Real(3), Real(0)}, {int32, Real(0), Real(0)},    {text, Real(2), Real(0)},
                 {Real(1), Real(9), Real(0)}, {Real(1), Real(-1), Real(0)}, {Real(1), int32, Real(0)},
                 {Real(1), Real(0), held},    {Real(1), Real(0), int32}};
    for (const char* op : {"add", "sub", "mul"}) {
        CCode* code = h.Code(prefix + op + ".v.v\npop.v.v local.y\npush.l.v local.y\nret.v");
        for (const auto& k : cases) {
            const std::vector<RValue> args = {k.x, list, k.i, k.y};
            EXPECT_EQ(outcome(GetParam(), code, args), outcome(VMLoopKind::Decode, code, args))
                << op << " x kind " << k.x.kind << " i " << k.i.real << " y kind " << k.y.kind;
            EXPECT_EQ(held.str->refCount, 1);
        }
        EXPECT_EQ(outcome(GetParam(), code, {Real(1), Real(5), Real(0), Real(0)}),
                  "trying to index a variable which is not an array");
    }
    EXPECT_EQ(list.arr->refCount, 1);
    ReleaseValue(&list);
    ReleaseValue(&held);
    ReleaseValue(&text);
}

INSTANTIATE_TEST_SUITE_P(Loops, LocalAccessTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
