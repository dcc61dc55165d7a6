// Streamed and compressed voices on the decode threads. The mixer runs on a
// bare device with no thread: sources move only when a test advances them,
// and tests poll channel states with a bounded wait.
#include <chrono>
#include <functional>
#include <list>
#include <thread>

#include "audio/audio_gain.h"
#include "audio/audio_tick.h"
#include "audio/mix_loop.h"
#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "mixer_fixture.h"
#include "ogg_files.h"
#include "support/recording_console.h"

namespace {

using oggtest::OggSpec;
using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// A full half within 2 LSB of the reference.
bool Near(int difference) { return difference >= 0 && difference <= 2; }

// Runs voices through the real decode threads while the test alone moves playback time. The usual
// order is to play, wait for the thread to queue its buffers, Advance, then wait again for the
// refill before looking at samples.
class OggStreamTest : public mixertest::MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        g_NewAudioSystem = true;
        g_AudioOff = false;
        // Eight sources over four decode threads give each thread two channels, a count the thread
        // layout test relies on.
        Audio_CreateSources(8);
    }
    void TearDown() override
    {
        // A test that fails an ASSERT between Suspend and Resume returns early, so threads may
        // still be held here. They are released before the voices are freed.
        g_OggAudio.Resume();
        // Voices go before sounds: a channel still decoding reads through the asset that
        // Audio_ClearSounds removes.
        Audio_FreeVoices();
        Audio_ClearSounds();
        g_NewAudioSystem = false;
        // The tick stamped the mixer with the real clock.
        LastMixTime.store(0);
        AudioTickTime.store(0);
        MixerTest::TearDown();
    }

    // An asset playing `bytes` from memory. The fixture keeps a copy until
    // after TearDown has stopped the threads that read it.
    int32_t AddSound(const std::vector<uint8_t>& bytes, const char* name = "sine.ogg")
    {
        // The asset points into this copy, not into the caller's vector, which may be gone while a
        // thread still decodes.
        const std::vector<uint8_t>& ogg = kept_.emplace_back(bytes);
        auto s = std::make_unique<SoundAsset>();
        s->fileName = name;
        s->compressed = true;
        s->compressedData = ogg.data();
        s->compressedSize = uint32_t(ogg.size());
        g_SoundTables.assets.push_back(std::move(s));
        // Assets and names are pushed together so that one index means the same sound in both
        // tables.
        g_SoundTables.names.emplace_back(name);
        return int32_t(g_SoundTables.assets.size() - 1);
    }

    // Looks the voice up by the id that playing returned; nullptr when no voice carries it, as
    // after a refused play.
    static SoundVoice* Voice(int32_t id)
    {
        for (auto& v : g_VoicePool.voices)
            if (v->voiceId == id) return v.get();
        return nullptr;
    }

    // Polls until `done` holds; false after a generous bound.
    static bool WaitFor(const std::function<bool()>& done)
    {
        // 5,000 sleeps of at least 1 ms give a bound of five seconds or more, used up only when
        // the condition doesn't come true.
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, since the condition may have come true during the final sleep.
        return done();
    }

    // Returns once every command left on a running thread has been taken and
    // the pass that took it has ended.
    static void Settle()
    {
        // Two steps are needed. An empty command slot shows that the thread has taken the request,
        // but it may still be carrying it out; the suspend below waits until that pass is over.
        for (int32_t t = 0; t < g_OggAudio.ThreadCount(); ++t) {
            OggThread* thread = g_OggAudio.Thread(t);
            if (!thread->IsRunning()) continue;
            EXPECT_TRUE(WaitFor([&] {
                // Commands are read under the thread's own lock, and the lock is dropped between
                // polls so the thread can get on with its work.
                MutexLock<Mutex> lock(thread->Lock());
                for (int32_t i = 0; i < thread->ChannelCount(); ++i)
                    if (thread->Channel(i)->command != 0) return false;
                return true;
            }));
        }
        // Suspend prints a line for each running thread; a dummy console keeps those lines out of
        // the test's output.
        DummyConsole quiet;
        ConsoleCapture capture(DebugConsole, quiet);
        g_OggAudio.Suspend();
        g_OggAudio.Resume();
    }

    int32_t SourceI(const SOggChannel* c, int32_t parameter)
    {
        int32_t value = 0;
        alGetSourcei(c->source, parameter, &value);
        return value;
    }

    // The samples a channel's buffer holds now.
    const int16_t* Samples(uint32_t buffer, size_t* count)
    {
        // The count is in samples, so a stereo buffer reports twice its frames.
        const MixerBuffer* b = Buffer(buffer);
        *count = b ? size_t(b->size) / 2 : 0;
        return b ? static_cast<const int16_t*>(b->data) : nullptr;
    }

    // A list keeps its elements in place as more are added, so pointers held by earlier assets
    // stay valid. As a member it outlives TearDown, where the voices are stopped.
    std::list<std::vector<uint8_t>> kept_;

    // How far a full half in `buffer` is from the reference read from frame
    // `from` on (wrapping at its end); -1 when the buffer is not a full half.
    int HalfDifference(uint32_t buffer, const std::vector<int16_t>& reference, size_t from)
    {
        // The offset is applied to samples, which equals frames only for mono; the tests that call
        // this use mono sines.
        size_t n = 0;
        const int16_t* samples = Samples(buffer, &n);
        // A short buffer gives -1, which Near rejects, so an incomplete refill fails the check
        // instead of passing on the part that matches.
        if (n != size_t(kOggHalf) / 2) return -1;
        return oggtest::MaxDifference(samples, n, reference, from);
    }

    // Encodes, adds and plays a sine; the channel once its buffers are queued.
    SOggChannel* PlaySine(const OggSpec& spec, bool loop, SoundVoice** voice, oggtest::OggFixture* fixture)
    {
        *fixture = oggtest::Encode(spec);
        return PlayAndWait(AddSound(fixture->ogg), loop, voice);
    }

    // Moves every playing source on by `frames` device frames (48 kHz).
    void Advance(int32_t frames) { ALu_AdvanceSources(device, frames); }

    // Plays and waits until the decode thread has queued the first buffers.
    SOggChannel* PlayAndWait(int32_t sound, bool loop, SoundVoice** voice)
    {
        const int32_t id = Audio_PlaySimpleSound(sound, 1, loop ? 1 : 0);
        *voice = Voice(id);
        if (!*voice) return nullptr;
        SOggChannel* c = g_OggAudio.FindChannel((*voice)->sourceIndex, -1);
        if (!c) return nullptr;
        // A channel that couldn't open its sound goes inactive instead of opening. Accepting
        // either state lets failure tests get the channel back without waiting out the bound.
        EXPECT_TRUE(WaitFor([&] { return c->IsOpen() || c->active.load() == 0; }));
        // Being open doesn't yet mean the buffers are filled and queued; settling lets the opening
        // pass finish first.
        Settle();
        return c;
    }
};

