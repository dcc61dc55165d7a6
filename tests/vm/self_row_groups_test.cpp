// The joined entries of a self built-in row's step and test (x = x + 1;
// if (x >= 1280) ...): each case runs under a pre-decoded loop and under the
// decoding loop, which never joins entries, and must give the same result,
// error text, row value and setter calls (values and where the code stood).
// A row's real store stands in for its setter's calls in the joined entries
// only: the values stored are the same, and where the store declines or the
// row's setter is no longer the one it stands for, the setter calls are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/dispatch.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"
#include "vm/opcode_handlers.h"
#include "vm/string_values.h"
#include "vm/vm_buffer.h"
#include "support/object_runtime_reset.h"
#include "support/raised_message.h"
#include "support/vm_harness.h"

using vmtest::Real;

namespace {

// What the row's accessors do in a case.
enum class SetterDoes { Store, Fail, RaiseIndexError, SwapGetter, EndRun };
// Whether the row has a real store and what it does: none, it stores, it
// leaves the value to the setter, or it is declared for a setter the row no
// longer has.
enum class RealStore { None, Stores, Declines, ForAnotherSetter };

struct Row {
    static inline SetterDoes does = SetterDoes::Store;
    static inline std::vector<std::string> sets;  // value, pc and offset of each set
    static inline std::vector<std::string> values;  // each value set or stored
    static inline int stored = 0;                   // real stores done
    static inline int declined = 0;                 // real stores left to the setter
    static inline bool storeDeclines = false;
    static inline int32_t slot = -1;
    static bool Get(CInstance* self, int32_t, RValue* out)
    {
        out->real = reinterpret_cast<TestInstance*>(self)->depth;
        out->flags = 0;
        out->kind = VALUE_REAL;
        return true;
    }
    // A getter that reads no field: the joined entries must leave it to the
    // full read.
    static bool GetTwice(CInstance* self, int32_t, RValue* out)
    {
        out->real = 2.0 * reinterpret_cast<TestInstance*>(self)->depth;
        out->flags = 0;
        out->kind = VALUE_REAL;
        return true;
    }
    static bool GetText(CInstance*, int32_t, RValue* out)
    {
        CreateStringValue(out, "left");
        return true;
    }
    static bool Set(CInstance* self, int32_t, RValue* v)
    {
        const VMExecContext* c = VMCurrentContext;
        sets.push_back(std::to_string(v->real) + " kind " + std::to_string(v->Kind()) + " flags " +
                       std::to_string(v->flags) + " pc " + std::to_string(c->pc) + " at " +
                       std::to_string(c->currentOffset));
        values.push_back(std::to_string(v->real));
        reinterpret_cast<TestInstance*>(self)->depth = static_cast<float>(v->real);
        switch (does) {
        case SetterDoes::Store: return true;
        case SetterDoes::Fail: return false;
        case SetterDoes::RaiseIndexError: ArrayIndexErrorState.flag = 1; return true;
        case SetterDoes::SwapGetter:
            BuiltinVariables[slot].getter = GetTwice;
            BuiltinVar_NoteReadyStore(BuiltinVariables[slot]);
            return true;
        case SetterDoes::EndRun: VM_EndRun(VMCurrentContext); return true;
        }
        return true;
    }
    // The same setter under another name: a row given it after its real
    // store was noted.
    static bool SetToo(CInstance* self, int32_t index, RValue* v) { return Set(self, index, v); }
    static bool Store(CInstance* self, double v)
    {
        if (storeDeclines) {
            ++declined;
            return false;
        }
        ++stored;
        values.push_back(std::to_string(v));
        reinterpret_cast<TestInstance*>(self)->depth = static_cast<float>(v);
        return true;
    }
};

struct Outcome {
    std::string error;
    uint32_t kind = 0;
    double result = 0;
    float x = 0;
    std::vector<std::string> sets;
    std::vector<std::string> values;
    int stored = 0;
    int declined = 0;
};

// Equal, a NaN to a NaN too.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void ExpectSame(const Outcome& a, const Outcome& b, const std::string& name)
{
    EXPECT_EQ(a.error, b.error) << name;
    EXPECT_EQ(a.kind, b.kind) << name;
    if (a.kind == VALUE_REAL && b.kind == VALUE_REAL) {
        EXPECT_TRUE(Same(a.result, b.result)) << name << ": " << a.result << " against " << b.result;
    }
    EXPECT_TRUE(Same(a.x, b.x)) << name << ": " << a.x << " against " << b.x;
    EXPECT_EQ(a.values, b.values) << name;
    // b ran every set through the setter; a's real stores took some of them.
    EXPECT_EQ(b.stored, 0) << name;
    EXPECT_EQ(a.sets.size() + a.stored, b.sets.size()) << name;
    if (a.stored == 0) {
        EXPECT_EQ(a.sets, b.sets) << name;
    }
}

class SelfRowGroupsTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        vmtest::StartObjectRuntime();
        Row::slot = BuiltinVar_Find("x");
        ASSERT_GE(Row::slot, 0);
        ASSERT_LT(Row::slot, BuiltinInstanceVarCount);
        saved_ = BuiltinVariables[Row::slot];
        instance_ = new TestInstance();
        const auto offset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&instance_->depth) -
                                                  reinterpret_cast<const uint8_t*>(instance_));
        BuiltinVar_DeclareFloatField(Row::Get, offset);
        BuiltinVar_DeclareRealStore(Row::Set, Row::Store);
        g_InstanceLookupServices.instanceId = TestInstance_Id;
        g_InstanceAccessServices.instanceObject = [](const CInstance*) -> CObjectDef* { return nullptr; };
    }
    void TearDown() override
    {
        BuiltinVariables[Row::slot] = saved_;
        g_InstanceLookupServices = InstanceLookupServices{};
        g_InstanceAccessServices.instanceObject = nullptr;
        Row::does = SetterDoes::Store;
        Row::storeDeclines = false;
        vmtest::EndObjectRuntime();
        vmtest::LoopTest::TearDown();
    }

    // The row as the case has it: read in place through Row::Get (or the
    // getter given), written through Row::Set, read-only (no setter) or
    // marked read-only with its setter kept; with the real store asked for.
    enum Access { kWritable, kReadOnly, kMarkedReadOnly };
    void MakeRow(BuiltinVarGetter getter, Access access, RealStore store = RealStore::None)
    {
        BuiltinVariable& row = BuiltinVariables[Row::slot];
        row.getter = Row::Get;
        row.setter = store == RealStore::None ? Row::SetToo : Row::Set;
        BuiltinVar_NoteFloatField(row);
        EXPECT_EQ(row.realStore, store == RealStore::None ? nullptr : &Row::Store);
        row.getter = getter;
        row.setter = access == kReadOnly ? nullptr : store == RealStore::ForAnotherSetter ? Row::SetToo : Row::Set;
        row.writable = access == kWritable ? 1 : 0;
        BuiltinVar_NoteReadyStore(row);
        Row::storeDeclines = store == RealStore::Declines;
    }

    Outcome RunUnder(VMLoopKind loop, CCode* code, QvObjectBase* self, float x)
    {
        VMLoop = loop;
        instance_->depth = x;
        if (self->kindTag == OBJECT_KIND_STRUCT) *self->GetOrAddSlot(Row::slot) = Real(x);
        Row::sets.clear();
        Row::values.clear();
        Row::stored = 0;
        Row::declined = 0;
        Outcome o;
        o.error = testsupport::RaisedMessage(
            [&] {
                const RValue r = h.Run(code, {}, reinterpret_cast<CInstance*>(self));
                o.kind = r.Kind();
                o.result = r.Kind() == VALUE_REAL ? r.real : 0;
                RValue drop = r;
                ReleaseValue(&drop);
            },
            "");
        o.x = instance_->depth;
        o.sets = Row::sets;
        o.values = Row::values;
        o.stored = Row::stored;
        o.declined = Row::declined;
        VMLoop = GetParam();
        return o;
    }

    TestInstance* instance_ = nullptr;
    BuiltinVariable saved_{};
};

