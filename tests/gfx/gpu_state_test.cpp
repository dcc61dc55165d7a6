// The GPU state block: requested and applied sets, dirty bits, the stack.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/state_manager.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"

namespace {

// Every test starts from a recording device with the defaults both requested and applied, so any
// dirty bit it sees comes from its own calls. Console lines are kept for the tests that expect
// stack messages.
class GPUStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseRecordingDevice();
        GPUState_ApplyDirty();  // defaults applied, nothing dirty
    }
    // Must stay above capture_, which refers to it: reverse destruction then ends the capture
    // before the console goes.
    testsupport::RecordingConsole console_;
    testsupport::ConsoleCapture capture_{DebugConsole, console_};
};

TEST_F(GPUStateTest, DefaultsAreRequestedAppliedAndAllDirtyUntilApplied)
{
    // The same defaults were already applied in SetUp, yet every bit is set again: this call marks
    // all states dirty without comparing them with the applied values.
    GPUState_SetDefaults();
    EXPECT_NE(g_GPUState.anyDirty, 0u);
    // One bit for each of the 36 render states, so bits 0 to 35 are set and the rest of the 64-bit
    // word stays 0.
    EXPECT_EQ(g_GPUState.renderDirty, (uint64_t{1} << 36) - 1);
    const struct { int index; uint32_t value; } rows[] = {
        {2, 3}, {3, 2}, {4, 1}, {6, 5}, {7, 6}, {9, 4}, {11, 5}, {12, 1}, {16, 1},
        {18, std::bit_cast<uint32_t>(1.0f)}, {23, 3}, {24, 15}, {26, 1}, {29, 8}, {31, 0xFFFFFFFFu}, {34, 5}, {35, 6}};
    for (const auto& r : rows) EXPECT_EQ(GPUState_GetRenderState(r.index), r.value) << r.index;
    // The ten words of one stage in index order, the same on all eight stages. Word 6 holds the
    // bits of a float; the others are plain integers.
    const uint32_t sampler[10] = {1, 1, 1, 1, 1, 0, std::bit_cast<uint32_t>(16.0f), 0, 16, 2};
    for (int stage = 0; stage < 8; ++stage)
        for (int word = 0; word < 10; ++word) EXPECT_EQ(GPUState_GetSamplerState(stage, word), sampler[word]);
    GPUState_ApplyDirty();
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    // The 80 sampler bits need two 64-bit words. The OR is 0 only if both words are.
    EXPECT_EQ(g_GPUState.samplerDirty[0] | g_GPUState.samplerDirty[1], 0u);
}

TEST_F(GPUStateTest, AStateSetBackToItsAppliedValueClearsItsDirtyBit)
{
    // The applied value is the default 5. Requesting 2 sets the bit and requesting 5 again clears
    // it, so a change undone before the next apply costs no device work.
    GPUState_SetRenderState(kRS_SrcBlend, 2);
    EXPECT_EQ(g_GPUState.renderDirty, uint64_t{1} << kRS_SrcBlend);
    EXPECT_NE(g_GPUState.anyDirty, 0u);
    GPUState_SetRenderState(kRS_SrcBlend, 5);
    EXPECT_EQ(g_GPUState.renderDirty, 0u);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);

    GPUState_SetSamplerState(3, kSS_MipFilter, 2);
    EXPECT_EQ(g_GPUState.anyDirty, 1u) << "a sampler change shows as bit 0";
    // Sampler bits are numbered stage * 10 + word: stage 3, word 4 is bit 34, still in the first
    // dirty word.
    EXPECT_EQ(g_GPUState.samplerDirty[0], uint64_t{1} << (3 * 10 + 4));
    GPUState_SetSamplerState(3, kSS_MipFilter, 1);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    // Stage 7 word 9 is bit 79, in the second word.
    GPUState_SetSamplerState(7, kSS_MipEnable, 0);
    // Bit 79 lies 15 places into the second word, since 79 - 64 = 15.
    EXPECT_EQ(g_GPUState.samplerDirty[1], uint64_t{1} << 15);
}

