// The start-up driver. The order of the steps is a contract: later steps and
// other subsystems rely on what earlier ones made (the built-ins are
// registered by the header pre-scan before any window exists, the chunk walk
// needs the device and the virtual machine, preparation needs every chunk).
// Every step is named to the step hook before it runs, so tests can check the
// order without a window or a device.
#include "game/startup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "audio/audio_startup.h"
#include "core/builtin_images.h"
#include "core/console.h"
#include "core/digest.h"
#include "core/file_system.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "data/buffer_async.h"
#include "data/buffer_table.h"
#include "data/builtins_ds.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "game/gen8.h"
#include "data/file_slots.h"
#include "data/file_whole.h"
#include "debug/debug_output.h"
#include "debug/debugger_link.h"
#include "debug/profiler.h"
#include "gfx/display.h"
#include "gfx/camera.h"
#include "gfx/game_window.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/mouse_mapping.h"
#include "gfx/render_targets.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_buffer.h"
#include "game/async_queue.h"
#include "game/builtins_gif.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "game/error_dialog.h"
#include "game/frame_step.h"
#include "game/game_loop_state.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/main_loop.h"
#include "game/main_window.h"
#include "game/object_definitions.h"
#include "game/options.h"
#include "game/options_ini.h"
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "game/script_prepare.h"
#include "game/timelines.h"
#include "gfx/effects_manager.h"
#include "gfx/shutdown_steps.h"
#include "input/dialog_requests.h"
#include "input/gestures.h"
#include "input/io_state.h"
#include "input/high_score_table.h"
#include "net/external_functions.h"
#include "net/socket_table.h"
#include "net/extension_packages.h"
#include "net/achievement_queue.h"
#include "net/script_callbacks.h"
#include "net/steam.h"
#include "physics/motion_grid.h"
#include "physics/particle_draw.h"
#include "physics/particle_systems.h"
#include "physics/path_table.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/thread.h"
#include "room/room_table.h"
#include "sequence/sequence_startup.h"
#include "sprite/sprite_table.h"
#include "sprite/font_table.h"
#include "sprite/background_table.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/text_layout.h"
#include "objmodel/services.h"
#include "vm/breakpoints.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/constants.h"
#include "vm/global_scope.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/unhandled_exception.h"
#include "vm/variable_names.h"

// Written by SetReleaseMode, which also switches the grid accessors and the vertex handlers;
// checking is on until then.
uint8_t CheckingFlag = 1;