TEST_P(SelfRowGroupsTest, JoinedEntriesGiveWhatTheInstructionsOneByOneGive)
{
    const std::string x = "self.#" + std::to_string(Row::slot);
    // x = x + 1; if (x >= 1280) x = 0; then x is returned.
    const std::string step = "push.v " + x + "\npush.i 1\nadd.i.v\npop.v.v " + x + "\npush.v " + x +
                             "\npush.i 1280\nset.i.v ge\nbf done\npush.i 0\npop.v.i " + x + "\ndone:\npush.v " + x +
                             "\nret.v\n";
    // The step and test as a step event's whole code: the branch goes to
    // the end of the code, no value returned.
    const std::string stepAlone = "push.v " + x + "\npush.i 1\nadd.i.v\npop.v.v " + x + "\npush.v " + x +
                                  "\npush.i 1280\nset.i.v ge\nbf done\npush.i 0\npop.v.i " + x + "\ndone:\n";
    // The step alone, with a compare of another kind and the other branch.
    const auto stepBy = [&](const std::string& op, int k) {
        return "push.v " + x + "\npush.i " + std::to_string(k) + "\n" + op + ".i.v\npop.v.v " + x + "\npush.v " + x +
               "\nret.v\n";
    };
    const auto test = [&](const std::string& kind, int k) {
        return "push.v " + x + "\npush.i " + std::to_string(k) + "\nset.i.v " + kind +
               "\nbt yes\npush.i 1\nconv.i.v\nret.v\nyes:\npush.i 2\nconv.i.v\nret.v\n";
    };
    // The first pass enters the step after its push (a value of its own on
    // the stack), the later ones from the top; then the test's constant is
    // entered the same way.
    const std::string intoTheMiddle = "push.d 40\nconv.d.v\nb mid\ntop:\npush.v " + x +
                                      "\nmid:\npush.i 1\nadd.i.v\npop.v.v " + x + "\npush.v " + x +
                                      "\npush.i 45\nset.i.v lt\nbt top\npush.d 50.5\nconv.d.v\nb cmp\n"
                                      "again:\npush.v " + x + "\ncmp:\npush.i 50\nset.i.v lt\nbt again\npush.v " + x +
                                      "\nret.v\n";
    QvObjectBase* structSelf = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);

    const struct {
        const char* name;
        std::string source;
        uint8_t joined;  // the first entry's case, kFastGeneric: not checked
        float x;
        BuiltinVarGetter getter;  // null: Row::Get
        Access access;
        SetterDoes does;
        bool structSelf;
    } cases[] = {
        {"step, no wrap", step, kFastSelfRowStepJump, 5, nullptr, kWritable, SetterDoes::Store, false},
        {"step, wrap", step, kFastSelfRowStepJump, 1279, nullptr, kWritable, SetterDoes::Store, false},
        {"step at the edge", step, kFastSelfRowStepJump, 1278.5f, nullptr, kWritable, SetterDoes::Store, false},
        {"step of a NaN", step, kFastSelfRowStepJump, __builtin_nanf(""), nullptr, kWritable, SetterDoes::Store, false},
        {"the whole code, no wrap", stepAlone, kFastSelfRowStepJump, 5, nullptr, kWritable, SetterDoes::Store, false},
        {"the whole code, wrap", stepAlone, kFastSelfRowStepJump, 1279, nullptr, kWritable, SetterDoes::Store, false},
        {"the whole code, a failing setter", stepAlone, kFastSelfRowStepJump, 5, nullptr, kWritable, SetterDoes::Fail,
         false},
        {"the whole code, a setter ending the run", stepAlone, kFastSelfRowStepJump, 1279, nullptr, kWritable,
         SetterDoes::EndRun, false},
        {"the whole code, a getter that reads no field", stepAlone, kFastSelfRowStepJump, 1279, Row::GetTwice,
         kWritable, SetterDoes::Store, false},
        {"sub", stepBy("sub", 3), kFastSelfRowArith, 5, nullptr, kWritable, SetterDoes::Store, false},
        {"mul", stepBy("mul", -2), kFastSelfRowArith, 5.5f, nullptr, kWritable, SetterDoes::Store, false},
        {"lt true", test("lt", 10), kFastSelfRowCompareJump, 5, nullptr, kWritable, SetterDoes::Store, false},
        {"lt false", test("lt", 10), kFastSelfRowCompareJump, 10, nullptr, kWritable, SetterDoes::Store, false},
        {"le", test("le", 10), kFastSelfRowCompareJump, 10, nullptr, kWritable, SetterDoes::Store, false},
        {"eq", test("eq", 10), kFastSelfRowCompareJump, 10, nullptr, kWritable, SetterDoes::Store, false},
        {"ne", test("ne", 10), kFastSelfRowCompareJump, 10, nullptr, kWritable, SetterDoes::Store, false},
        {"gt", test("gt", -3), kFastSelfRowCompareJump, -2.5f, nullptr, kWritable, SetterDoes::Store, false},
        {"ge false", test("ge", 3), kFastSelfRowCompareJump, 2.5f, nullptr, kWritable, SetterDoes::Store, false},
        {"branches into the middle", intoTheMiddle, kFastGeneric, 0, nullptr, kWritable, SetterDoes::Store, false},
        {"a getter that reads no field", step, kFastSelfRowStepJump, 5, Row::GetTwice, kWritable, SetterDoes::Store,
         false},
        {"a getter giving a string", step, kFastSelfRowStepJump, 5, Row::GetText, kWritable, SetterDoes::Store, false},
        {"a read-only row", step, kFastSelfRowStepJump, 5, nullptr, kReadOnly, SetterDoes::Store, false},
        {"a row marked read-only", step, kFastSelfRowStepJump, 5, nullptr, kMarkedReadOnly, SetterDoes::Store,
         false},
        {"a failing setter", step, kFastSelfRowStepJump, 5, nullptr, kWritable, SetterDoes::Fail, false},
        {"a setter raising an index error", step, kFastSelfRowStepJump, 5, nullptr, kWritable,
         SetterDoes::RaiseIndexError, false},
        {"a setter changing the getter", step, kFastSelfRowStepJump, 700, nullptr, kWritable, SetterDoes::SwapGetter,
         false},
        {"a setter ending the run", step, kFastSelfRowStepJump, 5, nullptr, kWritable, SetterDoes::EndRun, false},
        {"a struct's member of the slot", step, kFastSelfRowStepJump, 5, nullptr, kWritable, SetterDoes::Store, true},
    };
    // The joined run's outcome, checked against the decoding loop's.
    const auto runBoth = [&](const auto& k, RealStore store) {
        CCode* code = h.Code(k.source);
        if (k.joined != kFastGeneric) {
            code->codeBuffer->PrepareDispatch();
            EXPECT_EQ(static_cast<const DispatchEntry*>(code->codeBuffer->handlerTable)[0].fast, k.joined) << k.name;
        }
        QvObjectBase* self = k.structSelf ? structSelf : instance_;
        Row::does = k.does;
        MakeRow(k.getter ? k.getter : Row::Get, k.access, store);
        const Outcome decoded = RunUnder(VMLoopKind::Decode, code, self, k.x);
        MakeRow(k.getter ? k.getter : Row::Get, k.access, store);
        const Outcome joined = RunUnder(GetParam(), code, self, k.x);
        ExpectSame(joined, decoded, k.name);
        if (k.does == SetterDoes::Store && k.access == kWritable && !k.structSelf && k.getter == nullptr) {
            EXPECT_EQ(joined.error, "") << k.name;
        }
        return joined;
    };
    for (const auto& k : cases) {
        const Outcome joined = runBoth(k, RealStore::None);
        EXPECT_EQ(joined.stored + joined.declined, 0) << k.name;
    }
    // Each case again with a real store that stores, declines, or was noted
    // for another setter: a step through a writable row of an instance read
    // in place is the store's, everything else is as before. A store stands
    // only for a setter that does what it does.
    for (const RealStore store : {RealStore::Stores, RealStore::Declines, RealStore::ForAnotherSetter}) {
        for (const auto& k : cases) {
            if (store == RealStore::Stores && k.does != SetterDoes::Store) continue;
            const std::string name =
                std::string(k.name) + (store == RealStore::Stores     ? " (real store)"
                                       : store == RealStore::Declines ? " (real store declining)"
                                                                      : " (real store of another setter)");
            auto named = k;
            named.name = name.c_str();
            const Outcome joined = runBoth(named, store);
            const bool joinedStep = (k.joined == kFastSelfRowStepJump || k.joined == kFastSelfRowArith) &&
                                    k.access == kWritable && !k.structSelf &&
                                    k.getter == nullptr;
            if (k.joined == kFastGeneric) continue;  // joined entries not checked
            EXPECT_EQ(joined.stored > 0, joinedStep && store == RealStore::Stores) << name;
            EXPECT_EQ(joined.declined > 0, joinedStep && store == RealStore::Declines) << name;
            // Each case steps once: a store that declined is not asked again.
            EXPECT_LE(joined.declined, 1) << name;
        }
    }
    // The cases above see what they claim to: the step wraps, a failing set
    // is the pop's error.
    MakeRow(Row::Get, kWritable);
    Row::does = SetterDoes::Store;
    CCode* code = h.Code(step);
    EXPECT_EQ(RunUnder(GetParam(), code, instance_, 1279).result, 0.0);
    EXPECT_EQ(RunUnder(GetParam(), code, instance_, 5).result, 6.0);
    Row::does = SetterDoes::Fail;
    EXPECT_EQ(RunUnder(GetParam(), code, instance_, 5).error,
              "Pop :: Execution Error - Variable set failed x - read only variable?");
}

