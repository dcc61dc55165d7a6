// The audio panels of the debug overlay on the recording device: the glyphs
// and rectangles that reach it are read back as texts (position, colour,
// characters) and rectangles, and compared with what each panel must show.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_debug_views.h"
#include "audio/audio_streams.h"
#include "audio/mix_loop.h"
#include "audio/ogg_audio.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/matrix.h"
#include "debug/debug_event_log.h"
#include "debug/debug_overlay.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "mixer_fixture.h"
#include "ogg_files.h"
#include "support/gpu_harness.h"

namespace {

// One run of glyphs read back from the device; x and y are those of the first vertex of its first
// glyph.
struct Text {
    float x, y;
    uint32_t colour;
    std::string text;
};

struct Rect {
    float x, y, w, h;
    uint32_t colour;
};

// The advance of one glyph, by which TextsOf turns a horizontal gap into a number of spaces.
constexpr float kGlyphWidth = 12.0f;

// Each glyph quad names its character by its cell on the font texture; a run
// of glyphs on one line and in one colour, each starting where the last
// ended (or whole spaces later), is one text.
std::vector<Text> TextsOf(const gpu::RecordingDevice& device)
{
    std::vector<Text> texts;
    // The right edge of the last glyph read. It is kept across draw records, so a text that is
    // split over two of them still joins.
    float end = 0.0f;
    for (const gpu::DrawRecord& d : device.draws) {
        // Glyphs and rectangles are told apart by their vertex stride alone; RectsOf takes the
        // records with the other vertex type.
        if (d.stride != sizeof(Vertex24)) continue;
        // Six vertices, two triangles, make one glyph.
        for (size_t at = 0; at + 6 * sizeof(Vertex24) <= d.vertices.size(); at += 6 * sizeof(Vertex24)) {
            Vertex24 v[6];
            std::memcpy(v, d.vertices.data() + at, sizeof v);
            // The font texture is read as 256 by 128 texels in cells of 16. For example, u 0.0625
            // is column 1 and v 0.25 is row 2, which gives 32 + 2 * 16 + 1 = 65, the letter A.
            // Rounding takes up the float error of the texture coordinates.
            const int column = int(std::lround(v[0].u * 256.0f)) / 16, row = int(std::lround(v[0].v * 128.0f)) / 16;
            const char c = char(32 + row * 16 + column);
            const float gap = texts.empty() ? -1.0f : (v[0].x - end) / kGlyphWidth;
            // Shadow copies can share a line and a colour, and the negative gap is what separates
            // them. A shadow of "42" that starts at -1 ends at 23, so the next copy at 1 gives a
            // gap below zero and starts a new text. Columns of one row stay apart because the
            // shadow of the next column is drawn between them.
            const bool joins = !texts.empty() && texts.back().y == v[0].y && texts.back().colour == v[0].colour &&
                               gap >= 0.0f && gap < 12.0f && gap == std::floor(gap);
            if (joins) {
                texts.back().text.append(size_t(gap), ' ');
                texts.back().text += c;
            } else {
                texts.push_back({v[0].x, v[0].y, v[0].colour, std::string(1, c)});
            }
            end = v[1].x;
        }
    }
    return texts;
}

std::vector<Rect> RectsOf(const gpu::RecordingDevice& device)
{
    std::vector<Rect> rects;
    for (const gpu::DrawRecord& d : device.draws) {
        if (d.stride != sizeof(Vertex16)) continue;
        // The four corners come as bottom left, top left, bottom right, top right, so vertex 1 is
        // the origin and vertex 2 supplies the far edges. AQuadIsAStripOfItsFourCorners checks
        // this order.
        for (size_t at = 0; at + 4 * sizeof(Vertex16) <= d.vertices.size(); at += 4 * sizeof(Vertex16)) {
            Vertex16 v[4];
            std::memcpy(v, d.vertices.data() + at, sizeof v);
            rects.push_back({v[1].x, v[1].y, v[2].x - v[1].x, v[2].y - v[1].y, v[1].colour});
        }
    }
    return rects;
}

// The texts in the colour (the shadows left out).
std::vector<Text> InColour(const std::vector<Text>& texts, uint32_t colour)
{
    std::vector<Text> out;
    for (const Text& t : texts)
        if (t.colour == colour) out.push_back(t);
    return out;
}

// Compares floats exactly and looks at the start of a run, so a text that was joined to the one
// before it is not found. The pointer goes into the given vector and is good until that vector
// changes, which for texts_ means the next Draw.
const Text* Find(const std::vector<Text>& texts, float x, float y, uint32_t colour)
{
    for (const Text& t : texts)
        if (t.x == x && t.y == y && t.colour == colour) return &t;
    return nullptr;
}

constexpr float kLine = 18.0f;  // the "@" glyph's 16 pixels and 2
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kSourceShadow = 0x0FF00000u;

// Each test sets up sources, calls Draw and then checks texts_ and rects_, which hold the result
// of the latest Draw and nothing from earlier ones.
class AudioPanelTest : public mixertest::MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        g_Display.backBufferWidth = 640;
        g_Display.backBufferHeight = 480;
    }
    void TearDown() override
    {
        // MakeLive adds voices to a global pool, so they are dropped here to keep them out of the
        // next test.
        g_VoicePool.voices.clear();
        MixerTest::TearDown();
    }

    // Clearing first keeps earlier draws out of the result, and the flush sends the vertices still
    // held in the batch to the device; without it the last quads would be missing from the
    // records.
    void Draw(void (*panel)() = DrawAudioDebug)
    {
        device_->ClearRecords();
        panel();
        Graphics::Flush();
        texts_ = TextsOf(*device_);
        rects_ = RectsOf(*device_);
    }

    // The voice of the source's slot in use (the source is live).
    void MakeLive(uint32_t source)
    {
        while (g_VoicePool.voices.size() < source) g_VoicePool.voices.push_back(std::make_unique<SoundVoice>());
        // Source ids start at 1, so source 2 uses voice 1. The loop above has already filled the
        // pool up to that slot, leaving the voices before it as they were.
        g_VoicePool.voices[source - 1]->inUse = true;
    }

    gpu::RecordingDevice* device_ = nullptr;
    std::vector<Text> texts_;
    std::vector<Rect> rects_;
};

