// The debug overlay: its bookkeeping as plain functions (sections, rates,
// the hidden click sequences and the panel's clicks), and its drawing on the
// recording device, read back as rectangles, lines and glyph quads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "debug/debug_event_log.h"
#include "debug/debug_overlay.h"
#include "debug/overlay_timing.h"
#include "game/frame_stats.h"
#include "game/main_loop.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/transform.h"
#include "gfx/gpu_device.h"
#include "gfx/vertex_batch.h"
#include "input/io_state.h"
#include "support/gpu_harness.h"

namespace {

// Time in the overlay's clock, in microseconds. Nothing advances it but the tests, so each
// expected start, end and rate below follows exactly from the values they assign.
uint64_t g_overlayNow = 0;
uint64_t OverlayTestClock() { return g_overlayNow; }

class OverlayTiming : public testing::Test {
protected:
    // The clock is installed and set to 1000 before the timing is reset, so a test that never
    // moves it works at time 1000. The rate statistics are then set by hand, because they carry
    // over from frame to frame and a test must not begin with another test's figures.
    void SetUp() override
    {
        Overlay_SetClock(OverlayTestClock);
        g_overlayNow = 1000;
        Overlay_ResetTiming();
        Overlay_Timing().framesSeen = 0;
        // An inverted range: the minimum starts at the largest int and the maximum at the
        // smallest, so the first rate that counts replaces both. The smallest int is written as a
        // subtraction because 2147483648 does not fit an int literal.
        Overlay_Timing().minRate = 2147483647;
        Overlay_Timing().maxRate = -2147483647 - 1;
        // A known starting average: one counted rate of 50 then has to bring it to 40, the
        // midpoint.
        Overlay_Timing().averageRate = 30;
    }
    void TearDown() override { Overlay_SetClock(nullptr); }
};

TEST_F(OverlayTiming, AFrameOpensTotalAndNestsSectionsInOrder)
{
    // Opens "Total" at 1000. No TimingBar_End in this test matches it; ending the frame is what
    // closes it.
    TimingBar_StartFrame();
    g_overlayNow = 1100;
    TimingBar_Begin(kBarUpdate, "Update");
    g_overlayNow = 1300;
    TimingBar_Begin(kBarText, "Text");
    g_overlayNow = 1400;
    TimingBar_End();
    g_overlayNow = 1600;
    TimingBar_End();
    g_overlayNow = 11000;
    // The frame lasts 11000 - 1000 = 10000 µs and no present time is added, so the rate is 1000000
    // / 10000 = 100. The 12 passed in is the rate of the frame before, which is merely stored.
    const float fps = Overlay_EndFrameTiming(12.0f, 0);
    const OverlayTimingState& t = Overlay_Timing();
    ASSERT_EQ(t.count, 3);
    EXPECT_STREQ(t.sections[0].name, "Total");
    EXPECT_EQ(t.sections[0].colour, kBarTotal);
    EXPECT_EQ(t.sections[0].end, 11000u);
    EXPECT_EQ(t.sections[1].start, 1100u);
    EXPECT_EQ(t.sections[1].end, 1600u);
    EXPECT_EQ(t.sections[2].start, 1300u);
    EXPECT_EQ(t.sections[2].end, 1400u);
    EXPECT_EQ(t.depth, 0);
    EXPECT_FLOAT_EQ(fps, 100.0f);  // 10 ms
    EXPECT_FLOAT_EQ(t.previousFpsReal, 12.0f);
}

TEST_F(OverlayTiming, SectionsAfterThe1024thAreNotRecorded)
{
    TimingBar_StartFrame();
    // "Total" takes the first slot, so 1,023 of these pairs are recorded and the remaining 77 are
    // dropped. The dropped ones must leave the depth alone too, or the final depth would not be 1.
    for (int i = 0; i < 1100; ++i) {
        TimingBar_Begin(kBarText, "Text");
        TimingBar_End();
    }
    EXPECT_EQ(Overlay_Timing().count, kTimingBarSections);
    EXPECT_EQ(Overlay_Timing().depth, 1);  // "Total" stays open
}

TEST_F(OverlayTiming, DeeplyNestedSectionsAreAllRecordedAndTheCapKeepsEndsPaired)
{
    TimingBar_StartFrame();
    // Nothing is closed in between, so each open goes one level deeper: 200 plus "Total" gives 201
    // for both the count and the depth. Closing them lowers the depth but gives no slot back.
    for (int i = 0; i < 200; ++i) TimingBar_Begin(kBarText, "Text");
    EXPECT_EQ(Overlay_Timing().count, 201);
    EXPECT_EQ(Overlay_Timing().depth, 201);
    for (int i = 0; i < 200; ++i) TimingBar_End();
    EXPECT_EQ(Overlay_Timing().depth, 1);

    // Past the cap: an unrecorded open's end leaves the open recorded one alone.
    for (int i = 0; i < 822; ++i) {
        TimingBar_Begin(kBarText, "Text");
        TimingBar_End();
    }
    // 201 sections and the 822 above fill slots 0 to 1022, which leaves slot 1023 for this one. It
    // opens at 1000, the clock not having moved yet.
    TimingBar_Begin(kBarDraw, "Draw");  // section 1,023, the last recorded
    g_overlayNow = 5000;
    TimingBar_Begin(kBarText, "Text");  // dropped
    // This end belongs to the dropped "Text". If it were taken for the end of "Draw", that section
    // would close at 5000; instead its end still equals its start, 1000.
    TimingBar_End();
    EXPECT_EQ(Overlay_Timing().count, kTimingBarSections);
    EXPECT_EQ(Overlay_Timing().sections[kTimingBarSections - 1].end, 1000u);
    g_overlayNow = 6000;
    // The second end is the one that belongs to "Draw", so the slot now gets 6000.
    TimingBar_End();
    EXPECT_EQ(Overlay_Timing().sections[kTimingBarSections - 1].end, 6000u);
}

// A frame whose step stopped early leaves sections open below the top one;
// they all end with the frame, so "Total" measures the whole frame.
TEST_F(OverlayTiming, EverySectionStillOpenEndsWithTheFrame)
{
    TimingBar_StartFrame();
    g_overlayNow = 2000;
    TimingBar_Begin(kBarUpdate, "Update");
    g_overlayNow = 2500;
    TimingBar_Begin(kBarText, "Text");
    g_overlayNow = 5000;
    // Both "Update" and "Text" are still open here. "Total" runs from 1000 to 5000, so the rate is
    // 1000000 / 4000 = 250.
    const float fps = Overlay_EndFrameTiming(0.0f, 0);
    const OverlayTimingState& t = Overlay_Timing();
    ASSERT_EQ(t.count, 3);
    for (int32_t i = 0; i < t.count; ++i) EXPECT_EQ(t.sections[i].end, 5000u) << t.sections[i].name;
    EXPECT_EQ(t.depth, 0);
    EXPECT_FLOAT_EQ(fps, 250.0f);  // 4 ms
}

TEST_F(OverlayTiming, AnEmptyFrameHasAFiniteRateAndTheRangeMovesAfter100Frames)
{
    // The frame starts and ends at the same reading. A duration of zero has to be kept out of the
    // division; the rate comes out as if the frame had lasted 1 µs.
    TimingBar_StartFrame();
    EXPECT_FLOAT_EQ(Overlay_EndFrameTiming(0.0f, 0), 1000000.0f);
    for (int i = 0; i < 100; ++i) {
        TimingBar_StartFrame();
        g_overlayNow += 10000;
        // 10000 µs of frame and 10000 µs of present make 1000000 / 20000 = 50.
        Overlay_EndFrameTiming(0.0f, 10000);  // 50 with the present
    }
    // The empty frame and the 100 in the loop make 101 frames, and the range has still not moved.
    // That also keeps the empty frame's rate of 1000000 out of the maximum.
    EXPECT_EQ(Overlay_Timing().minRate, 2147483647);
    // The 102nd frame is the first to count: its 50 becomes both minimum and maximum, and the
    // average goes from 30 to 40.
    TimingBar_StartFrame();
    g_overlayNow += 10000;
    Overlay_EndFrameTiming(0.0f, 10000);
    EXPECT_EQ(Overlay_Timing().minRate, 50);
    EXPECT_EQ(Overlay_Timing().maxRate, 50);
    EXPECT_EQ(Overlay_Timing().averageRate, 40);
}

// A click in the middle of a grid cell of a 1,000 x 500 window.
struct Cell {
    // Zero-based position in a grid of 10 by 10 cells, each 100 wide and 50 high at this window
    // size.
    int column, row;
};
// Adds half a cell to reach the centre, so {5, 5} becomes the point (550, 275). The caller owns
// the progress, which lets a test look at it between clicks.
bool Feed(const OverlayClickSequence& seq, int32_t* progress, Cell c)
{
    return Overlay_FeedClick(seq, progress, c.column * 100.0f + 50.0f, c.row * 50.0f + 25.0f, 1000.0f, 500.0f);
}

// Clicks through a whole sequence by way of Overlay_ApplyClick, which picks the sequence or button
// that gets the click from the current flags. The result of each click must therefore be passed on
// to the next.
uint32_t Unlock(const OverlayClickSequence& seq, uint32_t flags, int32_t* progress)
{
    for (int32_t i = 0; i < seq.length; ++i) {
        const OverlayClickStep& s = seq.steps[i];
        flags = Overlay_ApplyClick(flags, progress, s.column * 100.0f + 50.0f, s.row * 50.0f + 25.0f, 1000.0f, 500.0f);
    }
    return flags;
}

TEST(OverlayClicks, ASequenceCompletesOnlyInOrderAndAWrongClickStartsAgain)
{
    const OverlayClickSequence& seq = Overlay_PanelSequence();
    // The steps are indexed up to 6 below, so the test stops here if the length differs.
    ASSERT_EQ(seq.length, 7);
    ASSERT_EQ(Overlay_ToggleSequence().length, 8);
    int32_t progress = 0;
    for (int32_t i = 0; i < seq.length - 1; ++i) EXPECT_FALSE(Feed(seq, &progress, {seq.steps[i].column, seq.steps[i].row}));
    // The seventh correct click reports completion and also puts the progress back to 0, so the
    // sequence can be entered again straight away.
    EXPECT_TRUE(Feed(seq, &progress, {seq.steps[6].column, seq.steps[6].row}));
    EXPECT_EQ(progress, 0);

    // One correct step first, so that a click which is ignored (progress stays 1) can be told from
    // one which resets (progress 0).
    EXPECT_FALSE(Feed(seq, &progress, {seq.steps[0].column, seq.steps[0].row}));
    EXPECT_EQ(progress, 1);
    // Outside the window: ignored, the progress stays.
    EXPECT_FALSE(Overlay_FeedClick(seq, &progress, -200.0f, 10.0f, 1000.0f, 500.0f));
    EXPECT_FALSE(Overlay_FeedClick(seq, &progress, 10.0f, 600.0f, 1000.0f, 500.0f));
    EXPECT_EQ(progress, 1);
    // A cell out of tolerance: back to the start.
    EXPECT_FALSE(Feed(seq, &progress, {5, 5}));
    EXPECT_EQ(progress, 0);
}

TEST(OverlayClicks, ClosingHidesPanelAndTogglesAndTheTogglesNeedTheirSequenceAgain)
{
    // One counter serves both sequences. This works because the panel's sequence is heard while
    // the panel is closed and the toggles' sequence while it is open without toggles.
    int32_t progress = 0;
    uint32_t flags = Unlock(Overlay_PanelSequence(), kDebugOverlayShown, &progress);
    EXPECT_EQ(flags, kDebugOverlayShown | kOverlayPanel);
    flags = Unlock(Overlay_ToggleSequence(), flags, &progress);
    EXPECT_EQ(flags, kDebugOverlayShown | kOverlayPanel | kOverlayToggles);

    // FPS and AUDIO toggles.
    flags = Overlay_ApplyClick(flags, &progress, 20.0f, 15.0f, 1000.0f, 500.0f);
    EXPECT_EQ(flags, kOverlayPanel | kOverlayToggles);
    flags = Overlay_ApplyClick(flags, &progress, 20.0f, 40.0f, 1000.0f, 500.0f);
    EXPECT_EQ(flags, kOverlayPanel | kOverlayToggles | kOverlayAudioPanel);

    // CLOSE, with the toggles' sequence part-way: the click that takes the
    // toggles away counts towards their sequence, which it breaks.
    flags &= ~kOverlayToggles;
    flags = Overlay_ApplyClick(flags, &progress, 50.0f, 25.0f, 1000.0f, 500.0f);  // first toggle step
    EXPECT_EQ(progress, 1);
    flags |= kOverlayToggles;
    // CLOSE clears the panel and toggle flags together but keeps the audio flag. The point lies in
    // column 9, row 1, which is not the second step, so the progress falls back to 0.
    flags = Overlay_ApplyClick(flags, &progress, 950.0f, 90.0f, 1000.0f, 500.0f);
    EXPECT_EQ(flags, kOverlayAudioPanel);
    EXPECT_EQ(progress, 0);
    flags = Unlock(Overlay_PanelSequence(), flags, &progress);
    EXPECT_EQ(flags, kOverlayAudioPanel | kOverlayPanel);  // no toggles yet
    // The same point flipped the FPS flag earlier. That flag is clear now, so a toggle still
    // listening would set it.
    flags = Overlay_ApplyClick(flags, &progress, 20.0f, 15.0f, 1000.0f, 500.0f);
    EXPECT_EQ(flags & kDebugOverlayShown, 0u);  // not a toggle: fed to the sequence
}

// ---- drawing --------------------------------------------------------------

struct Glyph {
    float x0, y0, x1, y1;
    uint32_t colour;
    char c;
};
// A filled quad read back as its top left corner, size, depth and colour.
struct Rect {
    float x, y, w, h, z;
    uint32_t colour;
};

class OverlayDraw : public OverlayTiming {
protected:
    // The base class goes first, so the test clock is in place before Overlay_Init runs. The 640 x
    // 480 window fixes the expected positions: a cell of the click grid is 64 x 48 pixels and a
    // quarter of the bar scale is 160.
    void SetUp() override
    {
        OverlayTiming::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        g_Display.backBufferWidth = 640;
        g_Display.backBufferHeight = 480;
        savedFlags_ = DebugOverlayFlags;
        DebuggerHold = 0;
        FpsReal = 0.0f;
        Overlay_Init();
    }
    // The overlay flags and DebuggerHold are globals that outlive the fixture, so they are put
    // back before the base class removes the clock.
    void TearDown() override
    {
        DebugOverlayFlags = savedFlags_;
        DebuggerHold = 0;
        OverlayTiming::TearDown();
    }

