// Start-up costs of the real program, measured on child processes.
//
// StartUpMinimalGame: the korvelt program started on a packed game that
// prints one line and ends in its first room; the time is the child's CPU
// time (user + system) from exec to exit, dynamic loading included, with the
// counter "minor_faults" (the child's minor page faults). The video driver is
// SDL's dummy one (argument 0), so no GL library is loaded; argument 1 uses
// the offscreen driver, where Mesa's llvmpipe start-up dominates.
//
// LargeDataFile/load: the same program on a ~100 MB data file (thousands of
// rooms with instances and layers, code entries, strings and texture pages
// held as opaque blobs) whose first room ends the game: the chunk walk and
// every reader up to the first frame. LargeDataFile/read: a plain read of the
// same file into memory, the yardstick the load is held against. Both report
// CPU time as the benchmark time; the file is written once into the build
// folder and reused.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "pack_manifest.h"

extern char** environ;

namespace {

const std::string kFolder = KORVELT_BENCH_FOLDER;

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

// Packs a manifest (listing files in `folder`) plus `extra` additions into
// `target`; false with a message on failure.
template <typename Extra>
bool Pack(const std::string& manifest, const std::string& folder, const std::string& target, Extra extra)
{
    kvtool::DataFileWriter writer;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!kvtool::LoadPackManifest(manifest, folder, &writer, &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return false;
    }
    extra(writer);
    if (!writer.Build(&bytes, &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return false;
    }
    return WriteFile(target, bytes.data(), bytes.size());
}

const char kEndInFirstRoom[] = R"(push.s "first frame"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
)";

std::string MinimalGame()
{
    const std::string folder = kFolder + "/startup_minimal";
    const std::string target = folder + "/data.win";
    if (Exists(target)) return target;
    mkdir(folder.c_str(), 0755);
    if (!WriteFile(folder + "/create.asm", kEndInFirstRoom, sizeof kEndInFirstRoom - 1)) return "";
    const std::string manifest = R"({ "header": { "name": "minimal", "version2": true },
        "rooms": [ { "name": "rm_only", "creation": "create.asm" } ] })";
    return Pack(manifest, folder, target, [](kvtool::DataFileWriter&) {}) ? target : "";
}

constexpr int kRooms = 3000;
constexpr int kInstancesPerRoom = 30;
constexpr int kCodeEntries = 4000;
constexpr int kStrings = 100000;
constexpr int kTextures = 18;
constexpr int kTextureSide = 1024;  // 4 MiB of pixels each

std::string LargeGame()
{
    const std::string folder = kFolder + "/startup_large";
    const std::string target = folder + "/data.win";
    if (Exists(target)) return target;
    mkdir(folder.c_str(), 0755);
    if (!WriteFile(folder + "/create.asm", kEndInFirstRoom, sizeof kEndInFirstRoom - 1)) return "";
    std::ostringstream m;
    m << R"({ "header": { "name": "large", "version2": true },
        "objects": [ { "name": "obj_thing" } ], "rooms": [)";
    for (int r = 0; r < kRooms; ++r) {
        m << (r ? "," : "") << R"({ "name": "rm_)" << r << '"' << (r == 0 ? R"(, "creation": "create.asm")" : "")
          << R"(, "width": 1024, "height": 768, "layers": [ { "name": "Back", "type": "background", "depth": 200 },
             { "name": "Instances", "type": "instances", "depth": 100, "instances": [)";
        for (int i = 0; i < kInstancesPerRoom; ++i)
            m << (i ? "," : "") << R"({ "object": "obj_thing", "x": )" << (i * 32) % 1024 << R"(, "y": )" << i * 16
              << " }";
        m << "] } ] }";
    }
    m << "] }";
    bool ok = Pack(m.str(), folder, target, [](kvtool::DataFileWriter& writer) {
        for (int c = 0; c < kCodeEntries; ++c) {
            kvtool::CodeSpec code;
            code.name = "zsl_Script_filler_" + std::to_string(c);
            std::string source;
            for (int k = 0; k < 8; ++k)
                source += "push.s \"filler text " + std::to_string(c) + "." + std::to_string(k) +
                          "\"\nconv.s.v\ncall.i show_debug_message, 1\npopz.v\n";
            code.source = source;
            writer.AddScript("filler_" + std::to_string(c), writer.AddCode(code));
        }
        for (int s = 0; s < kStrings; ++s)
            writer.Intern("a string of the game's text tables, number " + std::to_string(s) +
                          ", long enough to look like a line of dialogue");
        std::vector<uint32_t> pixels(size_t(kTextureSide) * kTextureSide);
        for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = 0xFF000000u | uint32_t(p * 2654435761u >> 8);
        for (int t = 0; t < kTextures; ++t)
            writer.AddTexture(0, 0, kvtool::MakeRawTextureBlock(kTextureSide, kTextureSide, pixels));
    });
    return ok ? target : "";
}

double CpuSeconds(const rusage& u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs the program on `game` in a scratch folder; the child's usage, or
// false when it could not run or failed.
bool RunGame(const std::string& game, const char* video, rusage* usage)
{
    const std::string scratch = kFolder + "/startup_run";
    mkdir(scratch.c_str(), 0755);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, scratch.c_str());
    std::vector<std::string> env = {std::string("SDL_VIDEODRIVER=") + video, "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = KORVELT_PROGRAM, flag = "-game", path = game;
    char* argv[] = {program.data(), flag.data(), path.data(), nullptr};
    pid_t pid = 0;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    int status = 0;
    if (wait4(pid, &status, 0, usage) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunChildBenchmark(benchmark::State& state, const std::string& game, const char* video)
{
    if (game.empty()) return state.SkipWithError("the game could not be packed");
    double faults = 0;
    for (auto _ : state) {
        rusage usage{};
        if (!RunGame(game, video, &usage)) return state.SkipWithError("the program failed");
        state.SetIterationTime(CpuSeconds(usage));
        faults += double(usage.ru_minflt);
    }
    state.counters["minor_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

void StartUpMinimalGame(benchmark::State& state)
{
    RunChildBenchmark(state, MinimalGame(), state.range(0) ? "offscreen" : "dummy");
}
BENCHMARK(StartUpMinimalGame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void LargeDataFileLoad(benchmark::State& state)
{
    const std::string game = LargeGame();
    RunChildBenchmark(state, game, "dummy");
    struct stat st{};
    state.counters["bytes"] = stat(game.c_str(), &st) == 0 ? double(st.st_size) : 0.0;
}
BENCHMARK(LargeDataFileLoad)->Name("LargeDataFile/load")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void LargeDataFileRead(benchmark::State& state)
{
    const std::string game = LargeGame();
    if (game.empty()) return state.SkipWithError("the game could not be packed");
    std::vector<char> buffer;
    for (auto _ : state) {
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        int fd = open(game.c_str(), O_RDONLY);
        struct stat st{};
        fstat(fd, &st);
        buffer.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < buffer.size()) {
            ssize_t n = read(fd, buffer.data() + done, buffer.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(fd);
        std::vector<char>().swap(buffer);  // fresh pages each time, as a loading process gets
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        state.SetIterationTime(double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9);
    }
}
BENCHMARK(LargeDataFileRead)->Name("LargeDataFile/read")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
