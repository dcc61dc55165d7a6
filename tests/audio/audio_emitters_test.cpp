// Emitters, the listener and distance falloff: emitters created, freed and
// moved frame by frame through the tick, voices played on them read back
// through the mixer.
#include <cmath>

#include "audio/mixer_panning.h"
#include "audio_tick_fixture.h"

namespace {

using ticktest::AudioTickTest;

using EmitterTest = AudioTickTest;

TEST_F(EmitterTest, AFreedSlotIsTakenAgainWithDefaultsAndAnEmptyVoiceList)
{
    // The id returned is the slot number, taken from the lowest free one.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    // Gain, pitch, falloff and position are all moved off their defaults, so a value that survived
    // the reuse of the slot would show below.
    Audio_EmitterGain(2, 0.5f);
    Audio_EmitterPitch(2, 2.0f);
    Audio_EmitterFalloff(2, 10.0f, 20.0f, 3.0f);
    Audio_EmitterPosition(2, 1.0f, 2.0f, 3.0f);
    // Set after emitter 2 was created, so the mask 5 found at the end must have been taken when
    // the slot was used again.
    Audio_SetGlobalListenerMask(5);
    const int32_t id = Audio_PlaySound(2, 0, 1, 1);
    ASSERT_GT(id, 0);
    Audio_FreeEmitter(2);
    EXPECT_FALSE(Audio_EmitterExists(2));
    EXPECT_EQ(Voice(id)->softStop, 1);  // its voice is being stopped
    EXPECT_EQ(Audio_CreateEmitter(), 2);
    const AudioEmitter* e = Audio_GetEmitter(2);
    EXPECT_TRUE(e->active);
    // A new emitter starts with reference distance 100, maximum 100,000 and factor 1.
    EXPECT_EQ(e->falloffReference, 100.0f);
    EXPECT_EQ(e->falloffMaximum, 100000.0f);
    EXPECT_EQ(e->falloffFactor, 1.0f);
    EXPECT_EQ(e->gain, 1.0f);
    EXPECT_EQ(e->pitch, 1.0f);
    EXPECT_EQ(e->x, 0.0f);
    // The old voice may still be fading out, but it is no longer tied to the slot, so the new
    // emitter cannot move it.
    EXPECT_TRUE(e->voices.empty());
    EXPECT_EQ(e->listenerMask, 5);
    // The reused slot is not counted twice.
    EXPECT_EQ(Audio_CountEmitters(), 3);
}

TEST_F(EmitterTest, ANinthActiveEmitterGrowsTheTableByEight)
{
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    // Eight emitters fill the table exactly; the ninth finds no free slot and takes it to 16.
    EXPECT_EQ(g_AudioEmitters.size(), 8u);
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    EXPECT_EQ(g_AudioEmitters.size(), 16u);
    EXPECT_EQ(Audio_CountEmitters(), 9);
    Audio_FreeEmitter(8);
    EXPECT_EQ(Audio_CountEmitters(), 9);  // freed emitters keep their slot
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    // Slots are still free here, so the -1 comes from the switched-off audio system and not from a
    // full table.
    g_NewAudioSystem = false;
    EXPECT_EQ(Audio_CreateEmitter(), -1);
}

TEST_F(EmitterTest, SettersAndReadersCheckTheirValuesAndTheSlot)
{
    const int32_t e = Audio_CreateEmitter();
    // Negative gain and pitch are ignored and leave the default of 1 in place, whereas a pitch of
    // exactly 0 is accepted.
    Audio_EmitterGain(e, -0.5f);
    Audio_EmitterPitch(e, -1.0f);
    EXPECT_EQ(Audio_EmitterGetGain(e), 1.0f);
    EXPECT_EQ(Audio_EmitterGetPitch(e), 1.0f);
    Audio_EmitterPitch(e, 0.0f);
    EXPECT_EQ(Audio_EmitterGetPitch(e), 0.0f);
    Audio_EmitterPosition(e, 1, 2, 3);
    Audio_EmitterVelocity(e, 4, 5, 6);
    // Read in the order the values were set, so element i must be i + 1.
    const float read[] = {Audio_EmitterGetX(e),  Audio_EmitterGetY(e),  Audio_EmitterGetZ(e),
                          Audio_EmitterGetVX(e), Audio_EmitterGetVY(e), Audio_EmitterGetVZ(e)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(read[i], float(i + 1));
    Audio_EmitterSetListenerMask(e, 6);
    EXPECT_EQ(Audio_EmitterGetListenerMask(e), 6);
    // no emitter in the slot
    for (const int32_t missing : {-1, 1, 99}) {
        // The fallback values differ: gain and position read 0, but pitch and listener mask read
        // 1.
        EXPECT_EQ(Audio_EmitterGetGain(missing), 0.0f);
        EXPECT_EQ(Audio_EmitterGetPitch(missing), 1.0f);
        EXPECT_EQ(Audio_EmitterGetX(missing), 0.0f);
        EXPECT_EQ(Audio_EmitterGetListenerMask(missing), 1);
        EXPECT_FALSE(Audio_EmitterExists(missing));
        // Setting or freeing a missing emitter must simply do nothing.
        Audio_EmitterPosition(missing, 1, 1, 1);
        Audio_FreeEmitter(missing);
    }
    g_NewAudioSystem = false;
    // With the system off, the readers give the same fallbacks even for an emitter that exists;
    // its x was set to 1 above.
    EXPECT_EQ(Audio_EmitterGetX(e), 0.0f);
    EXPECT_EQ(Audio_EmitterGetGain(e), 0.0f);
    EXPECT_EQ(Audio_EmitterGetListenerMask(e), 1);
}

TEST_F(EmitterTest, PlayingOnAnEmitterPlacesTheSourceThere)
{
    const int32_t e = Audio_CreateEmitter();
    Audio_EmitterPosition(e, 10, 20, 30);
    Audio_EmitterVelocity(e, 1, 2, 3);
    Audio_EmitterGain(e, 0.5f);
    Audio_EmitterPitch(e, 2.0f);
    Audio_EmitterFalloff(e, 50.0f, 500.0f, 2.0f);
    Audio_EmitterSetListenerMask(e, 3);
    Audio_SoundGain(0, 0.5f, 0);
    Audio_SoundPitch(0, 1.5f);
    const int32_t id = Audio_PlaySound(e, 0, 0, 1);
    SoundVoice* v = Voice(id);
    ASSERT_NE(v, nullptr);
    const MixerSource* s = Source(v);
    EXPECT_EQ(s->state, AL_PLAYING);
    // Sound and emitter values are multiplied: gain 0.5 * 0.5 = 0.25 and pitch 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(s->gain, 0.25f);
    EXPECT_FLOAT_EQ(s->pitch, 3.0f);
    EXPECT_EQ(s->position[0], 10.0f);
    EXPECT_EQ(s->position[2], 30.0f);
    EXPECT_EQ(s->velocity[1], 2.0f);
    EXPECT_EQ(s->referenceDistance, 50.0f);
    EXPECT_EQ(s->maxDistance, 500.0f);
    EXPECT_EQ(s->rolloffFactor, 2.0f);
    EXPECT_EQ(s->distanceModel, AL_NONE);  // no model set yet: no attenuation
    // The voice takes its mask from the emitter it is played on.
    EXPECT_EQ(v->listenerMask, 3);
    EXPECT_EQ(v->emitter, e);
    EXPECT_FALSE(v->loop);
    // the pitch and falloff setters reach the playing voice at once
    Audio_EmitterPitch(e, 0.5f);
    // The sound's pitch still counts: 1.5 * 0.5 = 0.75, with no tick in between.
    EXPECT_FLOAT_EQ(Source(v)->pitch, 0.75f);
    Audio_EmitterFalloff(e, 5.0f, 6.0f, 0.5f);
    EXPECT_EQ(Source(v)->referenceDistance, 5.0f);
    EXPECT_EQ(Source(v)->maxDistance, 6.0f);
    EXPECT_EQ(Source(v)->rolloffFactor, 0.5f);
    // the emitter gain joins the product at the tick
    Audio_EmitterGain(e, 0.25f);
    // Still the old product; after the tick it is 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.25f);
    TickAt(2000000);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.125f);
}

TEST_F(EmitterTest, PlayingOnAMissingOrFreedEmitterGivesMinusOne)
{
    const int32_t e = Audio_CreateEmitter();
    Audio_FreeEmitter(e);
    int32_t result = 0;
    // A freed slot prints a message, while a number with no slot, 40 below, fails silently. Both
    // return -1.
    EXPECT_EQ(Printed([&] { result = Audio_PlaySound(e, 0, 0, 1); }),
              "Audio_PlaySound Attempting to play sound on inactive emitter 0\n");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Printed([&] { result = Audio_PlaySound(40, 0, 0, 1); }), "");
    EXPECT_EQ(result, -1);
    // Takes slot 0 again, so e names an active emitter from here on and the remaining failures
    // come from the sound. Those return 0, not -1.
    Audio_CreateEmitter();
    EXPECT_EQ(Printed([&] { result = Audio_PlaySound(e, 77, 0, 1); }), "Error: no sound exists for soundid 77\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Printed([&] { result = Audio_PlaySound(e, 2, 0, 1); }), "g: Audio Group 2 is not loaded\n");
    EXPECT_EQ(result, 0);
}

TEST_F(EmitterTest, VoicesFollowTheirEmitterAtTheNextTickAndEndedOnesLeaveIt)
{
    const int32_t e = Audio_CreateEmitter();
    SoundVoice* first = Voice(Audio_PlaySound(e, 0, 1, 1));
    SoundVoice* second = Voice(Audio_PlaySound(e, 1, 1, 1));
    ASSERT_TRUE(first && second);
    // Each frame checks the position on both sides of the tick: after a move to 2 the source is
    // still at 1, and the tick brings it to 2.
    for (int frame = 1; frame <= 3; ++frame) {
        Audio_EmitterPosition(e, float(frame), 0, 0);
        Audio_EmitterVelocity(e, 0, float(frame), 0);
        EXPECT_EQ(Source(first)->position[0], float(frame - 1));  // not before the tick
        TickAt(1000000 + frame * 16000);
        EXPECT_EQ(Source(first)->position[0], float(frame));
        EXPECT_EQ(Source(second)->position[0], float(frame));
        EXPECT_EQ(Source(second)->velocity[1], float(frame));
    }
    // Stopping the mixer source directly leaves the voice marked as in use; the next tick notices
    // the end and releases it.
    alSourceStop(SourceOf(second));  // the sound ended
    Audio_EmitterPosition(e, 9, 0, 0);
    TickAt(2000000);
    EXPECT_FALSE(second->inUse);
    EXPECT_EQ(second->emitter, -1);
    // The ended voice keeps the position of frame 3, while the one still playing follows the
    // emitter to 9.
    EXPECT_EQ(Source(second)->position[0], 3.0f);
    EXPECT_EQ(Source(first)->position[0], 9.0f);
    const AudioEmitter* emitter = Audio_GetEmitter(e);
    // The place of an ended voice is set to -1 and not erased, so the list keeps its length and
    // the other entries stay where they are.
    ASSERT_EQ(emitter->voices.size(), 2u);
    EXPECT_EQ(emitter->voices[0], first->sourceIndex);
    EXPECT_EQ(emitter->voices[1], -1);
    // the next voice takes the emptied slot
    SoundVoice* third = Voice(Audio_PlaySound(e, 1, 0, 1));
    ASSERT_NE(third, nullptr);
    // Reading through the same pointer is fine, as no emitter was created since it was fetched and
    // the table has not grown.
    EXPECT_EQ(emitter->voices[1], third->sourceIndex);
}

TEST_F(EmitterTest, AReleasedOrReusedVoiceLeavesItsEmitter)
{
    const int32_t e = Audio_CreateEmitter();
    const int32_t id = Audio_PlaySound(e, 0, 1, 1);
    SoundVoice* v = Voice(id);
    // This stop takes effect at once, so the voice has left the emitter before any tick.
    Audio_StopVoice(v, true);
    EXPECT_EQ(v->emitter, -1);
    EXPECT_EQ(Audio_GetEmitter(e)->voices[0], -1);
    // the same voice played plainly is not moved by the emitter any more
    SoundVoice* again = Voice(Audio_PlaySimpleSound(0, 1, 1));
    // The released voice is handed out again, which is the case under test: a stale entry in the
    // emitter would now move an unrelated sound.
    ASSERT_EQ(again, v);
    Audio_EmitterPosition(e, 7, 7, 7);
    TickAt(2000000);
    EXPECT_EQ(Source(v)->position[0], 0.0f);
}

TEST_F(EmitterTest, TheListenerReachesTheMixerAtTheTickAndOnlyIndexZeroCounts)
{
    ALCcontext* context = alcGetCurrentContext();
    Audio_ListenerSetPosition(0, 1, 2, 3);
    Audio_ListenerSetVelocity(0, 4, 5, 6);
    // The first three numbers are the forward direction, the last three the up direction.
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    Audio_ListenerSetOrientation(0, orientation);
    // Ignored, because the index is not 0; otherwise the tick would bring 9 and not 1 to the
    // mixer.
    Audio_ListenerSetPosition(1, 9, 9, 9);
    // The setters store the values, and the tick passes them on.
    EXPECT_EQ(context->listenerPosition[0], 0.0f);
    TickAt(2000000);
    EXPECT_EQ(context->listenerPosition[0], 1.0f);
    EXPECT_EQ(context->listenerPosition[2], 3.0f);
    EXPECT_EQ(context->listenerVelocity[1], 5.0f);
    EXPECT_EQ(context->listenerForward[0], 1.0f);
    EXPECT_EQ(context->listenerUp[2], 1.0f);
    EXPECT_EQ(Audio_GetListenerCount(), 1);
}

TEST_F(EmitterTest, TheMasterGainIsListenerZerosAndReachesTheMixerAtOnce)
{
    ALCcontext* context = alcGetCurrentContext();
    Audio_SetMasterGain(1, 0.5f);
    EXPECT_EQ(context->listenerGain, 1.0f);
    // The getter also gives 0 for an index other than 0, whatever was set there.
    EXPECT_EQ(Audio_GetMasterGain(1), 0.0f);
    EXPECT_EQ(Audio_GetMasterGain(0), 1.0f);
    Audio_SetMasterGain(0, 0.5f);
    // No tick is needed, unlike for the listener's position.
    EXPECT_EQ(context->listenerGain, 0.5f);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.5f);
    // A negative gain is raised to 0.
    Audio_SetMasterGain(0, -2.0f);
    EXPECT_EQ(context->listenerGain, 0.0f);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.0f);
    g_AudioListener.reset();
    EXPECT_EQ(Audio_GetMasterGain(0), 0.0f);
}