namespace {

// Null means that steps run without being reported.
StartupStepHook s_stepHook = nullptr;
// Filled by GetSavePrePend once the save area has a name; empty means not known yet.
std::string s_savePrePend;
std::string s_gameFolder;
// Kept apart from the text because GetGameFolder also returns a folder while GameFilePath is null,
// and that answer must not be cached.
bool s_gameFolderKnown = false;
// The bytes of splash.png, owned here from the first draw until Splash_Draw gets a negative frame.
// They stay null for the built-in image.
char* s_splashBytes = nullptr;
size_t s_splashSize = 0;
GPUTexture* s_splashTexture = nullptr;

// KV_STEP puts this ahead of the call in a comma expression: the hook gets the call's source text,
// arguments included, and the macro still yields the call's own result, so it can stand in a
// condition.
inline void Step(const char* name)
{
    if (s_stepHook) s_stepHook(name);
}

// Names the call to the step hook, then makes it.
#define KV_STEP(call) (Step(#call), call)

constexpr uint32_t kInfoBuiltinSplash = 0x10000;
constexpr int kBuiltinSplashImage = 17;
constexpr int64_t kSplashFrameMicros = 500000;

void RunInitRuntimeSteps()
{
    // Our own wiring, not a step of the start-up order: the object model's
    // operations become reachable from the collected-object layer, and the
    // collector's shutdown forgets the prototypes cached outside its roots.
    ObjectModel_InstallServices();
    GC_AddShutdownReset(Instance_ForgetPrototype);
    // First of the named steps, so that an allocation that fails in a later one is reported
    // through OnAllocFailure.
    KV_STEP(MemoryManager::SetFailureCallback(OnAllocFailure));
    KV_STEP(EmbeddedImages_Init(EmbeddedImages_DefaultTable()));
    KV_STEP(Timing_Init());
    KV_STEP(Crc32_InitTable());
    // The common controls and GDI+ of the original platform have no
    // counterpart here: dialogs and images come from our own layers.
    KV_STEP(IO_ClearInputBlock());
    KV_STEP(MemoryManager::EnableBuckets());
    KV_STEP(Platform_InitTempDirectory());
    KV_STEP(Draw_InitCircleTable());
    KV_STEP(InitBuiltinConstants());
    KV_STEP(ViewPorts_Reset());
    KV_STEP(Particles_Init());
    KV_STEP(RunState_Init());
    KV_STEP(BuiltinVar_Init());
    // Called without KV_STEP, so the step hook does not see it; the reset after LoadGameData is
    // the one it is told about.
    GlobalVarFlags_Reset();
    KV_STEP(Path_InitTable());
    KV_STEP(HighScore_Reset());
    KV_STEP(ClearPendingLists());
    KV_STEP(InitCameraFunctions());
    KV_STEP(ProcessMessages());
}

void ShowSplash()
{
    // The splash is drawn with filtering on, as the image is scaled to the window; the previous
    // setting is put back before the game can draw.
    bool filter = GPUState_GetTexFilter();
    GPUState_SetTexFilter(true);
    // Frame 0 is presented at once. Frames 1 to 4 each sleep 500000 microseconds inside
    // Splash_Draw, ahead of their Graphics_EndFrame, which adds up to two seconds.
    for (int i = 0; i < 5; ++i) {
        Graphics_StartFrame();
        Graphics::Clear(0xFF000000, 1.0f, 1);
        Splash_Draw(i);
        Graphics_EndFrame(true);
        ProcessMessages();
        Graphics::Flush();
    }
    GPUState_SetTexFilter(filter);
    // A negative frame draws nothing and releases the splash bytes and texture.
    Splash_Draw(-1);
}

// The debug server, unless the game's header disables the debugger.
void StartDebugServer()
{
    if (g_GameData.debuggerDisabled) return;
    // Outside debug mode the option is forced on, so the next test can stop the server only in
    // debug mode, when the option is off and the game is not a version-2 one.
    if (!g_CommandLine.debugMode) g_IniOptions.debugServer = true;
    if (g_CommandLine.debugMode && !g_IniOptions.debugServer && !GameVersion2Flag) return;
    if (Debug_LinkExists()) return;
    OutputConsole->Output("Start debug server2\n");
    // Without a configured host, null is passed in its place, and a port the options did not give
    // is passed as 0.
    const bool announce = !g_IniOptions.debuggerHost.empty();
    Debug_Configure(announce ? g_IniOptions.debuggerHost.c_str() : nullptr,
                    g_IniOptions.debuggerPortGiven ? g_IniOptions.debuggerPort : 0, DebugServer_BindAddress(),
                    static_cast<int32_t>(g_GameData.debuggerPort));
    g_DebugLink.link = new DbgServer(false);
    if (KV_STEP(Debug_CreateServer())) {
        if (!GameVersion2Flag) ConsoleForwarding = true;
        DebuggerCreateIPSocket();
        // Script_Prepare reads this later in the same start-up: it waits after compiling the
        // scripts and before running the global initialisers.
        WaitForDebugger = true;
    } else {
        OutputConsole->Output("[DbgServer]Failed\n");
        // The link object was made before the server was tried, so a failure has to take it down
        // again.
        Debug_DestroyLink();
    }
}

void RunStartUpSteps()
{
    StartupConsole->Output("Create Error Form\n");
    KV_STEP(ErrorDialog_CreateState());
    KV_STEP(Tls_InitMainThreadSlot());

    // A path that is known already reaches the sandbox before the load. It is set again
    // afterwards, so that the sandbox follows whatever GameFilePath holds by then.
    if (GameFilePath) FileSandbox_SetDataFile(GameFilePath);
    if (!KV_STEP(TrovikLoadGame())) {
        Entry_EndProcess(1);
        return;
    }
    FileSandbox_SetDataFile(GameFilePath);

    StartupConsole->Output("Get Resolution\n");
    // A malformed file is refused by LoadGameData, from the error the scan leaves.
    static_cast<void>(KV_STEP(ScanGameHeader(g_GameData.image, g_GameData.size)));
    // The header read names the save area already; a file without a header
    // gets the default name here.
    if (!g_GameData.headerRead)
        FileSandbox_SetSaveName(g_GameData.projectName.c_str(), (g_GameData.infoFlags & kInfoRoamingSave) != 0);

    StartupConsole->Output("Create Window\n");
    KV_STEP(MainWindow_Create(g_GameData.windowWidth, g_GameData.windowHeight));
    StartupConsole->Output("Init Graphics\n");
    if (!KV_STEP(StartUp_InitGraphics())) return;
    StartupConsole->Output("IO Init\n");
    KV_STEP(IO_Init());
    StartupConsole->Output("Process Messages\n");
    KV_STEP(ProcessMessages());
    StartupConsole->Output("Splash!\n");
    if (!g_CommandLine.headless && Splash_ShouldShow()) KV_STEP(ShowSplash());
    StartupConsole->Output("Start Frame\n");
    KV_STEP(Graphics_StartFrame());
    StartupConsole->Output("Part Create Textures\n");
    KV_STEP(Particle_CreateTextures());
    StartupConsole->Output("Debug Init Remote Interface\n");
    KV_STEP(Debug_InitRemoteInterface());
    StartupConsole->Output("VM Init\n");
    KV_STEP(Breakpoint_ClearAll());
    KV_STEP(StartDebugServer());
    StartupConsole->Output("Create Load Form\n");
    StartupConsole->Output("Do The Work\n");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    KV_STEP(Crc32_InitTable());

    if (!KV_STEP(LoadGameData())) {
        DebugConsole->Output("Failed to load the game\n");
        // No frame runs; the exit code tells scripts and launchers it failed.
        ExitCode = 1;
        return;
    }
    FileSandbox_SetSandboxDisabled(GameOptions_ForStartUp().sandboxDisabled);
    KV_STEP(GlobalVarFlags_Reset());
    StartupConsole->Output("PrepareGame()\n");
    // On failure PrepareGame_Run has already shown the failed step's message, so nothing more is
    // reported here.
    if (!KV_STEP(PrepareGame())) return;
    // A request to end that came before the game started (during the
    // debugger's start-up wait): no game-end path to run.
    if (QuitRequested) {
        Entry_EndProcess(Entry_QuitExitCode());
        return;
    }
    KV_STEP(EffectsManager::Init());
    StartupConsole->Output("Run_Start\n");
    KV_STEP(MainLoop_Enter());
    KV_STEP(Audio_PostSystemStatus());
}

bool PrepareAudioAndRunState()
{
    KV_STEP(Audio_Init());
    KV_STEP(ResetRunState());
    return true;
}

// The steps in the table take no arguments, so this wrapper fetches the constants from the
// start-up options.
bool PrepareConstants()
{
    const StartupGameOptions& options = GameOptions_ForStartUp();
    return KV_STEP(Code_Constant_Prepare(options.constants, options.constantCount));
}

bool PrepareGraphics()
{
    KV_STEP(GPUState_Push());
    return true;
}

bool PrepareSounds()
{
    // Sounds that fail to prepare are reported by the audio layer itself.
    KV_STEP(Audio_Prepare());
    return true;
}

// The lambda delays the call, and with it the report to the step hook, until PrepareGame_Run
// reaches the row.
#define KV_PREPARE(fn) [] { return KV_STEP(fn()); }

// Each row gives a progress text, the call and a failure text, and rows run from top to bottom.
// Extensions and constants come ahead of Script_Prepare because that step already runs game code.
// When the game is asked to end during the debugger wait, Script_Prepare returns true, so the rows
// after it still run before RunStartUpSteps ends the process.
const PrepareStep kPrepareSteps[] = {
    {nullptr, PrepareAudioAndRunState, nullptr},
    {"Extension_Prepare() \n", KV_PREPARE(Extension_Prepare), "Failed to prepare extension packages."},
    {"Code_Constant_Prepare() \n", PrepareConstants, "Failed to define the constants."},
    {"Script_Prepare() \n", KV_PREPARE(Script_Prepare), "Failed to compile the scripts."},
    {"TimeLine_Prepare() \n", KV_PREPARE(TimeLine_Prepare), "Failed to compile the actions in the time lines."},
    {"Object_Prepare() \n", KV_PREPARE(Object_Prepare), "Failed to compile the actions in the objects."},
    {"Room_Prepare() \n", KV_PREPARE(Room_Prepare), nullptr},
    {nullptr, KV_PREPARE(Sequence_Prepare), "Failed to prepare Sequences"},
    {nullptr, PrepareSounds, nullptr},
    {"InitGraphics() \n", PrepareGraphics, nullptr},
};

// Game content goes first, then the display and the window, then buffers, the collector and the
// pools. ShutdownGame catches around the whole list, so an exception in one step leaves the later
// ones undone.
void RunShutdownSteps()
{
    // What a run left in the kept rooms (one ended by EndGame left none):
    // their instances go before the collector and the instance table do.
    KV_STEP(KeptRooms_Discard());
    KV_STEP(Gesture_Shutdown());
    // Flushed while the network and Steam are still up; both are shut down a few steps further on.
    KV_STEP(AchievementCache_Flush());
    // The debugger link first: its server and thread go before the sockets
    // it announces through, and nothing waits on its debugger.
    KV_STEP(Debug_DestroyLink());
    KV_STEP(Network_Shutdown());
    KV_STEP(Steam_Shutdown());
    KV_STEP(Sequences_Shutdown());
    KV_STEP(HighScore_Save());
    KV_STEP(FreeConstants());
    KV_STEP(ClearBuiltinFunctions());
    KV_STEP(CodeMain_Shutdown());
    KV_STEP(CodeVariable_Shutdown());
    KV_STEP(MotionGrid_FreeAll());
    KV_STEP(Room_Free());
    KV_STEP(Instances_FreeAll());
    KV_STEP(FreePersistentInstances());
    KV_STEP(Objects_Free());
    KV_STEP(Particles_FreeAll());
    KV_STEP(Path_FreeAll());
    KV_STEP(Sprites_Shutdown());
    KV_STEP(VertexFormats_Shutdown());
    KV_STEP(Backgrounds_Shutdown());
    KV_STEP(Textures_Shutdown());
    KV_STEP(Script_Free());
    KV_STEP(BuiltinVar_Free());
    GlobalVarFlags_Free();
    KV_STEP(Font_Free());
    KV_STEP(Text_Free());
    KV_STEP(FileHandles_CloseAll());
    KV_STEP(AsyncRequests_FreeAll());
    KV_STEP(Events_FreeTable());
    KV_STEP(TimeLines_Free());
    KV_STEP(FreeGameData());
    KV_STEP(Profiler_Free());
    KV_STEP(Graphics_ShutdownDisplay());
    KV_STEP(MainWindow_Destroy());
    KV_STEP(EffectsManager::Shutdown());
    KV_STEP(GC_PreShutdown());
    KV_STEP(Gif_CloseAll());       // before the buffers they write to
    KV_STEP(BufferAsync_Reset());  // a group still open at the end
    KV_STEP(Buffers_Shutdown());
    // The reset registered in RunInitRuntimeSteps belongs to this shutdown, so the cached
    // prototype is forgotten before the full collection below.
    KV_STEP(GC_Shutdown());
    KV_STEP(Ds_FreeAll());
    KV_STEP(ScriptCallbackQueue_Forget());  // its queue went with the pools
    KV_STEP(GC_FullCollect());
    KV_STEP(GC_ClearGenerations());
    // Extension libraries close last, once nothing can call into them; a
    // relaunch defines its external functions afresh.
    KV_STEP(Extension_FreeAll());
    KV_STEP(DLL_FreeAll());
}

}  // namespace

