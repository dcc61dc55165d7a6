// Virtual keys: pointer records set by the test go through the input update
// and raise the key and button flags; keys from the options file; the saved
// part; the rectangles drawn on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "core/matrix.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/ini_file.h"
#include "data/save_record_io.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "input/device_point.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "room/room_draw.h"
#include "support/gpu_harness.h"
#include "vm/constants.h"

namespace {

// Places rectangles in the global key table, puts pointers over them and checks which flags a
// frame raises, then covers loading, saving and drawing of the same table. A test fills slots with
// Add, sets g_PointerRecords or sends a mouse event, and calls Frame before it reads any flag. The
// table, the pointer records and the room's GUI matrix are globals shared by the tests, so SetUp
// and TearDown reset them around each one. The derived fixtures add the built-in constants or a
// recording device on top of this setup.
class VirtualKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // IO_Init keeps keys that already exist, so the table is freed first; otherwise keys left
        // by an earlier test could take the slots this one expects.
        VirtualKey_FreeTable();
        IO_Init();
        IO_ClearInputBlock();
        RoomDraw_Reset();
        // Window pixels are GUI pixels.
        Matrix_Identity(g_RoomDraw.inverseGUI);
        IO_Update();
    }
    void TearDown() override
    {
        IO_ClearInputBlock();
        IO_Shutdown();
        RoomDraw_Reset();
    }
    static int32_t Add(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key, int32_t button = 0)
    {
        const int32_t slot = VirtualKey_FindFree();
        EXPECT_GE(slot, 0);
        VirtualKey& k = g_VirtualKeys[slot];
        k.x = x;
        k.y = y;
        k.w = w;
        k.h = h;
        // The far edges are stored beside the size and are exclusive: x 10 with w 90 gives right
        // 100, so a pointer at 99 hits and one at 100 misses.
        k.right = x + w;
        k.bottom = y + h;
        k.key = key;
        k.button = button;
        // Active without the visible bit: the key reacts to pointers but is not drawn.
        k.flags = kVirtualKeyActive;
        return slot;
    }
    // One frame as the main loop runs it: the pointer table copied, then the
    // input update.
    static void Frame()
    {
        // The update consumes the copy, while g_PointerRecords keeps its values. A pointer set
        // once therefore stays down in later frames until the test changes it, which is how a key
        // goes from pressed to held.
        IO_CopyInputBlock();
        IO_Update();
    }
};

TEST_F(VirtualKeyTest, PressedHeldReleasedByTheMouse)
{
    Add(0, 0, 100, 100, 32);
    IO_OnMouseDown(1, 20, 30);
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed(32));
    EXPECT_FALSE(IO_IsKeyHeld(32)) << "only pressed in the touch frame";
    Frame();
    EXPECT_FALSE(IO_IsKeyPressed(32));
    EXPECT_TRUE(IO_IsKeyHeld(32));
    IO_OnMouseUp(1, 20, 30);
    Frame();
    EXPECT_TRUE(IO_IsKeyReleased(32));
    EXPECT_FALSE(IO_IsKeyHeld(32));
    Frame();
    EXPECT_FALSE(IO_IsKeyReleased(32));
}

TEST_F(VirtualKeyTest, LeavingTheRectangleReleases)
{
    Add(0, 0, 100, 100, 'K');
    g_PointerRecords[5] = {kPointerDown, 50, 50, 0, 0};
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed('K'));
    // The pointer is still down but now lies right of the edge at 100, so the release comes from
    // the position and not from lifting.
    g_PointerRecords[5].x = 150;
    Frame();
    EXPECT_TRUE(IO_IsKeyReleased('K'));
    EXPECT_EQ(g_FramePointerRecords[5].state, 0u) << "the pass consumes the records it tests";
}

// A pointer position and whether it should press the key that covers 10 up to, but not including,
// 100 on both axes.
struct EdgeCase {
    int32_t x, y;
    bool hit;
};

class VirtualKeyEdgeTest : public VirtualKeyTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(VirtualKeyEdgeTest, RightAndBottomEdgesMiss)
{
    Add(10, 10, 90, 90, 32);
    g_PointerRecords[0] = {kPointerDown, GetParam().x, GetParam().y, 0, 0};
    Frame();
    EXPECT_EQ(IO_IsKeyPressed(32), GetParam().hit);
}

// The first two points are the inclusive corners; each of the others steps over just one edge, so
// a failure tells which comparison is wrong.
INSTANTIATE_TEST_SUITE_P(Points, VirtualKeyEdgeTest,
                         testing::Values(EdgeCase{10, 10, true}, EdgeCase{99, 99, true}, EdgeCase{100, 50, false},
                                         EdgeCase{50, 100, false}, EdgeCase{9, 50, false}, EdgeCase{50, 9, false}));