TEST_F(EmitterTest, TheListenerMapsHoldItsValuesAndTheDefaultListener)
{
    Audio_ListenerSetPosition(0, 1, 2, 3);
    const int32_t data = Audio_ListenerGetData(0);
    // Position comes from the call above; the rest are defaults: no velocity, looking along z,
    // with y up.
    const struct {
        const char* key;
        double value;
    } expected[] = {{"x", 1},        {"y", 2},        {"z", 3},        {"vx", 0},   {"vy", 0},   {"vz", 0},
                    {"lookat_x", 0}, {"lookat_y", 0}, {"lookat_z", 1}, {"up_x", 0}, {"up_y", 1}, {"up_z", 0}};
    for (const auto& x : expected) EXPECT_EQ(MapReal(data, x.key), x.value) << x.key;
    // The map is created for the caller, who has to destroy it.
    DsMap_Destroy(data);
    EXPECT_EQ(Audio_ListenerGetData(1), -1);
    const int32_t info = Audio_GetListenerInfo(0);
    EXPECT_EQ(MapText(info, "name"), "default");
    EXPECT_EQ(MapReal(info, "mask"), 1.0);
    EXPECT_EQ(MapReal(info, "index"), 0.0);
    DsMap_Destroy(info);
    EXPECT_EQ(Audio_GetListenerInfo(1), -1);
    g_AudioListener.reset();
    // Without a listener even index 0 gives -1.
    EXPECT_EQ(Audio_ListenerGetData(0), -1);
}