// Columns in the 12-pixel overlay font: 3, 5 and 8 "M" wide.
constexpr float kX1 = 10 + 36, kX2 = kX1 + 36, kX3 = kX2 + 36, kX4 = kX3 + 36, kX5 = kX4 + 60, kX6 = kX5 + 192;
// The columns come to 46, 82, 118, 154, 214 and 406. The last one holds eight hexadecimal digits,
// 96 pixels, so the bars start at 502.
constexpr float kBars = kX6 + 96;

TEST(OverlayText, MeasuresAndDrawsWithTheOverlayFont)
{
    EXPECT_FLOAT_EQ(Overlay_LineHeight(), kLine);
    EXPECT_EQ(Overlay_TextWidth("MMMMM", 5), 60);
    EXPECT_EQ(Overlay_TextWidth("MMMMM", 2), 24);
    EXPECT_EQ(Overlay_TextWidth("", 5), 0);
    auto& device = testsupport::UseRecordingDevice();
    // Spaces advance without a glyph; a tab moves to the next multiple of 64.
    EXPECT_FLOAT_EQ(Overlay_DrawText(10.7f, 20.2f, 1.0f, 1.0f, kWhite, "A B\tC", 99), 64.0f + 12.0f - 10.0f);
    // Two glyphs of 12 pixels and 2 more make the 26.
    EXPECT_FLOAT_EQ(Overlay_PrintShadowed(0, 0, 0, kWhite, "%d", 42), 26.0f);
    Graphics::Flush();
    const std::vector<Text> texts = TextsOf(device);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "A B");
    // The start 10.7, 20.2 is cut to whole pixels, not rounded.
    EXPECT_EQ(texts[0].x, 10.0f);
    EXPECT_EQ(texts[0].y, 20.0f);
    // The tab moves C to 64 while B ends at 46. That gap is 1.5 glyphs, not a whole number, so
    // TextsOf starts a second text here instead of adding spaces to the first.
    EXPECT_EQ(texts[1].text, "C");
    EXPECT_EQ(texts[1].x, 64.0f);
    // The shadow four times around the text, then the text.
    const std::vector<Text> shadowed(texts.begin() + 2, texts.end());
    // Four shadow copies and the text itself. The text must come last, or its own shadow would
    // cover it.
    ASSERT_EQ(shadowed.size(), 5u);
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shadowed[size_t(i)].x, offsets[i][0]);
        EXPECT_EQ(shadowed[size_t(i)].y, offsets[i][1]);
        EXPECT_EQ(shadowed[size_t(i)].colour, 0u);
        EXPECT_EQ(shadowed[size_t(i)].text, "42");
    }
    EXPECT_EQ(shadowed[4].colour, kWhite);
}

