// A script called again and again: the first call takes the general entry,
// later ones may enter without its tests once the callee's entry is known to
// be ready. Every call must see and leave what the first one did, whatever
// the callee asks of its entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_base.h"
#include "objmodel/property_access.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "support/vm_harness.h"

namespace {

using vmtest::Real;

class ScriptEntryTest : public vmtest::LoopTest {};

// What the note built-in was given, one entry a call.
std::vector<uint32_t> g_noteKinds;
std::vector<double> g_noteReals;
std::vector<QvObjectBase*> g_seenPrototypes;

void NoteBuiltin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    g_noteKinds.push_back(argc > 0 ? args[0].Kind() : VALUE_UNSET);
    g_noteReals.push_back(argc > 0 && args[0].Kind() == VALUE_REAL ? args[0].real : 0.0);
    result = Real(0);
}

void PrototypeBuiltin(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_seenPrototypes.push_back(self ? reinterpret_cast<QvObjectBase*>(self)->prototype : nullptr);
    result = Real(0);
}

// Three calls of `callee`, with 1, 2 and 3 as its only argument, each result
// handed to note, over a 99 that the code returns (where the calls left it).
std::string ThreeNotedCalls(const std::string& callee)
{
    std::string s = "push.i 99\nconv.i.v\n";
    for (int i = 1; i <= 3; ++i) {
        s += "push.i " + std::to_string(i) + "\nconv.i.v\ncall.i " + callee + ", 1\n";
        s += "call.i note, 1\npopz.v\n";
    }
    return s + "ret.v\n";
}

TEST_P(ScriptEntryTest, RepeatedCallsGetWhatTheFirstGot)
{
    struct Case {
        const char* what;
        const char* callee;
        int32_t argumentCount;
        uint32_t flags;
        std::vector<uint32_t> kinds;
        std::vector<double> reals;
    };
    const std::vector<Case> cases = {
        {"plain", "push.v argument.arg0\npush.v argument.arg0\nadd.v.v\nret.v\n", 1, 0,
         {VALUE_REAL, VALUE_REAL, VALUE_REAL}, {2, 4, 6}},
        // Declared arguments beyond the given one are undefined at every call.
        {"padded", "push.v argument.arg2\nret.v\n", 3, 0, {VALUE_UNDEFINED, VALUE_UNDEFINED, VALUE_UNDEFINED},
         {0, 0, 0}},
        // Each call's Locals start empty: the local is written before it is read.
        {"locals", "push.v argument.arg0\npop.v.v local.x\npush.l.v local.x\npush.i 10\nadd.i.v\nret.v\n", 1,
         0, {VALUE_REAL, VALUE_REAL, VALUE_REAL}, {11, 12, 13}},
        {"no locals", "push.v argument.arg0\npush.i 1\nsub.i.v\nret.v\n", 1, kCodeFlagNoLocals,
         {VALUE_REAL, VALUE_REAL, VALUE_REAL}, {0, 1, 2}},
        // A script that ends without ret gives the real 0.
        {"no ret", "push.v argument.arg0\npopz.v\n", 1, 0, {VALUE_REAL, VALUE_REAL, VALUE_REAL}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vmtest::Harness local;
        RegisterBuiltinFunction("note", NoteBuiltin, 1, 0);
        local.Script(0, "callee", c.callee, c.argumentCount, c.flags);
        CCode* main = local.Code(ThreeNotedCalls("callee"));
        g_noteKinds.clear();
        g_noteReals.clear();
        try {
            EXPECT_EQ(local.Run(main).real, 99.0);
        } catch (const QvZSLException& e) {
            ADD_FAILURE() << vmtest::ErrorText(e);
        }
        EXPECT_EQ(g_noteKinds, c.kinds);
        EXPECT_EQ(g_noteReals, c.reals);
    }
}

TEST_P(ScriptEntryTest, AnInt32ItemBelowTheArgumentsComesBackUnchanged)
{
    // The int32 leaves the stack 4 bytes off an 8-byte boundary at each call.
    h.Script(0, "twice", "push.v argument.arg0\npush.v argument.arg0\nadd.v.v\nret.v\n", 1);
    CCode* main = h.Code(R"(
        push.i 7
        push.i 1
        conv.i.v
        call.i twice, 1
        push.i 2
        conv.i.v
        call.i twice, 1
        add.v.v
        push.i 3
        conv.i.v
        call.i twice, 1
        add.v.v
        pop.v.v local.r
        conv.i.v
        push.l.v local.r
        add.v.v
        ret.v
    )");
    try {
        EXPECT_EQ(h.Run(main).real, 19.0);  // 7 + (1 + 2 + 3) * 2
    } catch (const QvZSLException& e) {
        ADD_FAILURE() << vmtest::ErrorText(e);
    }
}

TEST_P(ScriptEntryTest, ACalleeWithStaticsPutsSelfsPrototypeBackAtEveryReturn)
{
    RegisterBuiltinFunction("prototype", PrototypeBuiltin, 0, 0);
    CScript* withStatics =
        h.Script(0, "maker", "call.i prototype, 0\npopz.v\npush.i 0\nconv.i.v\nret.v\n", 0, kCodeFlagHasStatics);
    CCode* main = h.Code(R"(
        call.i maker, 0
        popz.v
        call.i prototype, 0
        popz.v
        call.i maker, 0
        popz.v
        call.i prototype, 0
        popz.v
        call.i maker, 0
        popz.v
        exit.i
    )");
    QvObjectBase* self = NewPlainObject();
    QvObjectBase* original = NewPlainObject();
    self->prototype = original;
    g_seenPrototypes.clear();
    h.Run(main, {}, reinterpret_cast<CInstance*>(self));
    QvObjectBase* statics = withStatics->code->GetStatics();
    const std::vector<QvObjectBase*> seen = {statics, original, statics, original, statics};
    EXPECT_EQ(g_seenPrototypes, seen);
    EXPECT_EQ(self->prototype, original);
}

TEST_P(ScriptEntryTest, AnEntryMovedAfterEarlierCallsIsWhereTheNextCallStarts)
{
    CScript* s = h.Script(0, "two", "push.i 1\nconv.i.v\nret.v\nsecond:\npush.i 2\nconv.i.v\nret.v\n");
    CCode* main = h.Code("call.i two, 0\ncall.i two, 0\nadd.v.v\nret.v\n");
    EXPECT_EQ(h.Run(main).real, 2.0);
    s->code->entryOffset = 12;  // second:
    EXPECT_EQ(h.Run(main).real, 4.0);
    // An entry that is no instruction start is refused at the next call.
    s->code->entryOffset = 2;
    try {
        h.Run(main);
        ADD_FAILURE() << "the bad entry was entered";
    } catch (const QvZSLException& e) {
        EXPECT_EQ(vmtest::ErrorText(e), "Invalid bytecode: entry offset 0x00000002 of two is not an instruction start");
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, ScriptEntryTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