TEST_F(GPUStateTest, OutOfRangeIndicesAreIgnoredAndReadAsZero)
{
    // The first index past the end of each range: render states end at 35, stages at 7 and sampler
    // words at 9.
    GPUState_SetRenderState(36, 9);
    GPUState_SetSamplerState(8, 0, 9);
    // Without a check on the word, stage 0 word 10 would land on flat position 10, which is word 0
    // of stage 1.
    GPUState_SetSamplerState(0, 10, 9);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    EXPECT_EQ(GPUState_GetRenderState(36), 0u);
    EXPECT_EQ(GPUState_GetSamplerState(8, 0), 0u);
    EXPECT_EQ(GPUState_GetAppliedSamplerState(0, 10), 0u);
}

TEST_F(GPUStateTest, ThirtyFivePushesKeepThirtyOneLevelsAndReportFourOverflows)
{
    // Each push saves the value i at the current level. Pushes 0 to 30 fill levels 0 to 30 and
    // raise the depth to 31. Pushes 31 to 34 find no room: each reports an overflow, writes level
    // 31 and leaves the depth at 31.
    for (int i = 0; i < 35; ++i) {
        GPUState_SetRenderState(kRS_AlphaRef, static_cast<uint32_t>(i));
        GPUState_Push();
    }
    EXPECT_EQ(g_GPUState.stackDepth, 31);
    int overflows = 0;
    // Each console call is compared as a whole, and a match adds 1.
    for (const std::string& c : console_.calls) overflows += c == "GPU state stack has run out of space\n";
    EXPECT_EQ(overflows, 4);
    EXPECT_EQ(g_GPUState.stack[31][kRS_AlphaRef], 34u) << "the last push overwrote level 31";
    GPUState_Pop();
    EXPECT_EQ(g_GPUState.stackDepth, 30);
    // The pop lowers the depth to 30 before it reads, so it restores level 30. The value 34 in
    // level 31 is not what comes back.
    EXPECT_EQ(GPUState_GetRenderState(kRS_AlphaRef), 30u);
}

TEST_F(GPUStateTest, PopAtDepthZeroReportsUnderflowAndRestoresLevelZero)
{
    // Leaves the value 2 in level 0 of the stack with the depth back at 0. Popping does not erase
    // a level, so the second pop still finds it there.
    GPUState_SetRenderState(kRS_CullMode, 2);
    GPUState_Push();
    GPUState_Pop();
    GPUState_SetRenderState(kRS_CullMode, 1);
    GPUState_Pop();
    // The text holds one message, so the first, matched pop printed nothing.
    EXPECT_EQ(console_.text, "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(g_GPUState.stackDepth, 0);
    EXPECT_EQ(GPUState_GetRenderState(kRS_CullMode), 2u);
}

TEST_F(GPUStateTest, PopMarksOnlyRealChangesDirty)
{
    GPUState_Push();
    GPUState_SetRenderState(kRS_ZTestEnable, 1);
    // Applying makes 1 the applied value. The pop then requests the older value, which differs
    // from the applied one, and that difference is what sets the bit.
    GPUState_ApplyDirty();
    GPUState_Pop();
    EXPECT_EQ(g_GPUState.renderDirty, uint64_t{1} << kRS_ZTestEnable);
    // The pop restores the sampler words as well, but they equal the applied ones and stay clean.
    EXPECT_EQ(g_GPUState.samplerDirty[0] | g_GPUState.samplerDirty[1], 0u);
}

TEST_F(GPUStateTest, BlendModesSetColourAndAlphaFactors)
{
    // Mode 7 is unknown and falls back to the factors of mode 0.
    const struct { int mode; uint32_t src, dest; } rows[] = {{0, 5, 6}, {1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {7, 5, 6}};
    for (const auto& r : rows) {
        GPUState_SetBlendMode(r.mode);
        EXPECT_EQ(GPUState_GetRenderState(kRS_SrcBlend), r.src) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(kRS_DestBlend), r.dest) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(kRS_SrcBlendAlpha), r.src) << r.mode;
        EXPECT_EQ(GPUState_GetRenderState(kRS_DestBlendAlpha), r.dest) << r.mode;
    }
}

TEST_F(GPUStateTest, FilterAndRepeatSettersCoverEveryStage)
{
    GPUState_SetTexFilter(false);
    GPUState_SetTexRepeat(true);
    for (int stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_MagFilter), 0u);
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_MinFilter), 0u);
        // Repeat on is stored as 0 in both address words, which is why a true setting is checked
        // against 0 here and reads back as true below.
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_AddressU), 0u);
        EXPECT_EQ(GPUState_GetSamplerState(stage, kSS_AddressV), 0u);
    }
    EXPECT_FALSE(GPUState_GetTexFilter());
    EXPECT_TRUE(GPUState_GetTexRepeat());
    GPUState_SetLighting(true);
    EXPECT_EQ(GPUState_GetRenderState(kRS_Lighting), 1u);
}