TEST(OverlayText, AQuadIsAStripOfItsFourCorners)
{
    auto& device = testsupport::UseRecordingDevice();
    Overlay_Quad(5, 6, 100, 18, 0xFF0000FFu);
    Graphics::Flush();
    ASSERT_EQ(device.draws.size(), 1u);
    Vertex16 v[4];
    // Exactly four vertices, with nothing before or after them; RectsOf steps through its records
    // in groups of this size.
    ASSERT_EQ(device.draws[0].vertices.size(), sizeof v);
    std::memcpy(v, device.draws[0].vertices.data(), sizeof v);
    const float expected[4][2] = {{5, 24}, {5, 6}, {105, 24}, {105, 6}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].colour, 0xFF0000FFu);
    }
}

// The source exists but was never started, so the panel shows its two headings and no row.
TEST_F(AudioPanelTest, ANeverPlayedSourceDrawsNoRow)
{
    NewSource();
    Draw();
    const std::vector<Text> white = InColour(texts_, kWhite);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[0].text, "Audio Debug!");
    EXPECT_EQ(white[0].x, 10.0f);
    EXPECT_EQ(white[0].y, 100.0f);
    EXPECT_EQ(white[1].text, "Active Sources");
    EXPECT_EQ(white[1].y, 100.0f + kLine);
    // Two headings with four shadow copies each.
    EXPECT_EQ(InColour(texts_, kSourceShadow).size(), 8u);
    EXPECT_TRUE(rects_.empty());
}

TEST_F(AudioPanelTest, NothingWithoutAContext)
{
    alcMakeContextCurrent(nullptr);
    Draw();
    EXPECT_TRUE(texts_.empty());
    EXPECT_TRUE(rects_.empty());
    // Makes the fixture's context current again, so that the teardown finds the state the setup
    // left.
    alcMakeContextCurrent(context);
}

TEST_F(AudioPanelTest, AnAttachedBufferDrawsTextsAndNoBar)
{
    const uint32_t s = NewSource();
    const uint32_t b = NewMonoBuffer(400);
    alBufferName(b, "snd_hit");
    alSourcei(s, AL_BUFFER, int32_t(b));
    alSourcePlay(s);
    // Written by hand to give a position that is easy to recognise in hexadecimal. It lies beyond
    // the 400 frames of the buffer, which does not matter here since no bar is drawn from it.
    Source(s)->playPosition = 0x1234;
    struct Case {
        bool live;
        const char* buffer;
        const char* name;
    };
    // The same playing source is drawn twice. While no voice in the pool is in use for it, the
    // buffer column shows -1 and the name "none"; once its voice is live, both are filled in.
    for (const Case& c : {Case{false, "-1", "none"}, Case{true, "1", "snd_hit"}}) {
        SCOPED_TRACE(c.live);
        if (c.live) MakeLive(s);
        Draw();
        // The row comes below the two heading lines, at 136.
        const float y = 100.0f + 2 * kLine;
        const std::vector<Text> row = InColour(texts_, kWhite);
        const struct {
            float x;
            const char* text;
        } expected[] = {{10, "1"}, {kX1, c.buffer}, {kX2, "0"}, {kX3, "0"}, {kX4, "65536"}, {kX5, c.name},
                        {kX6, "00001234"}};
        for (const auto& e : expected) {
            const Text* t = Find(row, e.x, y, kWhite);
            ASSERT_NE(t, nullptr) << e.text;
            EXPECT_EQ(t->text, e.text);
        }
        // Bars belong to queued buffers, so one attached through AL_BUFFER gives none, even when
        // the source is live.
        EXPECT_TRUE(rects_.empty());
    }
}