TEST_F(OggStreamTest, ALoopingSoundRefillsAcrossItsEndWithoutAGap)
{
    // 10,000 mono frames: 20,000 bytes, so the second half crosses the end.
    oggtest::OggFixture f;
    SoundVoice* v = nullptr;
    SOggChannel* c = PlaySine({1, 48000, 10000}, true, &v, &f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->openState.load(), kOggOpenLooping);
    EXPECT_EQ(SourceI(c, AL_BUFFERS_QUEUED), 2);
    // Looping is done by the refill. If the mixer looped the source, it would repeat the queued
    // buffers instead of asking for new data.
    EXPECT_EQ(SourceI(c, AL_LOOPING), 0);
    EXPECT_PRED1(Near, HalfDifference(c->buffers[0], f.reference, 0));
    // The end's 1,808 frames, then the start's.
    EXPECT_PRED1(Near, HalfDifference(c->buffers[1], f.reference, 8192));
    // The first buffer played: refilled from frame 6,384 on, across the end again.
    Advance(8200);
    // Both conditions matter: the count shows that a buffer was finished, the queue length that
    // its refill is back on the source.
    ASSERT_TRUE(WaitFor([&] { return c->buffersPlayed.load() == 1 && SourceI(c, AL_BUFFERS_QUEUED) == 2; }));
    Settle();
    // The first two halves used 16,384 frames, which is 6,384 into the second round. This half
    // takes the remaining 3,616 frames and then 4,576 from the start.
    EXPECT_PRED1(Near, HalfDifference(c->buffers[0], f.reference, 16384 % 10000));
    EXPECT_EQ(SourceI(c, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(OggStreamTest, AShortSoundPlaysFromOneBufferAndItsVoiceIsReleasedAfterItStops)
{
    oggtest::OggFixture f;
    SoundVoice* v = nullptr;
    SOggChannel* c = PlaySine({1, 48000, 4000}, false, &v, &f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->openState.load(), kOggOpen);
    // 4,000 frames fit in one half of 8,192 and the sound doesn't loop, so there is nothing to put
    // in a second buffer.
    EXPECT_EQ(SourceI(c, AL_BUFFERS_QUEUED), 1);
    Audio_Tick();
    EXPECT_TRUE(v->inUse);
    Advance(4100);
    EXPECT_EQ(SourceI(c, AL_SOURCE_STATE), AL_STOPPED);
    // The decode thread notices the stopped source and closes the channel by itself, but the voice
    // stays in use until a tick on the test's thread releases it.
    ASSERT_TRUE(WaitFor([&] { return c->active.load() == 0; }));
    EXPECT_FALSE(c->IsOpen());
    EXPECT_TRUE(v->inUse);
    Audio_Tick();
    EXPECT_FALSE(v->inUse);
}

TEST_F(OggStreamTest, SeekingAPausedVoiceLeavesItPausedAtTheNewPositionWithNoMixerError)
{
    oggtest::OggFixture f;
    SoundVoice* v = nullptr;
    SOggChannel* c = PlaySine({1, 48000, 96000}, false, &v, &f);
    ASSERT_NE(c, nullptr);
    // Playing past the first buffer makes the finished count 1, so the 0 expected after the seek
    // proves that the seek reset it.
    Advance(8200);
    ASSERT_TRUE(WaitFor([&] { return c->buffersPlayed.load() == 1 && SourceI(c, AL_BUFFERS_QUEUED) == 2; }));
    Audio_PauseVoice(v);
    EXPECT_EQ(SourceI(c, AL_SOURCE_STATE), AL_PAUSED);
    // Clears any error left by earlier calls, so the check after the seek reports on the seek
    // alone.
    alGetError();
    g_OggAudio.SeekSound(v->sourceIndex, 1.0f);
    Settle();
    // The seek's mixer calls all succeed: an error left behind would be
    // reported by the next unrelated check (the listener's, say).
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(SourceI(c, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_EQ(c->buffersPlayed.load(), 0);
    EXPECT_EQ(SourceI(c, AL_BUFFERS_QUEUED), 2);
    // One second at 48 kHz is frame 48,000, so the first buffer must now start there.
    EXPECT_PRED1(Near, HalfDifference(c->buffers[0], f.reference, 48000));
}

TEST_F(OggStreamTest, TheTrackPositionCountsFinishedBuffersAndTheStartAndWrapsWhenLooping)
{
    // 30,000 frames at 48 kHz: 0.625 s; a buffer holds 8,192 mono frames.
    oggtest::OggFixture f;
    SoundVoice* v = nullptr;
    SOggChannel* c = PlaySine({1, 48000, 30000}, true, &v, &f);
    ASSERT_NE(c, nullptr);
    // 9,000 frames a step cross exactly one more buffer boundary each time: 9,000, 18,000, 27,000
    // and 36,000 lie past 8,192, 16,384, 24,576 and 32,768. Waiting at each step keeps the source
    // from running dry.
    for (int32_t step = 1; step <= 4; ++step) {
        Advance(9000);
        ASSERT_TRUE(WaitFor([&] { return c->buffersPlayed.load() == step && SourceI(c, AL_BUFFERS_QUEUED) == 2; }));
        Settle();
    }
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 0.625f);
    // 36,000 frames played: 0.75 s, past the end once
    EXPECT_NEAR(Audio_GetTrackPos(v->voiceId), 0.125f, 1e-5f);
    // after a seek the channel counts from its new start
    Audio_SetTrackPosition(v->voiceId, 0.5f);
    Settle();
    EXPECT_EQ(c->buffersPlayed.load(), 0);
    // 4,800 frames are 0.1 s, still inside the first buffer after the seek, so only the start and
    // the source's own offset add up to 0.6 s.
    Advance(4800);
    EXPECT_NEAR(Audio_GetTrackPos(v->voiceId), 0.6f, 1e-5f);
    Advance(4800);
    ASSERT_TRUE(WaitFor([&] { return c->buffersPlayed.load() == 1 && SourceI(c, AL_BUFFERS_QUEUED) == 2; }));
    Settle();
    // 9,600 frames since the seek put one buffer in the finished count. 0.5 s plus 0.2 s is 0.7 s,
    // which wraps to 0.075 s.
    EXPECT_NEAR(Audio_GetTrackPos(v->voiceId), 0.7f - 0.625f, 1e-5f);
}

TEST_F(OggStreamTest, TheTrackPositionOfAVoiceThatDoesNotLoopStopsAtTheLength)
{
    oggtest::OggFixture f;
    SoundVoice* v = nullptr;
    SOggChannel* c = PlaySine({1, 48000, 30000}, false, &v, &f);
    ASSERT_NE(c, nullptr);
    // 0.6 s is frame 28,800 of 30,000, which leaves the 1,200 frames mentioned below.
    Audio_SetTrackPosition(v->voiceId, 0.6f);
    Settle();
    // The source runs dry (1,200 frames were left) while its thread waits:
    // its one buffer counts whole, past the end.
    {
        DummyConsole quiet;
        ConsoleCapture capture(DebugConsole, quiet);
        // With the thread held, the stopped source isn't cleaned up before the position is read.
        g_OggAudio.Suspend();
    }
    Advance(3000);
    EXPECT_EQ(SourceI(c, AL_SOURCE_STATE), AL_STOPPED);
    // A whole buffer is about 0.171 s, and with the 0.6 s start that would give 0.771 s. The
    // result is held at the sound's length of 0.625 s.
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(v->voiceId), 0.625f);
    g_OggAudio.Resume();
}

TEST_F(OggStreamTest, ADeletedFileEndsTheVoiceWithTheThreadsMessage)
{
    const std::string path = oggtest::TempPath("deleted.ogg");
    ASSERT_TRUE(oggtest::EncodeFile({1, 22050, 1000}, path));
    auto s = std::make_unique<SoundAsset>();
    s->fileName = "deleted.ogg";
    s->streamed = s->compressed = true;
    s->resolvedPath = path;
    g_SoundTables.assets.push_back(std::move(s));
    g_SoundTables.names.emplace_back("deleted");
    // Deleted after the path was resolved, so the play request itself is accepted and the failure
    // happens later, on the decode thread.
    std::remove(path.c_str());
    SoundVoice* v = nullptr;
    SOggChannel* c = PlayAndWait(0, false, &v);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->active.load(), 0);
    RecordingConsole console;
    {
        ConsoleCapture capture(DebugConsole, console);
        // Text from a decode thread is kept on that thread until the tick prints it with the
        // thread's index, so the capture has to surround the tick rather than the play.
        Audio_Tick();
    }
    EXPECT_EQ(console.text, "ThreadIndex:(0): Could not open Ogg file " + path + "\n");
    EXPECT_FALSE(v->inUse);
}

TEST_F(OggStreamTest, AStreamedSoundWithoutAFileIsRefused)
{
    SoundAsset s;
    s.fileName = "missing.ogg";
    s.streamed = true;
    RecordingConsole console;
    {
        ConsoleCapture capture(DebugConsole, console);
        // Unlike the deleted file, a missing path is caught in the call itself: it returns -1,
        // prints at once and gives source 0 no channel.
        EXPECT_EQ(g_OggAudio.PlaySound(0, &s, false, 0, 1, -1), -1);
    }
    EXPECT_EQ(console.text, "COggAudio::PlaySound- could not find audio file for sound missing.ogg\n");
    EXPECT_EQ(g_OggAudio.FindChannel(0, -1), nullptr);
}

// `resume` tells whether a resume follows the pause; `state` is what the source must show once the
// thread has opened the sound.
struct PauseCase {
    bool resume;
    int32_t state;
};

class OggPendingPauseTest : public OggStreamTest, public testing::WithParamInterface<PauseCase> {};

// The thread is held idle, so the requests reach the channel before its start.
TEST_P(OggPendingPauseTest, APauseBeforeTheStartHoldsUnlessAResumeCancelsIt)
{
    const oggtest::OggFixture f = oggtest::Encode({2, 44100, 30000});
    const int32_t sound = AddSound(f.ogg);
    // Must come before the play. Otherwise the thread could start the source before the pause is
    // requested, and the pending case wouldn't be tested.
    g_OggAudio.Suspend();
    SoundVoice* v = Voice(Audio_PlaySimpleSound(sound, 1, 0));
    ASSERT_NE(v, nullptr);
    SOggChannel* c = g_OggAudio.FindChannel(v->sourceIndex, -1);
    ASSERT_NE(c, nullptr);
    Audio_PauseVoice(v);
    if (GetParam().resume) Audio_ResumeVoice(v);
    // Confirms that the hold worked: the requests were made while the channel was still unopened.
    EXPECT_FALSE(c->IsOpen());
    g_OggAudio.Resume();
    ASSERT_TRUE(WaitFor([&] { return c->IsOpen(); }));
    Settle();
    EXPECT_EQ(SourceI(c, AL_SOURCE_STATE), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Requests, OggPendingPauseTest,
                         testing::Values(PauseCase{false, AL_PAUSED}, PauseCase{true, AL_PLAYING}));

// A source maps to thread source % 4 and channel source / 4, so source 4 is the second channel of
// thread 0. PlaySound returns that channel index, not the source.
TEST_F(OggStreamTest, SourcesSpreadOverFourThreadsByIndex)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 22050, 1000});
    const int32_t sound = AddSound(f.ogg);
    SoundAsset* s = Audio_GetSound(sound);
    for (int32_t source = 0; source < 5; ++source) {
        EXPECT_EQ(g_OggAudio.PlaySound(source, s, false, 0, 1, -1), source / 4);
        SOggChannel* c = g_OggAudio.FindChannel(source, -1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c, g_OggAudio.Thread(source % 4)->Channel(source / 4));
        EXPECT_EQ(c->sourceIndex, source);
        EXPECT_EQ(c->source, g_VoicePool.sources[size_t(source)]);
    }
    for (int32_t t = 0; t < 4; ++t) {
        EXPECT_TRUE(g_OggAudio.Thread(t)->IsRunning());
        EXPECT_EQ(g_OggAudio.Thread(t)->FirstSource(), t);
        EXPECT_EQ(g_OggAudio.Thread(t)->ChannelCount(), 2);
    }
    EXPECT_EQ(g_OggAudio.Thread(0)->Channel(1)->sourceIndex, 4);
    EXPECT_EQ(g_OggAudio.FindChannel(0, 0), nullptr);
    // Valid sources here are 0 to 7, so 8 is the first index past the end.
    EXPECT_EQ(g_OggAudio.FindChannel(8, -1), nullptr);

    // The channel count follows the number of sources: 128 over four threads gives 32 each, and
    // channel 31 of thread 3 is source 3 + 31 * 4 = 127.
    Audio_FreeVoices();
    Audio_CreateSources(128);
    // One play for each of the first four sources reaches all four threads before their channels
    // are counted.
    for (int32_t source = 0; source < 4; ++source) g_OggAudio.PlaySound(source, s, false, 0, 1, -1);
    for (int32_t t = 0; t < 4; ++t) EXPECT_EQ(g_OggAudio.Thread(t)->ChannelCount(), 32);
    EXPECT_EQ(g_OggAudio.Thread(3)->Channel(31)->sourceIndex, 127);
    EXPECT_EQ(g_OggAudio.FindChannel(127, -1), g_OggAudio.Thread(3)->Channel(31));
}

