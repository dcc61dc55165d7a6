// A mixer context over a bare device (no thread, no endpoint), current for the
// test and destroyed after it; the last error starts cleared.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"

namespace mixertest {

class MixerTest : public testing::Test {
protected:
    void SetUp() override { Open(AL_FORMAT_STEREO16); }
    void TearDown() override { Close(); }

    void Open(int32_t deviceFormat)
    {
        device = new ALCdevice_struct;
        device->format = deviceFormat;
        ALu_SetupPanning(device);
        context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
        alGetError();
    }

    void Close()
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
    }

    uint32_t NewSource()
    {
        uint32_t id = 0;
        alGenSources(1, &id);
        return id;
    }

    // A buffer over `frames` frames of mono 16-bit silence kept by the fixture.
    uint32_t NewMonoBuffer(int frames = 4, int32_t frequency = 48000)
    {
        uint32_t id = 0;
        alGenBuffers(1, &id);
        samples.emplace_back(static_cast<size_t>(frames), int16_t{0});
        alBufferData(id, AL_FORMAT_MONO16, samples.back().data(), frames * 2, frequency);
        return id;
    }

    MixerSource* Source(uint32_t id) { return mixer_detail::FindSource(context, id); }
    MixerBuffer* Buffer(uint32_t id) { return mixer_detail::FindBuffer(context, id); }

    int32_t GetI(uint32_t source, int32_t parameter)
    {
        int32_t value = -12345;
        alGetSourcei(source, parameter, &value);
        return value;
    }

    float GetF(uint32_t source, int32_t parameter)
    {
        float value = -12345.0f;
        alGetSourcef(source, parameter, &value);
        return value;
    }

    ALCdevice_struct* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<std::vector<int16_t>> samples;
};

}  // namespace mixertest