    // One frame: 0 .. 16,000 µs with an "Update" section 1,000 .. 5,000, or
    // from 1,000 on left open.
    void Frame(bool updateEnds = true)
    {
        device_->ClearRecords();
        g_overlayNow = 100000;
        TimingBar_StartFrame();
        g_overlayNow = 101000;
        TimingBar_Begin(kBarUpdate, "Update");
        g_overlayNow = 105000;
        if (updateEnds) TimingBar_End();
        g_overlayNow = 116000;
        // Overlay_Draw ends the frame's timing itself, so the clock must hold the end time before
        // the call. 116000 - 100000 = 16000 µs gives 62.5 frames a second.
        Overlay_Draw();
        // Vertices can still be waiting in the batch; without the flush the last of them would be
        // missing from the recorded draws.
        Graphics::Flush();
        glyphs_.clear();
        rects_.clear();
        lines_.clear();
        // The vertex size tells the kinds of drawing apart: 24 bytes for glyphs, as two triangles
        // of three vertices each, and 16 bytes for plain colour, where line lists are kept apart
        // from four-vertex strips.
        for (const gpu::DrawRecord& d : device_->draws) {
            if (d.stride == sizeof(Vertex24)) {
                for (size_t at = 0; at + 6 * sizeof(Vertex24) <= d.vertices.size(); at += 6 * sizeof(Vertex24)) {
                    Vertex24 v[6];
                    std::memcpy(v, d.vertices.data() + at, sizeof v);
                    // The font texture is taken as 256 x 128 with cells of 16 pixels, starting at
                    // character 32. For 'A', u = 0.0625 gives column 1 and v = 0.25 gives row 2,
                    // so 32 + 2 * 16 + 1 = 65. Rounding comes before the division, since 15.999
                    // cut to 15 would land in column 0.
                    const int column = int(std::lround(v[0].u * 256.0f)) / 16;
                    const int row = int(std::lround(v[0].v * 128.0f)) / 16;
                    glyphs_.push_back({v[0].x, v[0].y, v[1].x, v[2].y, v[0].colour, char(32 + row * 16 + column)});
                }
            } else if (d.stride == sizeof(Vertex16) && d.primitive == kPrimLineList) {
                for (size_t at = 0; at + sizeof(Vertex16) <= d.vertices.size(); at += sizeof(Vertex16)) {
                    Vertex16 v;
                    std::memcpy(&v, d.vertices.data() + at, sizeof v);
                    lines_.push_back(v);
                }
            } else if (d.stride == sizeof(Vertex16)) {
                for (size_t at = 0; at + 4 * sizeof(Vertex16) <= d.vertices.size(); at += 4 * sizeof(Vertex16)) {
                    Vertex16 v[4];
                    std::memcpy(v, d.vertices.data() + at, sizeof v);
                    // A strip quad runs bottom left, top left, bottom right, top right. Vertex 1
                    // is therefore the origin, and vertex 2 gives both width and height.
                    rects_.push_back({v[1].x, v[1].y, v[2].x - v[1].x, v[2].y - v[1].y, v[1].z, v[1].colour});
                }
            }
        }
    }