// Passing null turns the reporting off again.
void Startup_SetStepHook(StartupStepHook hook) { s_stepHook = hook; }

// The text is an argument to a fixed format, so percent signs in it are printed as they are; null
// becomes an empty message. The number is ignored.
void OnAllocFailure(const char* text, int)
{
    RaiseRuntimeError("%s", text ? text : "");
}

// An exception abandons the remaining steps and is handed to the unhandled-exception handler; the
// caller learns of it only through the false result.
bool InitRuntime()
{
    try {
        RunInitRuntimeSteps();
        return true;
    } catch (const QvZSLException& exception) {
        HandleUnhandledException(exception);
        return false;
    }
}

void StartUp()
{
    try {
        RunStartUpSteps();
        // Checked once the steps have returned, early returns included, so many broken skeletons
        // give one error with the count and the last message. It stays inside the try block so
        // that an exception thrown while raising it meets the same handler.
        if (int32_t errors = Skeleton_LoadErrorCount()) {
            RaiseRuntimeError(
                "Spine Errors Detected: %d errors found - last error:\n%s\n see console output for further errors",
                errors, Skeleton_LastLoadError());
        }
    } catch (const QvZSLException& exception) {
        HandleUnhandledException(exception);
    }
}

// Turns the option codes, which count from 1, into a display mode. Codes 3, 2 and 2 give 800 by
// 600 at 70 Hz with 32-bit colour. A code outside its range, 0 included, leaves its fields at -1,
// and each of the three is judged on its own.
DisplayModeRequest DisplayModeFromCodes(int32_t resolution, int32_t frequency, int32_t depth)
{
    static const int32_t kSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    static const int32_t kRates[] = {60, 70, 85, 100, 120};
    DisplayModeRequest mode{-1, -1, -1, -1};
    if (resolution >= 1 && resolution <= 6) {
        mode.width = kSizes[resolution - 1][0];
        mode.height = kSizes[resolution - 1][1];
    }
    if (frequency >= 1 && frequency <= 5) mode.refreshRate = kRates[frequency - 1];
    if (depth == 1) mode.colourDepth = 16;
    if (depth == 2) mode.colourDepth = 32;
    return mode;
}

