// The data-file set-up and tear-down of the loader tests, run from a GL
// golden test: a written data file loaded as the program loads one, and every
// table it filled freed again at the end.
#pragma once

#include <string>

#include "game/data_file_support.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "room/layer_operations.h"
#include "room/room_table.h"
#include "sequence/sequence_tables.h"
#include "sprite/background_table.h"
#include "sprite/sprite_table.h"
#include "vm/code.h"

class DataFileSession : public DataFileTest {
public:
    void TestBody() override {}
    void Begin() { SetUp(); }
    void End()
    {
        for (int32_t i = 0; i < Room_Count(); ++i) FreeRoomLayers(Room_Data(i));
        Room_Free();
        Sequences_FreeAll();
        Objects_Free();
        EventObjectLists_Free();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        Sprite_Free();
        Background_Free();
        TearDown();
    }
    bool BuildAndLoad(kvtool::DataFileWriter& w, std::string* log)
    {
        Load(Build(w));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        *log = out + err;
        return ok;
    }
};