    // The white glyphs of the line at y, in order.
    std::string WhiteText(float y) const
    {
        // The exact comparison of y suffices because the callers pass whole pixel rows. Glyphs
        // come in drawing order, and a space leaves no quad, so words run together in the result.
        std::string s;
        for (const Glyph& g : glyphs_)
            if (g.colour == 0xFFFFFFFFu && g.y0 == y) s += g.c;
        return s;
    }

    gpu::RecordingDevice* device_ = nullptr;
    uint32_t savedFlags_ = 0;
    std::vector<Glyph> glyphs_;
    std::vector<Rect> rects_;
    std::vector<Vertex16> lines_;
};

TEST_F(OverlayDraw, DefaultFlagsShowTheBarsAndTheFrameRateLine)
{
    DebugOverlayFlags = kDebugOverlayShown;
    Frame();
    ASSERT_EQ(rects_.size(), 2u);
    EXPECT_EQ(rects_[0].colour, kBarTotal);
    EXPECT_FLOAT_EQ(rects_[0].x, 0.0f);
    // Bars are placed relative to the start of the frame and scaled so that kTimingBarScale
    // microseconds span the window's 640 pixels.
    EXPECT_FLOAT_EQ(rects_[0].w, 16000.0f / kTimingBarScale * 640.0f);
    EXPECT_FLOAT_EQ(rects_[0].y, 10.0f);
    EXPECT_FLOAT_EQ(rects_[0].h, 10.0f);
    EXPECT_FLOAT_EQ(rects_[0].z, 0.5f);
    EXPECT_EQ(rects_[1].colour, kBarUpdate);
    EXPECT_FLOAT_EQ(rects_[1].x, 1000.0f / kTimingBarScale * 640.0f);
    // Five vertical marks of two vertices each, at x = 0, 160, 320, 480 and 640. They run from y =
    // 8 to 20, two pixels above the bars' top at 10.
    ASSERT_EQ(lines_.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(lines_[2 * i].x, 160.0f * float(i));
        EXPECT_FLOAT_EQ(lines_[2 * i].y, 8.0f);
        EXPECT_FLOAT_EQ(lines_[2 * i + 1].y, 20.0f);
    }
    // The line shows the previous frame's rate; this frame's is stored.
    EXPECT_EQ(WhiteText(0.0f).substr(0, 4), "0fps");
    EXPECT_FLOAT_EQ(FpsReal, 62.5f);
    Frame();
    // 62.5 from the first frame is shown without its fraction.
    EXPECT_EQ(WhiteText(0.0f).substr(0, 5), "62fps");
}

TEST_F(OverlayDraw, SectionsLeftOpenDrawToTheFramesEnd)
{
    DebugOverlayFlags = kDebugOverlayShown;
    Frame(false);
    ASSERT_EQ(rects_.size(), 2u);
    EXPECT_EQ(rects_[0].colour, kBarTotal);
    EXPECT_FLOAT_EQ(rects_[0].w, 16000.0f / kTimingBarScale * 640.0f);
    EXPECT_EQ(rects_[1].colour, kBarUpdate);
    // "Update" opened 1000 µs into the frame and was never closed, so it is drawn over the
    // remaining 15000 µs.
    EXPECT_FLOAT_EQ(rects_[1].w, 15000.0f / kTimingBarScale * 640.0f);
    EXPECT_FLOAT_EQ(FpsReal, 62.5f);
}

TEST_F(OverlayDraw, HiddenOverlayDrawsNothingAndPausedGameDrawsTheLineWithoutBars)
{
    DebugOverlayFlags = 0;
    Frame();
    EXPECT_TRUE(device_->draws.empty());
    EXPECT_FLOAT_EQ(FpsReal, 62.5f);  // the rate is kept all the same

    DebugOverlayFlags = kDebugOverlayShown;
    // A held game loses the bars and their marks, while the text line does not depend on the hold.
    DebuggerHold = 1;
    Frame();
    EXPECT_TRUE(rects_.empty());
    EXPECT_TRUE(lines_.empty());
    EXPECT_FALSE(WhiteText(0.0f).empty());
}

// A hidden overlay leaves the game's drawing as it was: a quad the game
// batched before the scene's end is drawn with the game's states and
// matrices, which stay the game's after it.
TEST_F(OverlayDraw, AHiddenOverlayLeavesTheGamesStatesMatricesAndBatchAsTheyWere)
{
    DebugOverlayFlags = 0;
    // Batches a quad and leaves it unflushed, under states and a view matrix unlike those set at
    // the end of the test, so a change by the overlay would show. The ASSERT inside returns from
    // the lambda alone, not from the test.
    auto gameQuad = [] {
        GPUState_SetRenderState(kRS_CullMode, 2);
        GPUState_SetRenderState(kRS_BlendEnable, 0);
        Matrix view;
        Matrix_Identity(view);
        view.SetTranslation(-100.0f, -50.0f, 16000.0f);
        Graphics::SetMatrix(kMatrixView, view);
        auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(kPrimTriangleStrip, nullptr, kFormatColour, 4));
        ASSERT_NE(v, nullptr);
        v[0] = {0.0f, 10.0f, 0.0f, 0xFF0000FFu};
        v[1] = {0.0f, 0.0f, 0.0f, 0xFF0000FFu};
        v[2] = {10.0f, 10.0f, 0.0f, 0xFF0000FFu};
        v[3] = {10.0f, 0.0f, 0.0f, 0xFF0000FFu};
    };
    auto view = [] {
        Matrix m;
        Graphics::GetMatrix(kMatrixView, m);
        return std::vector<float>(m.m, m.m + 16);
    };
    device_->ClearRecords();
    gameQuad();
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    // Taken by value, because clearing the records below would leave a reference dangling.
    const gpu::DrawRecord reference = device_->draws[0];

