// A fixture for the JSON built-ins: a collector with a root container (the
// structs and arrays json_parse makes), the four built-ins registered, and
// calls by name with their results kept.
#pragma once

#include <gtest/gtest.h>

#include <json-c/json.h>

#include <string>
#include <vector>

#include "core/gc_test_support.h"
#include "core/object_container.h"
#include "data/builtins_json.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/json_convert.h"
#include "data/ds_test_values.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

// Values made through Call and Str are kept in held_ until tear-down, so a test can pass them on
// and compare them without releasing them itself.
class JsonBuiltinTest : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        Ds_FreeAll();
        root = new GCObjectContainer();
        RootObjectContainer = root;
        global->AddObjectMember("ObjectContainer", root);
        ClearBuiltinFunctions();
        RegisterBuiltinFunction("json_encode", F_JsonEncode, 1, 0);
        RegisterBuiltinFunction("json_decode", F_JsonDecode, 1, 0);
        RegisterBuiltinFunction("json_stringify", F_JsonStringify, 1, 0);
        RegisterBuiltinFunction("json_parse", F_JsonParse, 1, 0);
    }
    void TearDown() override
    {
        // Undoes the set-up backwards: the kept values go first, then the pools, then the base
        // class.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        Ds_FreeAll();
        CollectorTest::TearDown();
    }

    RValue Call(const char* name, std::vector<RValue> args)
    {
        held_.push_back(RValue{});
        // This reference holds until held_ grows again. Arguments made with Str are complete
        // before Call starts, so they cannot move the entry during the call.
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }
    RValue Str(const char* text)
    {
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        NewStringRecord(&held_.back(), text);
        return held_.back();
    }
    std::string Text(const char* name, std::vector<RValue> args) { return DsTextOf(Call(name, std::move(args))); }
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    // Builds a number that names a nested container: the index is in real, and the mark is an
    // extra bit pattern in kind. Without the mark the same number is plain data to json_encode.
    static RValue Marked(int32_t index, uint32_t mark)
    {
        RValue v{};
        v.real = index;
        v.kind = VALUE_REAL | mark;
        return v;
    }
    // The printed text parses with json-c as it is.
    static bool JsonCParses(const std::string& text)
    {
        // Allows two levels more than the writer's limit, so a text cut off at that limit is not
        // refused for its depth.
        json_tokener* tokener = json_tokener_new_ex(kJsonMaxWriteDepth + 2);
        // The length takes in the closing zero byte. Without it json-c would wait for more input
        // after a bare number such as 12.
        json_object* document = json_tokener_parse_ex(tokener, text.c_str(), static_cast<int>(text.size() + 1));
        const bool ok = json_tokener_get_error(tokener) == json_tokener_success;
        json_object_put(document);
        json_tokener_free(tokener);
        return ok;
    }

    GCObjectContainer* root = nullptr;
    std::vector<RValue> held_;
};