TEST_F(VirtualKeyTest, RecordsFrom32OnNeverReact)
{
    // The fillers occupy slots 0 to 31 far from the pointer at (5, 5), so the key under test lands
    // in slot 32.
    for (int32_t i = 0; i < 32; ++i) Add(1000, 1000, 1, 1, 1);
    const int32_t slot = Add(0, 0, 100, 100, 32);
    EXPECT_EQ(slot, 32);
    g_PointerRecords[0] = {kPointerDown, 5, 5, 0, 0};
    // Two frames are run because a reacting key would show as pressed in the first and as held in
    // the second.
    Frame();
    Frame();
    EXPECT_FALSE(IO_IsKeyPressed(32));
    EXPECT_FALSE(IO_IsKeyHeld(32));
}

TEST_F(VirtualKeyTest, ButtonKeySetsDeviceZeroButton)
{
    // With key 0 and button 2 the rectangle acts as a mouse button, and the flags appear on device
    // 0 although the pointer is record 1.
    Add(0, 0, 50, 50, 0, 2);
    g_PointerRecords[1] = {kPointerDown, 5, 5, 0, 0};
    Frame();
    EXPECT_TRUE(IO_IsMouseButtonPressed(2, 0));
    Frame();
    EXPECT_TRUE(IO_IsMouseButtonDown(2, 0));
    g_PointerRecords[1].state = 0;
    Frame();
    EXPECT_TRUE(IO_IsMouseButtonReleased(2, 0));
}

TEST_F(VirtualKeyTest, PointerGoesThroughTheGuiTransform)
{
    // GUI pixels are half the window's.
    Matrix_Identity(g_RoomDraw.inverseGUI);
    // Elements 0 and 5 scale x and y, so window point (150, 30) becomes GUI point (75, 15).
    g_RoomDraw.inverseGUI.m[0] = 0.5f;
    g_RoomDraw.inverseGUI.m[5] = 0.5f;
    float gx = 0, gy = 0;
    TransformDevicePoint(150, 30, &gx, &gy);
    EXPECT_EQ(gx, 75.0f);
    EXPECT_EQ(gy, 15.0f);
    Add(0, 0, 100, 100, 32);
    // Untransformed, x 150 would miss the key that ends at 100; the press proves that the hit test
    // uses the GUI position 75.
    g_PointerRecords[0] = {kPointerDown, 150, 30, 0, 0};
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed(32));
}

TEST_F(VirtualKeyTest, DeleteAndClearAll)
{
    const int32_t a = Add(0, 0, 1, 1, 1), b = Add(0, 0, 1, 1, 2);
    VirtualKey_Delete(a);
    EXPECT_EQ(VirtualKey_FindFree(), a);
    // Indices just below and just past the table must be ignored; the check on b shows that its
    // key survived them.
    VirtualKey_Delete(-1);
    VirtualKey_Delete(kVirtualKeyTableSize);
    EXPECT_NE(g_VirtualKeys[b].flags, 0);
    VirtualKey_ClearAll();
    EXPECT_EQ(g_VirtualKeys[b].flags, 0);
    // This fills the table again from empty, after which FindFree has nothing to offer and returns
    // -1.
    for (int32_t i = 0; i < kVirtualKeyTableSize; ++i) Add(0, 0, 1, 1, 1);
    EXPECT_EQ(VirtualKey_FindFree(), -1);
}

class OptionsButtonsTest : public VirtualKeyTest {
protected:
    void SetUp() override
    {
        VirtualKeyTest::SetUp();
        // The key and button names in the options text need the built-in constants. An earlier
        // test in the same process may have made them already, so they are set up only when
        // vk_space is not found.
        if (FindConstant("vk_space") == nullptr) InitBuiltinConstants();
    }
};