    device_->ClearRecords();
    gameQuad();
    const std::vector<float> before = view();
    // Runs while the quad is still waiting in the batch. If the hidden overlay changed a state or
    // matrix here, the quad would be drawn with it at the flush and differ from the reference.
    Overlay_Draw();
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    const gpu::DrawRecord& drawn = device_->draws[0];
    EXPECT_EQ(drawn.vertices, reference.vertices);
    EXPECT_TRUE(drawn.blend == reference.blend);
    EXPECT_TRUE(drawn.rasterizer == reference.rasterizer);
    EXPECT_TRUE(drawn.depthStencil == reference.depthStencil);
    for (int b = 0; b < gpu::kConstantBindingPoints; ++b) EXPECT_EQ(drawn.constants[b], reference.constants[b]) << b;
    EXPECT_EQ(view(), before);
    EXPECT_EQ(GPUState_GetRenderState(kRS_CullMode), 2u);
    EXPECT_EQ(GPUState_GetRenderState(kRS_BlendEnable), 0u);
    // Render states are shared by the whole program, so this test's cull and blend values are not
    // left for the next one.
    GPUState_SetRenderState(kRS_CullMode, 1);
    GPUState_SetRenderState(kRS_BlendEnable, 1);
}

// The hidden overlay still hears the clicks that open its panel.
TEST_F(OverlayDraw, AHiddenOverlayOpensItsPanelOnItsClicks)
{
    DebugOverlayFlags = 0;
    const OverlayClickSequence& seq = Overlay_PanelSequence();
    for (int32_t i = 0; i < seq.length; ++i) {
        // Centre of the step's cell at 640 x 480: column 3 would give 3 * 64 + 32 = 224.
        g_FrameMouseX = seq.steps[i].column * 64 + 32;
        g_FrameMouseY = seq.steps[i].row * 48 + 24;
        g_MouseReleased[0][0] = 1;
        Frame();
        // The release flag is up for one frame. Left set, it would make the next frame count a
        // second click.
        g_MouseReleased[0][0] = 0;
    }
    g_FrameMouseX = g_FrameMouseY = 0;
    EXPECT_EQ(DebugOverlayFlags, kOverlayPanel);
    // One more frame without a click, drawn with the panel already open.
    Frame();
    ASSERT_FALSE(rects_.empty());
    EXPECT_EQ(WhiteText(80.0f), "CLOSE");
}

