// Seeds of effect_chunk_fuzz: data files with FEDS chunks made by the
// data-file writer: a filter with parameters of every type, a script effect,
// and a description whose JSON text is cut short.
#include <cstdio>
#include <string>

#include "data_file_writer.h"
#include "effects_chunk_writer.h"
#include "seed_writer.h"

namespace {

constexpr const char* kBlur = R"({"name":"_filter_blur","displayname":"Blur","type":"filter","parameters":[
{"name":"u_size","type":"float","elements":2,"arraysize":2,"defaults":[1,2,3,4],"min":[0,0],"max":[9,9]},
{"name":"u_steps","type":"int","elements":1,"default":5,"min":1,"max":20},
{"name":"u_on","type":"bool","elements":1,"default":true},
{"name":"u_noise","type":"sampler","elements":1,"default":"spr_noise"},3]})";

bool Write(const std::filesystem::path& path, std::vector<kvtool::EffectSpec> effects)
{
    kvtool::DataFileWriter w;
    kvtool::SetEffectsChunk(w, std::move(effects));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return WriteSeedFile(path, bytes.data(), bytes.size());
}

bool WriteEffectSeeds(const std::filesystem::path& folder)
{
    return Write(folder / "effects.win", {{"_filter_blur", kBlur},
                                          {"_effect_rain", R"({"name":"_effect_rain","type":"effect"})"}}) &&
           Write(folder / "cut.win", {{"_filter_blur", R"({"name":"_filter_blur","parameters":[{"na)"}});
}

const SeedWriterRegistration kRegistration("effect_chunk_fuzz", WriteEffectSeeds);

}  // namespace
