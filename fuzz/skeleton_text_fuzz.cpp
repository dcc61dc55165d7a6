// libFuzzer target over the skeleton texts: any atlas and skeleton JSON must
// end in skeleton data or an error text, never a crash or a read outside the
// text; what loads is posed through every animation with events reported.
//
// Input layout:
//   bytes 0-1   atlas length (little-endian, cut to what is there)
//   then        the atlas text, then the skeleton JSON text
#include <cstdint>
#include <string>

#include "core/console.h"
#include "sprite/skeleton.h"

namespace {
int g_events = 0;
void Count(spAnimationState*, spEventType, spTrackEntry*, spEvent*) { ++g_events; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    if (size < 2) return 0;
    size_t atlasLength = size_t(data[0]) | size_t(data[1]) << 8;
    if (atlasLength > size - 2) atlasLength = size - 2;
    const std::string atlasText(reinterpret_cast<const char*>(data + 2), atlasLength);
    const std::string jsonText(reinterpret_cast<const char*>(data + 2 + atlasLength), size - 2 - atlasLength);
    spAtlas* atlas = spAtlas_create(atlasText.data(), int(atlasText.size()), "", nullptr);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    spSkeletonData* skeletonData = spSkeletonJson_readSkeletonData(json, jsonText.c_str());
    if (skeletonData) {
        spSkeleton* skeleton = spSkeleton_create(skeletonData);
        spAnimationStateData* stateData = spAnimationStateData_create(skeletonData);
        spAnimationState* state = spAnimationState_create(stateData);
        state->listener = Count;
        spSkeletonBounds* bounds = spSkeletonBounds_create();
        for (size_t a = 0; a < skeletonData->animations.size() && a < 8; ++a) {
            spAnimationState_setAnimation(state, int(a % 2), skeletonData->animations[a], a % 3 != 0);
            for (float step : {0.0f, 0.3f, -0.7f, 2.5f}) {
                spAnimationState_update(state, step);
                spAnimationState_apply(state, skeleton);
                spSkeleton_updateWorldTransform(skeleton);
                spSkeletonBounds_update(bounds, skeleton, true);
            }
        }
        for (spSkin* skin : skeletonData->skins) spSkeleton_setSkin(skeleton, skin);
        spSkeleton_setSlotsToSetupPose(skeleton);
        spSkeletonBounds_dispose(bounds);
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(stateData);
        spSkeleton_dispose(skeleton);
    }
    spSkeletonData_dispose(skeletonData);
    spSkeletonJson_dispose(json);
    spAtlas_dispose(atlas);
    return 0;
}