TEST_F(EmitterTest, FalloffCodesMapToTheMixersDistanceModels)
{
    const int32_t models[] = {AL_NONE,
                              AL_INVERSE_DISTANCE,
                              AL_INVERSE_DISTANCE_CLAMPED,
                              AL_LINEAR_DISTANCE,
                              AL_LINEAR_DISTANCE_CLAMPED,
                              AL_EXPONENT_DISTANCE,
                              AL_EXPONENT_DISTANCE_CLAMPED};
    // The code is the index into the table. Both the library's value and that of the current
    // context must change at once.
    for (int32_t code = 0; code < 7; ++code) {
        Audio_SetFalloffModel(code);
        EXPECT_EQ(Audio_GetDistanceModel(), models[code]);
        EXPECT_EQ(alcGetCurrentContext()->distanceModel, models[code]);
    }
}

TEST_F(EmitterTest, AnUnknownFalloffModelIsKeptAndPositionedPlaysAreNotAttenuated)
{
    EXPECT_EQ(Printed([] { Audio_SetFalloffModel(9); }), "Attempting to set audio falloff to unknown model\n");
    EXPECT_EQ(g_AudioFalloffModel, 9);
    const int32_t e = Audio_CreateEmitter();
    Audio_EmitterPosition(e, 0, 0, 1000);
    // Two ways to place a sound 1,000 away, on an emitter and at a given point, each with a
    // reference distance of 100, so any working model would make it quieter.
    int32_t on = 0, at = 0;
    EXPECT_EQ(Printed([&] { on = Audio_PlaySound(e, 0, 0, 1); }), "Audio falloff is an unknown model\n");
    EXPECT_EQ(Printed([&] { at = Audio_PlaySoundAt(1, 0, 0, 1000, 100, 100000, 1, false, 1); }),
              "Audio falloff is an unknown model\n");
    for (const int32_t id : {on, at}) {
        const MixerSource* s = Source(Voice(id));
        EXPECT_EQ(s->distanceModel, -1);
        // The source s is live, so moving it to distance 1 between the two calls changes what the
        // second one computes from. Equal gains mean distance had no effect.
        const MixerGainSet far = ALu_ComputeSourceGains(s, alcGetCurrentContext(), device(), 1.0f);
        alSource3f(SourceOf(Voice(id)), AL_POSITION, 0, 0, 1);
        const MixerGainSet near = ALu_ComputeSourceGains(s, alcGetCurrentContext(), device(), 1.0f);
        EXPECT_FLOAT_EQ(far.gains[0], near.gains[0]);
    }
}