// The display mode is requested before the display is set up, and the texture steps run only after
// that has succeeded. False comes from Graphics_InitDisplay alone; the result of the mode change
// is not looked at.
bool StartUp_InitGraphics()
{
    const StartupGameOptions& options = GameOptions_ForStartUp();
    if (options.changeDisplayMode) {
        DisplayModeRequest mode = DisplayModeFromCodes(options.resolutionCode, options.frequencyCode, options.depthCode);
        KV_STEP(Graphics::SetDisplayMode(mode.width, mode.height, mode.refreshRate, mode.colourDepth));
    }
    StartupConsole->Output("GR_D3D_Init()\n");
    if (!KV_STEP(Graphics_InitDisplay(g_GameData.windowWidth, g_GameData.windowHeight, g_GameData.infoFlags)))
        return false;
    StartupConsole->Output("Background_InitTextures()\n");
    KV_STEP(Background_InitTextures());
    StartupConsole->Output("Sprite_InitTextures()\n");
    KV_STEP(Sprite_InitTextures());
    return true;
}

// The table is static: the pointer stays valid for the whole process and the caller must not free
// it. The count pointer is written without a test, so it must not be null.
const PrepareStep* PrepareGame_Steps(int* count)
{
    *count = static_cast<int>(std::size(kPrepareSteps));
    return kPrepareSteps;
}