TEST_F(AudioPanelTest, RowsTakeTheStateColourAndQueuesDrawBarsWithTheMarker)
{
    // One source for each state. They are created in this order because the rows checked below
    // carry the ids 1, 2 and 3 from top to bottom.
    const uint32_t playing = NewSource(), paused = NewSource(), stopped = NewSource(), initial = NewSource();
    const uint32_t buffers[2] = {NewMonoBuffer(400), NewMonoBuffer(400)};
    // The paused source is the one with a queue; the other three get a single attached buffer, so
    // every rectangle found later belongs to it.
    alSourceQueueBuffers(paused, 2, buffers);
    for (uint32_t s : {playing, stopped, initial}) alSourcei(s, AL_BUFFER, int32_t(NewMonoBuffer(400)));
    alSourcePlay(playing);
    alSourcePlay(paused);
    // The position is set while the source plays, then frozen by the pause. 100 frames is a
    // quarter of the first buffer and reads as 64 in hexadecimal.
    Source(paused)->playPosition = 100;
    alSourcePause(paused);
    alSourcePlay(stopped);
    alSourceStop(stopped);
    MakeLive(paused);
    Draw();
    const float row0 = 100.0f + 2 * kLine;
    struct Row {
        uint32_t colour;
        float y;
        const char* id;
    };
    // The colours hold alpha, blue, green and red from the top byte down, so playing is white,
    // paused yellow and stopped red.
    for (const Row& r : {Row{kWhite, row0, "1"}, Row{0xFF00FFFFu, row0 + kLine, "2"},
                         Row{0xFF0000FFu, row0 + 2 * kLine, "3"}}) {
        const Text* t = Find(texts_, 10, r.y, r.colour);
        ASSERT_NE(t, nullptr) << r.id;
        EXPECT_EQ(t->text, r.id);
    }
    EXPECT_EQ(Find(texts_, 10, row0 + 3 * kLine, kWhite), nullptr);  // the never-played source
    // The paused source: two bars in its colour, the buffer ids on them, and
    // the marker a quarter into the first (100 of 400 frames).
    const float y = row0 + kLine;
    // The order is first bar, marker, second bar: the marker is drawn straight after the bar it
    // lies on.
    ASSERT_EQ(rects_.size(), 3u);
    EXPECT_EQ(rects_[0].x, kBars);
    EXPECT_EQ(rects_[0].y, y);
    EXPECT_EQ(rects_[0].w, 100.0f);
    EXPECT_EQ(rects_[0].h, kLine);
    EXPECT_EQ(rects_[0].colour, 0xFF00FFFFu);
    // 100 of 400 frames on a bar 100 pixels wide puts the marker at 25.
    EXPECT_EQ(rects_[1].x, kBars + 25);
    EXPECT_EQ(rects_[1].w, 1.0f);
    EXPECT_EQ(rects_[1].colour, 0xFFFF0000u);
    // The second bar starts after the 100 pixels of the first and a space of 5.
    EXPECT_EQ(rects_[2].x, kBars + 105);
    EXPECT_EQ(rects_[2].colour, 0xFF00FFFFu);
    // The buffer id starts 40 pixels into its bar, so the second one is looked for at 105 + 40 =
    // 145.
    const Text* id = Find(texts_, kBars + 40, y, 0xFFFF0000u);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->text, std::to_string(buffers[0]));
    EXPECT_NE(Find(texts_, kBars + 145, y, 0xFFFF0000u), nullptr);
    EXPECT_NE(Find(texts_, kBars + 39, y - 1, 0u), nullptr);  // black shadow
    const Text* position = Find(texts_, kX6, y, 0xFF00FFFFu);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->text, "00000064");

    // Mixing moves the playing source on; the paused marker stays.
    ALu_AdvanceSources(device, 100);
    Draw();
    ASSERT_EQ(rects_.size(), 3u);
    EXPECT_EQ(rects_[1].x, kBars + 25);
    EXPECT_NE(Find(texts_, kX6, y, 0xFF00FFFFu), nullptr);
    EXPECT_EQ(Find(texts_, kX6, y, 0xFF00FFFFu)->text, "00000064");
    // The playing source has moved from 0 by the 100 frames, so it now shows the same number as
    // the paused one.
    EXPECT_EQ(Find(texts_, kX6, row0, kWhite)->text, "00000064");
}

