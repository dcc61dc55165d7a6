// Collections every frame while the collector thread frees what each sweep
// hands over. The ThreadSanitizer build runs this file alone, over the core
// and the platform layer only: it uses nothing above them.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_test_support.h"
#include "core/memory_manager.h"
#include "core/platform_hooks.h"
#include "core/script_services.h"
#include "core/string_record.h"
#include "core/timing.h"

namespace {

// A string value with its own record, made the way the string makers make one.
RValue SharedText(const char* text)
{
    auto* record = static_cast<StringRecord*>(KV_ALLOC(sizeof(StringRecord), true));
    record->length = static_cast<int32_t>(std::strlen(text));
    record->text = static_cast<char*>(KV_ALLOC(size_t(record->length) + 1, false));
    std::memcpy(record->text, text, size_t(record->length) + 1);
    record->refCount = 1;
    RValue v{};
    v.kind = VALUE_STRING;
    v.str = record;
    return v;
}

// Member names for a program that has only the core: the script engine
// installs the real table in every other program, and it is kept there.
std::vector<std::string> s_memberNames;
int32_t LookupMember(const char* name)
{
    for (size_t i = 0; i < s_memberNames.size(); ++i)
        if (s_memberNames[i] == name) return static_cast<int32_t>(i);
    return -1;
}
int32_t AddMember(QvObjectBase*, const char* name)
{
    const int32_t id = LookupMember(name);
    if (id >= 0) return id;
    s_memberNames.emplace_back(name);
    return static_cast<int32_t>(s_memberNames.size() - 1);
}
const char* MemberName(int32_t id)
{
    return id >= 0 && size_t(id) < s_memberNames.size() ? s_memberNames[size_t(id)].c_str() : nullptr;
}

void InstallCoreOnlyServices()
{
    Core_InstallPlatformHooks();
    if (g_ScriptServices.addMemberId == nullptr) {
        g_ScriptServices.lookupMemberId = LookupMember;
        g_ScriptServices.addMemberId = AddMember;
        g_ScriptServices.memberName = MemberName;
    }
}

// Collections every frame while the thread frees what each sweep hands over:
// the main thread allocates, stores and drops strings, arrays and structs
// between steps. The ThreadSanitizer build runs this test.
using GCThreadConcurrency = CollectorTest;

TEST_F(GCThreadConcurrency, CollectionsUnderLoad) {
    InstallCoreOnlyServices();
    CollectorThreadOn = CollectorThreadWanted = true;
    GameFrameTimer.SetFps(1000.0);  // a short thread period: many passes
    StartGCThread();

    RValue text = SharedText("shared");
    int completed = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < 100; ++i) {
            QvObjectBase* o = NewStruct();
            o->AddValueMember("s", &text);
            o->AddIntMember("n", i);
            if (i % 10 == 0) global->AddObjectMember(("keep" + std::to_string((frame + i) % 20)).c_str(), o);
        }
        RValue items[3] = {text, text, {}};
        items[2].kind = VALUE_REAL;
        RefDynamicArrayOfRValue* a = NewArrayWith(items, 3);
        if (frame % 7 == 0) {
            RValue src{};
            src.kind = VALUE_ARRAY;
            src.arr = a;
            ContextStackScope owner(global);
            CopyValue(global->GetOrAddMember("arr"), &src);
        }
        GC_Collect(-1);
        if (GCFinishedThisStep) ++completed;
        if (frame % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_GT(completed, 0);

    for (int k = 0; k < 20; ++k) global->AddNullMember(("keep" + std::to_string(k)).c_str());
    global->AddNullMember("arr");
    GC_FullCollect();
    EXPECT_EQ(text.str->refCount, 1) << "every deferred release was completed";
    EXPECT_EQ(g_ObjectTable.count, 1) << "only the global object is left";
    GC_StopThread();
    GameFrameTimer.SetFps(0.0);
    ReleaseValue(&text);
}

// One record copied and released by the main thread and by threads of
// their own at once (a worker clearing a map whose strings a script copied,
// say): no count is lost, so the record outlives every holder but the
// first, and the last release frees it.
TEST(StringRecordCounts, CopiesAndReleasesOnSeveralThreadsAtOnceLoseNoCount) {
    RValue text = SharedText("shared by threads");
    StringRecord* record = text.str;
    constexpr int kThreads = 4, kRounds = 100000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([record] {
            for (int i = 0; i < kRounds; ++i) {
                StringRecord_AddRef(record);
                StringRecord_AddRef(record);
                ReleaseStringRecord(record);
                ReleaseStringRecord(record);
            }
        });
    }
    for (int i = 0; i < kRounds; ++i) {
        RValue copy{};
        copy.kind = VALUE_UNDEFINED;
        CopyValue(&copy, &text);
        ReleaseValue(&copy);
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(record->refCount, 1);
    EXPECT_STREQ(record->text, "shared by threads");
    ReleaseValue(&text);
}

}  // namespace