// Every form of the joined step (its arithmetic, compare kind and branch),
// the step as the whole code or followed by more, against the decoding
// loop: the compare sees the value's float as the store left it (a sum a
// float rounds), NaN and the epsilon's edges, a store that stores, one that
// declines and none.
TEST_P(SelfRowGroupsTest, EachFormOfTheJoinedStepGivesWhatTheInstructionsGive)
{
    const std::string x = "self.#" + std::to_string(Row::slot);
    const char* const ops[] = {"add", "sub", "mul"};
    const char* const kinds[] = {"lt", "le", "eq", "ne", "ge", "gt"};
    const float nan = __builtin_nanf("");
    const struct {
        int op;
        int k;      // the step's constant
        int n;      // the compare's
        float x;
    } steps[] = {
        {0, 1, 10, 5},
        {0, 1, 10, 9},            // lands on n
        {0, 1, 10, 8.999995f},    // within the epsilon below n
        {0, 1, 10, 9.00002f},     // just past it
        {0, 1, 16777217, 16777216},  // the sum the float rounds back to 16777216
        {0, 1, 10, nan},
        {1, 3, -2, 1},
        {1, -1, 16777217, 16777216},
        {2, -2, -11, 5.5f},
        {2, 3, 25165827, 8388609},   // 25165827 rounds to 25165828
        {2, 0, 0, -4},               // -0 against 0
    };
    const auto source = [&](int op, int k, int n, int kind, bool branchTrue, bool wholeCode) {
        std::string code = "push.v " + x + "\npush.i " + std::to_string(k) + "\n" + ops[op] + ".i.v\npop.v.v " + x +
                           "\npush.v " + x + "\npush.i " + std::to_string(n) + "\nset.i.v " + kinds[kind] + "\n" +
                           (branchTrue ? "bt" : "bf") + " yes\n";
        if (wholeCode) return code + "push.i 7\npop.v.i " + x + "\nyes:\n";
        return code + "push.i 1\nconv.i.v\nret.v\nyes:\npush.i 2\nconv.i.v\nret.v\n";
    };
    int joinedStores = 0;
    for (const auto& step : steps) {
        for (int kind = 0; kind < 6; ++kind) {
            for (const bool branchTrue : {false, true}) {
                for (const bool wholeCode : {false, true}) {
                    CCode* code = h.Code(source(step.op, step.k, step.n, kind, branchTrue, wholeCode));
                    code->codeBuffer->PrepareDispatch();
                    const DispatchEntry& first = static_cast<const DispatchEntry*>(code->codeBuffer->handlerTable)[0];
                    const std::string name = std::string(ops[step.op]) + " " + std::to_string(step.k) + " from " +
                                             std::to_string(step.x) + ", " + kinds[kind] + " " +
                                             std::to_string(step.n) + (branchTrue ? ", bt" : ", bf") +
                                             (wholeCode ? ", the whole code" : "");
                    EXPECT_EQ(first.fast, kFastSelfRowStepJump) << name;
                    EXPECT_EQ(first.stepForm, SelfRowStepForm(step.op, kind + 1, branchTrue)) << name;
                    for (const RealStore store : {RealStore::None, RealStore::Stores, RealStore::Declines}) {
                        const std::string named =
                            name + (store == RealStore::Stores ? " (real store)" : store == RealStore::Declines ? " (real store declining)" : "");
                        MakeRow(Row::Get, kWritable, store);
                        const Outcome decoded = RunUnder(VMLoopKind::Decode, code, instance_, step.x);
                        MakeRow(Row::Get, kWritable, store);
                        const Outcome joined = RunUnder(GetParam(), code, instance_, step.x);
                        ExpectSame(joined, decoded, named);
                        EXPECT_EQ(joined.error, "") << named;
                        EXPECT_EQ(joined.stored, store == RealStore::Stores ? 1 : 0) << named;
                        EXPECT_EQ(joined.declined, store == RealStore::Declines ? 1 : 0) << named;
                        joinedStores += joined.stored;
                    }
                }
            }
        }
    }
    EXPECT_EQ(joinedStores, 11 * 6 * 2 * 2);
    // The form follows from the entries: the decoder gives each its own.
    for (int form = 0; form < kSelfRowStepForms; ++form) {
        EXPECT_EQ(SelfRowStepForm(SelfRowStepOp(form), static_cast<int32_t>(SelfRowStepKind(form)),
                                  SelfRowStepBranchTrue(form)),
                  form);
    }
}