TEST_F(AudioPanelTest, TheOverlayDrawsThePanelOnlyWithItsBitAndPutsTheRenderStateBack)
{
    // The flags are global, so they are put back at the end. The checks in between are all
    // EXPECTs, which let the test go on to that line after a failure.
    const uint32_t saved = DebugOverlayFlags;
    Matrix world;
    Matrix_Identity(world);
    world.SetTranslation(5.0f, 6.0f, 7.0f);
    // A translation that differs from identity, and the two render states below, would show any
    // change the overlay leaves behind.
    Graphics::SetMatrix(kMatrixWorld, world);
    GPUState_SetRenderState(kRS_CullMode, 2);
    GPUState_SetRenderState(kRS_ZTestEnable, 1);
    struct Case {
        uint32_t flags;
        bool drawn;
    };
    // The state must come back in both cases, with the panel drawn and with nothing drawn.
    for (const Case& c : {Case{0, false}, Case{kOverlayAudioPanel, true}}) {
        SCOPED_TRACE(c.flags);
        DebugOverlayFlags = c.flags;
        device_->ClearRecords();
        Overlay_Draw();
        Graphics::Flush();
        EXPECT_EQ(!device_->draws.empty(), c.drawn);
        Matrix now;
        Graphics::GetMatrix(kMatrixWorld, now);
        EXPECT_EQ(std::memcmp(&now, &world, sizeof now), 0);
        EXPECT_EQ(GPUState_GetRenderState(kRS_CullMode), 2u);
        EXPECT_EQ(GPUState_GetRenderState(kRS_ZTestEnable), 1u);
    }
    DebugOverlayFlags = saved;
}

// Adds the sound system on top of the mixer: sources for voices, sounds made from one encoded
// stream, and the sync group panel in place of the source panel.
class SyncPanelTest : public AudioPanelTest {
protected:
    void SetUp() override
    {
        AudioPanelTest::SetUp();
        g_NewAudioSystem = true;
        g_AudioOff = false;
        Audio_CreateSources(128);
    }
    void TearDown() override
    {
        // Deselects the group first, then frees the voices before the sounds they may be playing.
        // The base teardown comes last, the reverse of SetUp.
        g_OggAudio.SetDebugSyncGroup(-1);
        Audio_FreeVoices();
        Audio_ClearSounds();
        g_NewAudioSystem = false;
        AudioPanelTest::TearDown();
    }

    int32_t AddSound(float gain) { return oggtest::AddOggSound(ogg_, gain); }

    void DrawGroup() { Draw(Audio_DrawSyncGroupDebug); }

    // Two channels at 22,050 Hz with 11,025 frames, half a second. The panel texts expected below
    // repeat these numbers.
    std::vector<uint8_t> ogg_ = oggtest::Encode({2, 22050, 11025}).ogg;
};

TEST_F(SyncPanelTest, NothingWithoutASelectedGroupAndTheCountForAnEmptySlot)
{
    Audio_CreateSyncGroup(false);
    // Selecting -1 turns the panel's bit off, and the panel function itself also draws nothing
    // when called directly.
    Audio_SyncGroupDebug(-1);
    EXPECT_EQ(DebugOverlayFlags, 0u);
    DrawGroup();
    EXPECT_TRUE(texts_.empty());
    // No group has the id 5, yet selecting it sets the bit. The panel then shows how many groups
    // exist and stops after that line.
    Audio_SyncGroupDebug(5);
    EXPECT_EQ(DebugOverlayFlags, uint32_t(kOverlaySyncGroupPanel));
    DrawGroup();
    const std::vector<Text> white = InColour(texts_, kWhite);
    ASSERT_EQ(white.size(), 1u);
    EXPECT_EQ(white[0].text, "Audio Sync Count 1");
    // One line with four shadow copies; this panel's shadow is opaque black, unlike that of the
    // source panel.
    EXPECT_EQ(InColour(texts_, 0xFF000000u).size(), 4u);
    EXPECT_TRUE(rects_.empty());
    Audio_DestroySyncGroup(0);
}