bool PrepareGame_Run(const PrepareStep* steps, int count)
{
    for (int i = 0; i < count; ++i) {
        if (steps[i].progress) StartupConsole->Output("%s", steps[i].progress);
        // Both conditions are needed to stop. A step that returns false without a failure text is
        // passed over: if Room_Prepare fails, the run goes on with Sequence_Prepare. The step is
        // called first, so it runs whether or not it has a text.
        if (!steps[i].run() && steps[i].failureText) {
            Platform_ShowMessage(steps[i].failureText);
            return false;
        }
    }
    StartupConsole->Output("Finished PrepareGame() \n");
    return true;
}

bool PrepareGame()
{
    int count = 0;
    const PrepareStep* steps = PrepareGame_Steps(&count);
    return PrepareGame_Run(steps, count);
}

// Part of the first preparation row, ahead of Script_Prepare, so values that the global
// initialisers assign are not overwritten here. Health, the captions and the show flags are left
// as they are.
void ResetRunState()
{
    const StartupGameOptions& options = GameOptions_ForStartUp();
    // Only version-2 games take their speed from the game data here; for others the timer keeps
    // the rate it has.
    if (GameVersion2Flag) GameFrameTimer.SetFps(g_GameData.gameSpeed);
    Draw_SetColour(options.defaultDrawColour);
    g_RunState.score = 0;
    g_RunState.lives = -1;
    g_RunState.cursorSprite = -1;
    g_RunState.transitionKind = 0;
    FrameStep_ResetCounter();
    Window_SetCursor(options.showCursor ? 0 : -1);
    GPUState_SetTexFilter(options.interpolatePixels);
}