// New accessors given to the row the way a game gives them (the table's
// registration) keep its ready store current: the joined step stores in
// place only while the row is read in place, writable, and set by the
// setter its store stands for; otherwise the setter runs, as in the
// decoding loop.
TEST_P(SelfRowGroupsTest, AccessorsRegisteredAgainKeepTheReadyStoreCurrent)
{
    const std::string x = "self.#" + std::to_string(Row::slot);
    CCode* code = h.Code("push.v " + x + "\npush.i 1\nadd.i.v\npop.v.v " + x + "\npush.v " + x +
                         "\npush.i 1280\nset.i.v ge\nbf done\npush.i 0\npop.v.i " + x + "\ndone:\n");
    const std::string name = BuiltinVariables[Row::slot].name;
    const struct {
        const char* what;
        BuiltinVarGetter getter;
        BuiltinVarSetter setter;
        bool ready;
    } cases[] = {
        {"the declared accessors", Row::Get, Row::Set, true},
        {"a setter the store does not stand for", Row::Get, Row::SetToo, false},
        {"a getter that reads no field", Row::GetTwice, Row::Set, false},
        {"no setter", Row::Get, nullptr, false},
        {"the declared accessors again", Row::Get, Row::Set, true},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(BuiltinVar_Register(name.c_str(), k.getter, k.setter)) << k.what;
        const BuiltinVariable& row = BuiltinVariables[Row::slot];
        EXPECT_EQ(row.readyStore, k.ready ? &Row::Store : nullptr) << k.what;
        for (const float from : {5.0f, 1279.0f}) {
            const BuiltinVariable registered = row;
            const Outcome decoded = RunUnder(VMLoopKind::Decode, code, instance_, from);
            BuiltinVariables[Row::slot] = registered;
            const Outcome joined = RunUnder(GetParam(), code, instance_, from);
            BuiltinVariables[Row::slot] = registered;
            ExpectSame(joined, decoded, k.what);
            EXPECT_EQ(joined.stored, k.ready ? 1 : 0) << k.what;
        }
    }
    ASSERT_TRUE(BuiltinVar_Register(name.c_str(), saved_.getter, saved_.setter));
}

INSTANTIATE_TEST_SUITE_P(Loops, SelfRowGroupsTest, ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch),
                         vmtest::LoopName);

}  // namespace