TEST_F(OggStreamTest, AnOggVoiceIsNeverStolenByASoundOutsideTheDecoder)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 22050, 30000});
    const int32_t ogg = AddSound(f.ogg);
    auto plain = std::make_unique<SoundAsset>();
    // This asset has a ready mixer buffer and no compressed data, so it plays without a decode
    // thread.
    plain->alBuffer = int32_t(NewMonoBuffer(64));
    g_SoundTables.assets.push_back(std::move(plain));
    g_SoundTables.names.emplace_back("plain");
    const int32_t wav = int32_t(g_SoundTables.assets.size() - 1);
    // Eight looping plays take all eight sources, so the next sound can only get one by stealing.
    for (int i = 0; i < 8; ++i) ASSERT_GT(Audio_PlaySimpleSound(ogg, 1, 1), 0);
    // Even at priority 100 against 1 the plain sound is refused, and the loop below checks that no
    // voice was marked for stopping in the attempt.
    EXPECT_EQ(Audio_PlaySimpleSound(wav, 100, 0), -1);
    for (auto& v : g_VoicePool.voices) EXPECT_TRUE(v->inUse && v->oggVoice && !v->hardStopPending);
    // Another decoder sound of higher priority may take one.
    EXPECT_GT(Audio_PlaySimpleSound(ogg, 100, 0), 0);
}