TEST_F(EmitterTest, WithInverseDistanceAVoiceAtTwiceTheReferencePlaysAtHalfGain)
{
    // Code 1 is the inverse distance model without clamping.
    Audio_SetFalloffModel(1);
    const int32_t e = Audio_CreateEmitter();
    Audio_EmitterPosition(e, 0, 0, 100);
    SoundVoice* atReference = Voice(Audio_PlaySound(e, 0, 0, 1));
    Audio_EmitterPosition(e, 0, 0, 200);
    TickAt(2000000);
    SoundVoice* atTwice = Voice(Audio_PlaySound(e, 1, 0, 1));
    ASSERT_TRUE(atReference && atTwice);
    EXPECT_EQ(Source(atTwice)->distanceModel, AL_INVERSE_DISTANCE);
    // The tick moved this voice to 200 along with its emitter, so it is put back at the reference
    // distance by hand.
    alSource3f(SourceOf(atReference), AL_POSITION, 0, 0, 100);
    const MixerGainSet one = ALu_ComputeSourceGains(Source(atReference), alcGetCurrentContext(), device(), 1.0f);
    const MixerGainSet half = ALu_ComputeSourceGains(Source(atTwice), alcGetCurrentContext(), device(), 1.0f);
    // Guards the comparison below, which would also hold if both voices were silent.
    ASSERT_GT(one.gains[0] + one.gains[1], 0.0f);
    // Inverse distance gives 100 / (100 + 1 * (200 - 100)) = 0.5 at 200, and 1 at the reference
    // distance.
    EXPECT_FLOAT_EQ(half.gains[0], one.gains[0] * 0.5f);
    EXPECT_FLOAT_EQ(half.gains[1], one.gains[1] * 0.5f);
}

}  // namespace