TEST_F(SyncPanelTest, AGroupNotStartedShowsItsLayersInTheInitialColour)
{
    const int32_t group = Audio_CreateSyncGroup(false);
    // The value returned is the channel the layer took, counted from 0.
    ASSERT_EQ(Audio_PlayInSyncGroup(group, AddSound(1.0f)), 0);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, AddSound(0.0f)), 1);
    Audio_SyncGroupDebug(group);
    DrawGroup();
    const std::vector<Text> white = InColour(texts_, kWhite);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[0].text, "Audio Sync Count 1 Debug 0, 32 channels, 0 fails");
    EXPECT_EQ(white[0].y, 100.0f);
    EXPECT_EQ(white[1].text, "0 buffers queued");
    // The heading is at 100, the queue line at 136 and the first channel at 172, one blank line
    // after each.
    EXPECT_EQ(white[1].y, 100.0f + 2 * kLine);
    EXPECT_TRUE(rects_.empty());
    const std::vector<Text> lines = InColour(texts_, 0xFF00FFFFu);
    // Every channel gets a line, those without a layer too.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0].y, 100.0f + 4 * kLine);
    // The name and format are known before the group starts, while the length and sync length
    // still read 0. The layer with gain 0 looks the same as the other, since gain decides the
    // colour only once the group plays.
    EXPECT_EQ(lines[0].text, "Channel 0 : layer.ogg : 0 bytes 2 channels 22050 hz synclen 0 (0)");
    EXPECT_EQ(lines[1].text, "Channel 1 : layer.ogg : 0 bytes 2 channels 22050 hz synclen 0 (0)");
    EXPECT_EQ(lines[2].y, 100.0f + 6 * kLine);
    // A channel without a layer shows NULL with the format 1 channel at 44,100 Hz.
    EXPECT_EQ(lines[2].text, "Channel 2 : NULL : 0 bytes 1 channels 44100 hz synclen 0 (0)");
    Audio_DestroySyncGroup(group);
}

TEST_F(SyncPanelTest, APlayingGroupDrawsItsQueueAndColoursLayersByGain)
{
    const int32_t group = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(group, AddSound(1.0f));
    Audio_PlayInSyncGroup(group, AddSound(0.0f));
    g_OggAudio.PlaySyncGroup(group);
    OggSyncThread* g = g_OggAudio.SyncGroup(group);
    int32_t state = 0;
    // The source starts some time after PlaySyncGroup returns, so its state is polled with a sleep
    // of a millisecond between tries. After 5,000 tries the assertion below fails instead of the
    // test hanging.
    for (int i = 0; i < 5000 && state != AL_PLAYING; ++i) {
        alGetSourcei(g->Source(), AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(state, AL_PLAYING);
    Audio_SyncGroupDebug(group);
    DrawGroup();
    const float bars = 100.0f + 2 * kLine;
    // Two queued buffers give two bars, with the marker between them in draw order.
    ASSERT_EQ(rects_.size(), 3u);
    EXPECT_EQ(rects_[0].x, 10.0f);
    EXPECT_EQ(rects_[0].y, bars);
    EXPECT_EQ(rects_[0].colour, kWhite);
    EXPECT_EQ(rects_[1].x, 10.0f);  // the marker at offset 0
    EXPECT_EQ(rects_[1].w, 1.0f);
    EXPECT_EQ(rects_[1].colour, 0xFF0000FFu);
    // 10 for the left edge, 100 for the first bar and 5 for the space.
    EXPECT_EQ(rects_[2].x, 115.0f);
    const Text* queued = Find(texts_, 10, bars, kWhite);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->text, "2 buffers queued");
    // Both layers are open: the audible one green, the silent one red, with
    // the stream's 11,025 frames.
    const Text* audible = Find(texts_, 10, bars + 2 * kLine, 0xFF00FF00u);
    ASSERT_NE(audible, nullptr);
    // The first 48 characters end at the first digit of the rate. The sync length is searched for
    // separately, and the number in brackets after it is left open.
    EXPECT_EQ(audible->text.substr(0, 48), "Channel 0 : layer.ogg : 11025 bytes 2 channels 2");
    EXPECT_NE(audible->text.find("synclen 11025 ("), std::string::npos);
    const Text* silent = Find(texts_, 10, bars + 3 * kLine, 0xFF0000FFu);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->text.substr(0, 12), "Channel 1 : ");
    Audio_DestroySyncGroup(group);
}

}  // namespace