TEST_F(GPUStateTest, FlushSendsEveryStateToTheStateManager)
{
    // Emptied so that the values found afterwards must have come from the flush. Nothing is dirty
    // at this point, so applying only the dirty states would have left the manager empty.
    g_StateManager.values = StateValues{};
    GPUState_Flush();
    EXPECT_EQ(g_StateManager.values.srcBlend, 5u);
    EXPECT_EQ(g_StateManager.values.destBlend, 6u);
    EXPECT_TRUE(g_StateManager.values.blendEnable);
    EXPECT_EQ(g_StateManager.values.colourWriteMask, 15u);
    EXPECT_EQ(g_StateManager.values.maxAnisotropy[5], 16u);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
}

// Applying the dirty states sends the same states, in the same ascending
// order, as sending every state whose bit is set one by one: render states
// (1 then 4 both write depthWrite) and samplers of both dirty words.
TEST_F(GPUStateTest, ApplyingDirtyStatesSendsExactlyTheDirtyOnesInOrder)
{
    // One requested change, for either set. The cases start from whatever the case before left
    // behind.
    struct Change {
        bool sampler;
        int index;  // render state, or stage * 10 + word
        uint32_t value;
    };
    // The cases take no change at all, the first and last index of each set, sampler bits 63 and
    // 64 on either side of the boundary between the dirty words, and a mix of both sets listed out
    // of order.
    const std::vector<std::vector<Change>> cases = {
        {},
        {{false, 0, 7}},
        {{false, 35, 1}},
        {{false, 1, 0}, {false, 4, 1}, {false, 24, 3}},
        {{true, 0, 0}},
        {{true, 63, 5}, {true, 64, 9}},
        {{true, 79, 1}, {false, 6, 2}, {true, 31, 4}},
    };
    // Brings the manager in line with the requested state before the first case, so each case
    // differs by its own changes alone.
    GPUState_Flush();
    for (size_t n = 0; n < cases.size(); ++n) {
        StateValues expected = g_StateManager.values;
        // Both runs below begin from this copy. Otherwise the second run would start with values
        // the first had already sent.
        StateValues start = expected;
        bool renderDirty[kGPURenderStates] = {};
        bool samplerDirty[kGPUSamplerStages * kGPUSamplerWords] = {};
        for (const Change& c : cases[n]) {
            if (c.sampler) {
                GPUState_SetSamplerState(c.index / 10, c.index % 10, c.value);
                samplerDirty[c.index] = true;
            } else {
                GPUState_SetRenderState(c.index, c.value);
                renderDirty[c.index] = true;
            }
        }
        // One by one, in ascending order, on a copy.
        g_StateManager.values = start;
        // Render states go before samplers, each by rising index. Where two states write the same
        // field, as 1 and 4 do, the later one decides the result, so the order is part of what is
        // checked.
        for (int i = 0; i < kGPURenderStates; ++i)
            if (renderDirty[i]) Graphics::SetRenderState(i, GPUState_GetRenderState(i));
        for (int j = 0; j < kGPUSamplerStages * kGPUSamplerWords; ++j)
            if (samplerDirty[j]) Graphics::SetSamplerState(j / 10, j % 10, GPUState_GetSamplerState(j / 10, j % 10));
        expected = g_StateManager.values;

        // Rewinds the manager alone. The direct sends above went around the GPU state block, so
        // its dirty bits are still set for ApplyDirty to work on.
        g_StateManager.values = start;
        GPUState_ApplyDirty();
        EXPECT_EQ(std::memcmp(&g_StateManager.values, &expected, sizeof expected), 0) << "case " << n;
        EXPECT_EQ(g_GPUState.anyDirty, 0u);
        // Applying must also copy the requested words into the applied set, or the next comparison
        // would mark them dirty again.
        for (int j = 0; j < kGPUSamplerStages * kGPUSamplerWords; ++j)
            EXPECT_EQ(GPUState_GetAppliedSamplerState(j / 10, j % 10), GPUState_GetSamplerState(j / 10, j % 10));
    }
}