TEST_F(OverlayDraw, ThePanelShowsItsLinesAndTheToggles)
{
    DebugOverlayFlags = kOverlayPanel | kOverlayToggles | kOverlayAudioPanel;
    Frame();
    ASSERT_FALSE(rects_.empty());
    // The backdrop has to be the first rectangle, since whatever is drawn later lies on top of it.
    EXPECT_EQ(rects_[0].colour, 0xC0000000u);
    EXPECT_FLOAT_EQ(rects_[0].w, 640.0f);
    EXPECT_FLOAT_EQ(rects_[0].h, 100.0f);
    const std::string version = WhiteText(40.0f);
    EXPECT_EQ(version.rfind("PellixGamesTrovikv1.0(999)[r32908]", 0), 0u) << version;  // spaces draw nothing
    EXPECT_EQ(WhiteText(80.0f), "CLOSE");
    // The labels follow the flags set above: kDebugOverlayShown is absent, so FPS reads OFF, and
    // the audio flag is present, so AUDIO reads ON.
    EXPECT_EQ(WhiteText(10.0f), "FPS:OFF");
    EXPECT_EQ(WhiteText(30.0f), "AUDIO:ON");
}

TEST_F(OverlayDraw, TabsMoveToTheNextMultipleOf64AndHighCodesAdvanceWithoutDrawing)
{
    device_->ClearRecords();
    // The width of a space serves as the unit for what follows, as the font's letters all advance
    // by the same amount.
    const float space = Overlay_DrawText(0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, " ", 1);
    ASSERT_GT(space, 0.0f);
    // The result is the distance moved, not the final x. 'A' starts at 10, the tab jumps to 64 and
    // 'B' adds one width, so the distance is 54 plus a space.
    EXPECT_FLOAT_EQ(Overlay_DrawText(10.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, "A\tB", 3), 64.0f - 10.0f + space);
    struct TabCase {
        float x, advance;
    };
    // Already on a multiple stays; left of the window rounds down too.
    for (const TabCase& c : {TabCase{64.0f, 0.0f}, TabCase{0.0f, 0.0f}, TabCase{1.0f, 63.0f},
                             TabCase{-1.0f, 1.0f}, TabCase{-100.0f, 36.0f}})
        EXPECT_FLOAT_EQ(Overlay_DrawText(c.x, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, "\t", 1), c.advance) << c.x;
    // Where char is signed, 200 is a negative value, so it must not be used directly as an index
    // into the font. It still takes up one width.
    const char high[] = {'A', char(200), 'B', 0};
    EXPECT_FLOAT_EQ(Overlay_DrawText(0.0f, 50.0f, 1.0f, 1.0f, 0xFFFFFFFFu, high, 3), 3.0f * space);
    EXPECT_EQ(Overlay_TextWidth(high, 3), int32_t(3.0f * space));
    Graphics::Flush();
    size_t quads = 0;
    for (const gpu::DrawRecord& d : device_->draws)
        if (d.stride == sizeof(Vertex24)) quads += d.vertices.size() / (6 * sizeof(Vertex24));
    EXPECT_EQ(quads, 4u);  // A, B, A, B
}

}  // namespace