// An exception from either step ends in the handler here; one from IO_Shutdown also skips the
// profiler's dump.
void CloseInputAndProfiler()
{
    try {
        KV_STEP(IO_Shutdown());
        KV_STEP(Profiler_FinalDump());
    } catch (const QvZSLException& exception) {
        HandleUnhandledException(exception);
    }
}

void ShutdownGame()
{
    try {
        RunShutdownSteps();
    } catch (const QvZSLException& exception) {
        HandleUnhandledException(exception);
    }
}

// The first save area with a name is kept and returned from then on, even if the sandbox's area
// changes, until SavePrePend_Forget. An area that is still empty is not kept, so an early call
// returns an empty text and a later one asks again.
std::string GetSavePrePend()
{
    if (!s_savePrePend.empty()) return s_savePrePend;
    const std::string& area = FileSandbox_SaveArea();
    if (area.empty()) return s_savePrePend;
    s_savePrePend = area;
    StartupConsole->Output("SavePrePend = %s\n", s_savePrePend.c_str());
    return s_savePrePend;
}

void SavePrePend_Forget() { s_savePrePend.clear(); }

// Returns the data file's folder with its closing separator: "games/demo/data.bin" gives
// "games/demo/", and a bare "data.bin" gives "./". A backslash is looked for only when the path
// has no forward slash.
std::string GetGameFolder()
{
    if (s_gameFolderKnown) return s_gameFolder;
    std::string path = GameFilePath ? GameFilePath : "";
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) cut = path.find_last_of('\\');
    s_gameFolder = cut == std::string::npos ? std::string("./") : path.substr(0, cut + 1);
    // With no path yet the answer is "./", but it is not marked as known, so the next call looks
    // at GameFilePath again.
    s_gameFolderKnown = GameFilePath != nullptr;
    return s_gameFolder;
}

// Needed whenever GameFilePath changes, because GetGameFolder does not compare its cached folder
// with the path.
void GameFolder_Forget()
{
    s_gameFolder.clear();
    s_gameFolderKnown = false;
}