// A flush leaves the state manager's values and dirty word as sending every
// state one by one, in ascending order, leaves them: for requested states of
// every kind and textures bound on some stages or none.
TEST_F(GPUStateTest, FlushLeavesTheStateManagerAsSendingEachStateInOrderDoes)
{
    // A seed for the generated states and the stages that have a texture while they are sent.
    struct Case {
        uint32_t seed;
        std::vector<int> boundStages;
    };
    const std::vector<Case> cases = {{1, {}}, {2, {0}}, {3, {2, 7}}, {4, {0, 1, 2, 3, 4, 5, 6, 7}}, {5, {5}}};
    for (const Case& c : cases) {
        // Clears the textures of the case before, so just the stages listed for this one are
        // bound.
        for (int stage = 0; stage < 8; ++stage) Graphics::SetTexture(stage, nullptr);
        for (int stage : c.boundStages) Graphics::SetTexture(stage, testsupport::MakeTexture(4, 4));
        // The generator must not start at 0, because shifting and xoring 0 gives 0 for ever. Seeds
        // 1 to 5 times this odd constant are all non-zero in 32 bits.
        uint32_t x = c.seed * 2654435761u;
        // A small repeatable xorshift generator. Multiples of 7 become the bits of a float between
        // 0 and 12.375, the rest small integers from 0 to 16. For example x = 707 is a multiple of
        // 7 and gives 7 / 8 = 0.875 as a float.
        auto next = [&x] {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return x % 7 == 0 ? std::bit_cast<uint32_t>(float(x % 100) / 8.0f) : x % 17;
        };
        for (int i = 0; i < kGPURenderStates; ++i) GPUState_SetRenderState(i, next());
        for (int stage = 0; stage < kGPUSamplerStages; ++stage)
            for (int word = 0; word < kGPUSamplerWords; ++word) GPUState_SetSamplerState(stage, word, next());

        // Values and dirty word are both emptied before each of the two runs, so a difference at
        // the end can only come from how the states were sent.
        g_StateManager.values = StateValues{};
        g_StateManager.dirty = 0;
        for (int i = 0; i < kGPURenderStates; ++i) Graphics::SetRenderState(i, GPUState_GetRenderState(i));
        for (int j = 0; j < kGPUSamplerStages * kGPUSamplerWords; ++j)
            Graphics::SetSamplerState(j / 10, j % 10, GPUState_GetSamplerState(j / 10, j % 10));
        const StateValues expected = g_StateManager.values;
        const uint32_t expectedDirty = g_StateManager.dirty;

        g_StateManager.values = StateValues{};
        g_StateManager.dirty = 0;
        GPUState_Flush();
        EXPECT_EQ(std::memcmp(&g_StateManager.values, &expected, sizeof expected), 0) << "seed " << c.seed;
        // The manager's own dirty word is compared too: the same values with different dirty bits
        // would still be a different result.
        EXPECT_EQ(g_StateManager.dirty, expectedDirty) << "seed " << c.seed;
        EXPECT_EQ(g_GPUState.anyDirty, 0u);
        for (int j = 0; j < kGPUSamplerStages * kGPUSamplerWords; ++j)
            EXPECT_EQ(GPUState_GetAppliedSamplerState(j / 10, j % 10), GPUState_GetSamplerState(j / 10, j % 10));
    }
    // Textures and states are globals that outlive the fixture, so the bindings and the generated
    // values are cleared away for the tests that follow.
    for (int stage = 0; stage < 8; ++stage) Graphics::SetTexture(stage, nullptr);
    GPUState_SetDefaults();
    GPUState_ApplyDirty();
}

TEST_F(GPUStateTest, ResetRenderStatesSetsFilteringFromTheInterpolateOption)
{
    for (uint32_t flags : {0u, kDisplayFlagInterpolate}) {
        Graphics_DisplayFlags = flags;
        GPUState_ResetRenderStates();
        // Filtering follows the display option: off for flags 0, on when the interpolate bit is
        // set.
        EXPECT_EQ(GPUState_GetTexFilter(), flags != 0);
        EXPECT_EQ(GPUState_GetRenderState(kRS_BlendEnable), 1u);
        // The reset applies its states as well as requesting them, so nothing is left dirty.
        EXPECT_EQ(g_GPUState.anyDirty, 0u);
    }
    // The display flags are global, and the last round left the interpolate bit set.
    Graphics_DisplayFlags = 0;
}

}  // namespace