TEST_F(OggStreamTest, AnImmediateStopEndsTheChannelAndTheTickReleasesTheVoice)
{
    oggtest::OggFixture f;
    SoundVoice* v = nullptr;
    SOggChannel* c = PlaySine({2, 22050, 30000}, true, &v, &f);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->IsOpen());
    // The stop is a request to the decode thread: the voice is only marked here, the channel ends
    // later, and the next tick releases the voice.
    Audio_StopVoice(v, true);
    EXPECT_TRUE(v->hardStopPending);
    ASSERT_TRUE(WaitFor([&] { return c->active.load() == 0; }));
    EXPECT_FALSE(c->IsOpen());
    // The buffers have to be off the source as well, so that nothing of this sound is left queued
    // there.
    EXPECT_EQ(SourceI(c, AL_BUFFERS_QUEUED), 0);
    Audio_Tick();
    EXPECT_FALSE(v->inUse);
}

}  // namespace

namespace {

TEST_F(OggStreamTest, ADestroyedStreamIsFreedOnceNoChannelPlaysIt)
{
    const std::vector<uint8_t>& ogg = kept_.emplace_back(oggtest::Encode({1, 48000, 96000}).ogg);
    auto& streams = g_SoundTables.streams;
    // Two streams over the same bytes: the first will be playing when both are marked destroyed,
    // the second is never played.
    for (int i = 0; i < 2; ++i) {
        auto s = std::make_unique<SoundAsset>();
        s->compressed = true;
        s->compressedData = ogg.data();
        s->compressedSize = uint32_t(ogg.size());
        streams.push_back(std::move(s));
    }
    // Looping, so the channel can't come to its end by itself before the first tick.
    ASSERT_EQ(g_OggAudio.PlaySound(0, streams[0].get(), true, 0, 1, -1), 0);
    streams[0]->destroyed = streams[1]->destroyed = true;
    Audio_Tick();
    EXPECT_NE(streams[0], nullptr);
    // A freed stream leaves an empty slot instead of being erased, so the indices of the others
    // don't shift.
    EXPECT_EQ(streams[1], nullptr);
    g_OggAudio.StopSound(0);
    SOggChannel* c = g_OggAudio.FindChannel(0, -1);
    // The stop is carried out by the thread, and the stream may be freed only after the channel
    // has gone inactive.
    ASSERT_TRUE(WaitFor([&] { return c->active.load() == 0; }));
    Audio_Tick();
    EXPECT_EQ(streams[0], nullptr);
}

}  // namespace

