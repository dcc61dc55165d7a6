// The data-file set-up and tear-down of the loader tests, run from inside
// another fixture (the GL tests): builds a file with the writer, loads it and
// walks its chunks; the sprite table is emptied at the end.
#pragma once

#include <string>

#include "game/data_file_support.h"
#include "sprite/sprite_table.h"

class DataFileSession : public DataFileTest {
public:
    void TestBody() override {}
    void Begin() { SetUp(); }
    void End()
    {
        Sprite_Free();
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
