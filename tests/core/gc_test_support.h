// Shared set-up for the collector tests: a clean table and collector, a global
// object rooted in generation 4 the way the game-data load roots it, a console
// that records what the collector prints, and a stand-in callable for dispose
// methods.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/gc_collect.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/object_container.h"
#include "core/test_instance.h"
#include "core/header_flags.h"
#include "support/recording_console.h"

using testsupport::RecordingConsole;

// An array holding copies of the values (references taken), owned by nobody.
inline RefDynamicArrayOfRValue* NewArrayWith(const RValue* values, int32_t n) {
    auto* a = new RefDynamicArrayOfRValue();
    a->items = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * size_t(n), true));
    a->length = n;
    a->capacity = n;
    for (int32_t i = 0; i < n; ++i) {
        a->items[i].kind = VALUE_UNDEFINED;
        CopyValue(&a->items[i], &values[i]);
    }
    return a;
}

// Dispose methods in tests: any struct whose class name is "TestCallable".
inline int DisposeCalls = 0;
inline QvObjectBase* LastDisposedSelf = nullptr;
inline bool TestIsCallable(const RValue& v) {
    return v.Kind() == VALUE_OBJECT && v.obj != nullptr && v.obj->className != nullptr &&
           std::string(v.obj->className) == "TestCallable";
}
inline void TestCallWithSelf(const RValue&, QvObjectBase* self) {
    ++DisposeCalls;
    LastDisposedSelf = self;
}

class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        GC_ResetCollectorState();
        AutoCollect = true;
        CollectRequest = false;
        CollectorThreadOn = false;
        CollectorThreadWanted = false;
        GCBudgetMicroseconds = 100;
        HeadlessMode = false;
        InfoFlag15 = false;
        DisposeCalls = 0;
        LastDisposedSelf = nullptr;
        savedDebugConsole_ = DebugConsole;
        DebugConsole = &console;

        GC_SetCurrentAllocGeneration(4);
        global = NewStruct();
        GC_SetCurrentAllocGeneration(0);
        GC_Generation(4).AddObject(global);
        GlobalObject = global;
    }

    void TearDown() override {
        GC_StopThread();
        GC_WaitForThreadPass();
        GC_ProcessDeferredFrees();
        GC_AbandonCollection();
        GC_RunShutdownResets();  // no cached prototype outlives this test's objects
        RootObjectContainer = nullptr;
        GlobalObject = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        GC_ResetCollectorState();
        g_ObjectModelServices = ObjectModelServices{};
        DebugConsole = savedDebugConsole_;
        AutoCollect = true;
        CollectorThreadOn = true;
        CollectorThreadWanted = true;
        InfoFlag15 = false;
    }

    static QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }

    static QvObjectBase* NewCallable() {
        QvObjectBase* f = NewStruct();
        f->className = "TestCallable";
        return f;
    }

    static void InstallCallable() {
        g_ObjectModelServices.isCallable = TestIsCallable;
        g_ObjectModelServices.callWithSelf = TestCallWithSelf;
    }

    static bool Alive(QvObjectBase* o, int32_t index) { return ObjectTable_Get(index) == o; }

    // Runs frame steps until the collection in progress has finished.
    static int RunToCompletion(int limit = 100000) {
        int steps = 0;
        do {
            GC_Collect(-1);
            ++steps;
        } while (GCCollectionInProgress && steps < limit);
        return steps;
    }

    QvObjectBase* global = nullptr;
    RecordingConsole console;

private:
    tagIConsole* savedDebugConsole_ = nullptr;
};