namespace {

TEST_F(OggStreamTest, SuspendWaitsForEachRunningThreadAndNamesIt)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 22050, 1000});
    SoundAsset* s = Audio_GetSound(AddSound(f.ogg));
    // Sources 1 and 2 start threads 1 and 2 only. Thread 0 isn't running, so Suspend neither waits
    // for it nor prints its name.
    g_OggAudio.PlaySound(1, s, false, 0, 1, -1);
    g_OggAudio.PlaySound(2, s, false, 0, 1, -1);
    RecordingConsole console;
    {
        ConsoleCapture capture(DebugConsole, console);
        g_OggAudio.Suspend();
    }
    EXPECT_EQ(console.text, "Ogg thread 1 suspended\nOgg thread 2 suspended\n");
    EXPECT_TRUE(g_OggAudio.Thread(1)->IsSuspended());
    EXPECT_FALSE(g_OggAudio.Thread(0)->IsRunning());
    g_OggAudio.Resume();
    // Resume doesn't wait for the threads to wake, so the change has to be polled, while the
    // suspended state above can be checked at once.
    EXPECT_TRUE(WaitFor([] { return !g_OggAudio.Thread(1)->IsSuspended(); }));
}

// Uses a thread object of its own that is not started, so nothing else adds or takes text.
TEST(OggThreadMessages, TextIsKeptTo2047CharactersAndTakenOnce)
{
    OggThread thread;
    EXPECT_EQ(thread.TakeMessages(), "");
    thread.AddMessage("ov_read error: -3\n");
    thread.AddMessage("ov_raw_seek error -131\n");
    EXPECT_EQ(thread.TakeMessages(), "ov_read error: -3\nov_raw_seek error -131\n");
    EXPECT_EQ(thread.TakeMessages(), "");
    const std::string line(100, 'x');
    // 30 lines of 100 characters make 3,000; what is kept is the first 2,047, that is 20 full
    // lines and 47 characters of the next. The excess is dropped without an error.
    for (int i = 0; i < 30; ++i) thread.AddMessage(line.c_str());
    EXPECT_EQ(thread.TakeMessages(), std::string(2047, 'x'));
}

}  // namespace