// The header's flag decides first, without touching the disk. Otherwise the file is looked for
// only when a data file path is set, so the "./" fallback folder is not searched.
bool Splash_ShouldShow()
{
    if (g_GameData.infoFlags & kInfoBuiltinSplash) return true;
    return GameFilePath && File_ExistsUtf8((GetGameFolder() + "splash.png").c_str());
}

void Splash_Letterbox(double windowWidth, double windowHeight, double imageWidth, double imageHeight, float rect[4])
{
    rect[0] = 0.0f;
    rect[1] = 0.0f;
    rect[2] = 1.0f;
    rect[3] = 1.0f;
    // A size of zero or less would make the ratios meaningless or divide by zero; the full window
    // is returned instead.
    if (windowHeight <= 0.0 || imageHeight <= 0.0 || windowWidth <= 0.0 || imageWidth <= 0.0) return;
    double a = windowWidth / windowHeight;
    double i = imageWidth / imageHeight;
    // The window is wider than the image, so bars go left and right; in the opposite case they go
    // above and below. Equal ratios fill the window.
    if (a > i) {
        float margin = static_cast<float>((1.0 - i / a) / 2.0);
        rect[0] = margin;
        rect[2] = 1.0f - margin;
    } else if (a < i) {
        float margin = static_cast<float>((1.0 - a / i) / 2.0);
        rect[1] = margin;
        rect[3] = 1.0f - margin;
    }
}

// The first draw creates the texture and later frames reuse it, so a run of draws has to end with
// a negative frame, which frees what was loaded. After that release a new draw would load
// everything again.
void Splash_Draw(int frame)
{
    bool builtin = (g_GameData.infoFlags & kInfoBuiltinSplash) != 0;
    if (frame < 0) {
        if (s_splashBytes) MemoryManager::Free(s_splashBytes);
        s_splashBytes = nullptr;
        s_splashSize = 0;
        // The built-in image's texture is the image table's, kept for the run.
        if (!builtin && s_splashTexture) Graphics::FreeTexture(s_splashTexture);
        s_splashTexture = nullptr;
        return;
    }
    // The file's bytes outlive a failed texture creation, so the next frame tries again without
    // reading the file a second time. If the read itself failed, the next frame repeats it.
    if (!s_splashTexture) {
        if (builtin) {
            s_splashTexture = EmbeddedImages_CreateTexture(kBuiltinSplashImage);
        } else {
            if (!s_splashBytes)
                s_splashBytes = Platform_ReadWholeFile((GetGameFolder() + "splash.png").c_str(), &s_splashSize);
            if (!s_splashBytes) return;
            s_splashTexture = Graphics::CreateTextureFromMemory(s_splashBytes, s_splashSize, nullptr, false);
        }
    }
    if (!s_splashTexture) return;
    int32_t windowWidth = 0, windowHeight = 0;
    Graphics_WindowSize(&windowWidth, &windowHeight);
    float rect[4];
    Splash_Letterbox(windowWidth, windowHeight, s_splashTexture->width, s_splashTexture->height, rect);
    // The result decides the pause below: a frame that showed nothing must not hold up the
    // start-up.
    bool drawn = Graphics_DrawSplash(s_splashTexture, rect);
    // Five frames show the splash for about two seconds; nothing drawn, no wait.
    if (drawn && frame > 0) MainLoop_Clock().sleep(kSplashFrameMicros);
}

bool Splash_ShowImage() { return true; }
bool Splash_ShowVideo() { return true; }
bool Splash_ShowText() { return true; }

// Changing the mode through this function keeps the three in step; writing CheckingFlag alone
// would leave the grid accessors and vertex handlers as they were. The flag stores the value as
// given, while the other two only learn whether it is zero.
void SetReleaseMode(uint8_t checking)
{
    CheckingFlag = checking;
    InitDsGridAccessors(checking != 0);
    VertexBuilder_SelectHandlers(checking != 0);
}