TEST_F(OptionsButtonsTest, KeysAndButtonsFromTheOptionsFile)
{
    IniFile ini;
    // The sections cover a single letter, a named key, a named button, names that do not resolve
    // and a button name given as a key. A name that does not fit its field leaves 0 there without
    // spoiling the other field: section 4 ends with key 0 and button 2.
    IniFile_OpenFromText(&ini,
                         "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=5\n"
                         "[IO_BUTTON_0]\nX=1\nY=2\nW=30\nH=40\nU=7\nV=8\nKEY=A\n"
                         "[IO_BUTTON_1]\nKEY=VK_SPACE\n"
                         "[IO_BUTTON_2]\nBUTTON=MB_LEFT\n"
                         "[IO_BUTTON_3]\nKEY=VK_NOSUCHKEY\nBUTTON=XB_LEFT\n"
                         "[IO_BUTTON_4]\nKEY=MB_RIGHT\nBUTTON=MB_RIGHT\n");
    IO_LoadVirtualButtons(&ini);
    const VirtualKey& a = g_VirtualKeys[0];
    EXPECT_EQ(a.flags, kVirtualKeyActive) << "active and hidden";
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.right, 31);
    EXPECT_EQ(a.bottom, 42);
    EXPECT_EQ(a.u, 7);
    EXPECT_EQ(a.v, 8);
    EXPECT_EQ(a.key, 65);
    EXPECT_EQ(g_VirtualKeys[1].key, 32);
    EXPECT_EQ(g_VirtualKeys[2].key, 0);
    EXPECT_EQ(g_VirtualKeys[2].button, 1);
    EXPECT_EQ(g_VirtualKeys[3].key, 0);
    EXPECT_EQ(g_VirtualKeys[3].button, 0);
    EXPECT_EQ(g_VirtualKeys[4].key, 0);
    EXPECT_EQ(g_VirtualKeys[4].button, 2);
    EXPECT_EQ(g_VirtualKeys[5].flags, 0);
    // The input start-up keeps the keys the game load made.
    IO_Init();
    EXPECT_EQ(g_VirtualKeys[0].key, 65);
    IniFile_Clear(&ini);
}

TEST_F(VirtualKeyTest, SavedPartReadsBackAsWritten)
{
    Add(3, 4, 5, 6, 65);
    Add(0, 0, 9, 9, 0, 3);
    // An extra flag bit and a negative u check that flags are saved whole and that the sign
    // survives.
    g_VirtualKeys[1].flags |= kVirtualKeyVisible;
    g_VirtualKeys[1].u = -2;
    std::vector<VirtualKey> before(g_VirtualKeys, g_VirtualKeys + kVirtualKeyTableSize);
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    IO_WriteVirtualKeys(&buffer);
    // The part is an 8-byte header, version and count, followed by 44 bytes per slot: two 16-bit
    // values and ten 32-bit ones. All 128 slots are written, used or not, which makes 8 + 128 * 44
    // = 5640 bytes.
    EXPECT_EQ(buffer.usedSize, 8 + kVirtualKeyTableSize * 44);
    EXPECT_EQ(ReadLE32(buffer.data), 852u);
    EXPECT_EQ(ReadLE32(buffer.data + 4), 128u);
    VirtualKey_ClearAll();
    // Writing leaves the position at the end, so it must go back to the start before the reader
    // can find the header.
    buffer.Seek(BUFFER_SEEK_START, 0);
    SaveReader reader(&buffer);
    ASSERT_TRUE(IO_ReadVirtualKeys(reader));
    EXPECT_EQ(std::memcmp(before.data(), g_VirtualKeys, sizeof(VirtualKey) * kVirtualKeyTableSize), 0);
}

// A damaged part: another version, a count past the bytes, or cut short.
TEST_F(VirtualKeyTest, DamagedSavedPartsAreRefused)
{
    struct Case {
        const char* name;
        // Here recordBytes counts the 32-bit zeros written after the header: 20 of them make 80
        // bytes, too few for the 3 * 44 = 132 that a count of 3 needs.
        int32_t version, count, recordBytes;
        bool ok;
    };
    // The accepted empty part is the control: version 852 with no records is valid, so the
    // refusals come from the version or the count.
    for (const Case& c : {Case{"version", 851, 0, 0, false}, Case{"count past the end", 852, 3, 20, false},
                          Case{"negative count", 852, -1, 0, false}, Case{"empty", 852, 0, 0, true}}) {
        Buffer_Standard buffer(0, BUFFER_GROW, 1);
        SaveWriter w(&buffer);
        w.S32(c.version);
        w.S32(c.count);
        for (int32_t i = 0; i < c.recordBytes; ++i) w.S32(0);
        buffer.Seek(BUFFER_SEEK_START, 0);
        SaveReader reader(&buffer);
        EXPECT_EQ(IO_ReadVirtualKeys(reader), c.ok) << c.name;
    }
}

// More records than the table holds: the first 128 are taken and the rest
// read past, so whatever follows in the save is read from its place.
TEST_F(VirtualKeyTest, SavedPartWithMoreThan128Records)
{
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    SaveWriter w(&buffer);
    w.S32(852);
    w.S32(130);
    for (int32_t i = 0; i < 130; ++i) {
        // Each record is written by hand in the saved layout. All its values but the first are the
        // record number, so key 127 in slot 127 shows that the records were read in step.
        RValue v = SaveRealValue(1);
        buffer.Write(BUFFER_S16, &v);
        v = SaveRealValue(i);
        buffer.Write(BUFFER_S16, &v);
        for (int32_t f = 0; f < 10; ++f) w.S32(i);
    }
    // A marker behind the records: it reads back as 4242 only if the two surplus records, 88
    // bytes, were skipped.
    w.S32(4242);
    buffer.Seek(BUFFER_SEEK_START, 0);
    SaveReader reader(&buffer);
    ASSERT_TRUE(IO_ReadVirtualKeys(reader));
    EXPECT_EQ(g_VirtualKeyCount, 128);
    EXPECT_EQ(g_VirtualKeys[127].key, 127);
    EXPECT_EQ(reader.S32(), 4242);
}

