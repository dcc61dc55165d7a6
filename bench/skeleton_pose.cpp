// Posing skeletons as a room full of animated characters does each frame:
//   BM_SkeletonPose100: one frame of 100 skeleton instances of 30 bones and
//                       20 slots (each with a bounding box), track 0 mixing
//                       between two animations that key every bone and track
//                       1 playing a third; each instance poses at the next
//                       frame (state update, apply, world transforms,
//                       bounds). Target: under 2 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"

namespace {

std::string BenchSkeletonJson()
{
    std::string j = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < 30; ++i)
        j += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
             R"(", "x": 10, "rotation": 5, "length": 10})";
    j += R"(], "slots": [)";
    for (int i = 0; i < 20; ++i)
        j += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" +
             std::to_string(i + 10) + R"(", "attachment": "box"})";
    j += R"(], "skins": {"default": {)";
    for (int i = 0; i < 20; ++i)
        j += std::string(i ? ", " : "") + R"("s)" + std::to_string(i) +
             R"(": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-2, -2, 2, -2, 2, 2, -2, 2]}})";
    j += R"(}}, "animations": {)";
    const char* names[] = {"a", "b", "c"};
    for (int a = 0; a < 3; ++a) {
        j += std::string(a ? ", " : "") + "\"" + names[a] + R"(": {"bones": {)";
        for (int i = 0; i < 30; ++i)
            j += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) +
                 R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": )" + std::to_string(10 + a * 5) +
                 R"(, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 0}], "translate": [{"time": 0}, {"time": 1, "x": 3, "y": 2}]})";
        j += "}}";
    }
    j += "}}";
    return j;
}

void BM_SkeletonPose100(benchmark::State& state)
{
    spSkeletonJson* json = spSkeletonJson_create(nullptr);
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, BenchSkeletonJson().c_str());
    if (!data) {
        state.SkipWithError(json->error.c_str());
        spSkeletonJson_dispose(json);
        return;
    }
    std::vector<std::unique_ptr<CSkeletonInstance>> instances;
    for (int i = 0; i < 100; ++i) {
        auto inst = std::make_unique<CSkeletonInstance>();
        inst->Init(data);
        inst->SetMix("a", "b", 1e6f);   // keeps track 0 mixing the whole run
        inst->SetAnimation("a");
        inst->Pose(0, 0, 0, 1, 1, 0, nullptr, nullptr);
        inst->SetAnimation("b");
        inst->SetAnimationExt("c", 1);
        instances.push_back(std::move(inst));
    }
    float frame = 1;
    for (auto _ : state) {
        for (auto& inst : instances) inst->Pose(frame, 100, 200, 1, 1, 0, nullptr, nullptr);
        frame += 1;
    }
    instances.clear();
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
}
BENCHMARK(BM_SkeletonPose100)->Unit(benchmark::kMillisecond);

}  // namespace