class VirtualKeyDrawTest : public VirtualKeyTest {
protected:
    void SetUp() override
    {
        VirtualKeyTest::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        g_Display.clientWidth = g_Display.backBufferWidth = 200;
        g_Display.clientHeight = g_Display.backBufferHeight = 100;
    }
    void TearDown() override
    {
        // The display and drawing state are global as well, so they are put back before the base
        // class shuts the input down.
        g_Display = DisplayState{};
        testsupport::ResetDrawingState();
        VirtualKeyTest::TearDown();
    }
    gpu::RecordingDevice* device_ = nullptr;
};

// The per-frame walks reach every key there is: the last of a full table,
// and the keys a saved game brings into a table made afresh.
TEST_F(VirtualKeyDrawTest, TheWalksReachTheHighestKeyAndTheKeysOfASavedGame)
{
    for (int32_t i = 0; i < kVirtualKeyTableSize; ++i) {
        // Slot 31 is the last one that reacts to pointers, so the key under the pointer goes
        // there, while slot 127 serves as the highest one to draw.
        const bool q = i == 31;
        Add(q ? 0 : 1000, q ? 0 : 1000, 50, 50, q ? 'Q' : 'Z');
    }
    g_VirtualKeys[127].flags |= kVirtualKeyVisible;
    auto check = [&](const char* what) {
        g_PointerRecords[0] = {kPointerDown, 10, 10, 0, 0};
        Frame();
        EXPECT_TRUE(IO_IsKeyPressed('Q')) << what;
        // Lifting the pointer for a frame releases Q, so that the next check can see a new press.
        g_PointerRecords[0] = {};
        Frame();
        device_->ClearRecords();
        VirtualKey_DrawAll();
        // Slot 127 is the sole visible key, so one draw of two triangles is expected.
        ASSERT_EQ(device_->draws.size(), 1u) << what;
        EXPECT_EQ(device_->draws[0].count, 6u) << what;
    };
    check("a full table");

    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    IO_WriteVirtualKeys(&buffer);
    // A fresh table has no keys, so whatever the second check finds was brought in by the read.
    VirtualKey_FreeTable();
    VirtualKey_CreateTable();
    buffer.Seek(BUFFER_SEEK_START, 0);
    SaveReader reader(&buffer);
    ASSERT_TRUE(IO_ReadVirtualKeys(reader));
    check("a saved game's keys");
}

TEST_F(VirtualKeyDrawTest, HiddenKeysDrawNothing)
{
    Add(10, 20, 40, 40, 32);
    VirtualKey_DrawAll();
    EXPECT_TRUE(device_->draws.empty());
}

TEST_F(VirtualKeyDrawTest, VisibleKeyIsAWhiteQuadInGuiScale)
{
    // A GUI of 100 x 50 on a 200 x 100 window: twice the size.
    g_RoomDraw.gui.width = 100;
    g_RoomDraw.gui.height = 50;
    const int32_t slot = Add(10, 20, 40, 10, 32);
    g_VirtualKeys[slot].flags |= kVirtualKeyVisible;
    // Despite its name this holds the cull mode, read before drawing to be compared afterwards.
    const uint32_t blend = GPUState_GetRenderState(kRS_CullMode);
    VirtualKey_DrawAll();
    ASSERT_EQ(device_->draws.size(), 1u);
    const gpu::DrawRecord& d = device_->draws[0];
    ASSERT_EQ(d.count, 6u);
    ASSERT_EQ(d.stride, sizeof(Vertex24));
    std::vector<Vertex24> v(6);
    std::memcpy(v.data(), d.vertices.data(), sizeof(Vertex24) * 6);
    // The key spans (10, 20) to (50, 30) in the GUI and (20, 40) to (100, 60) once doubled. The
    // two triangles share the diagonal from top left to bottom right.
    const float expected[6][2] = {{20, 40}, {100, 40}, {100, 60}, {100, 60}, {20, 60}, {20, 40}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].z, 0.5f);
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
        EXPECT_EQ(v[i].u, 0.0f);
        EXPECT_EQ(v[i].v, 0.0f);
    }
    EXPECT_EQ(GPUState_GetRenderState(kRS_CullMode), blend) << "the render state comes back";
}

}  // namespace
