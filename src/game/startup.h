// The phases of one run: runtime initialisation, the start-up driver (load,
// window, device, splash, chunk walk, preparation, first room), and the
// release of every subsystem at the end; plus the small services start-up
// needs (save-folder prefix, game folder, splash, release mode).
//
// Each top-level phase runs inside a catch of the script exception, which
// goes to the unhandled-exception path. Progress lines go to StartupConsole
// before each step, so "-debugoutput" shows how far a start got.
#pragma once

#include <cstdint>
#include <string>

bool InitRuntime();
void StartUp();
bool StartUp_InitGraphics();
bool PrepareGame();
void ResetRunState();
void CloseInputAndProfiler();
void ShutdownGame();

// The allocator's failure callback: raises the text as a runtime error.
void OnAllocFailure(const char* text, int flag);

// The save area with a trailing separator ("SavePrePend = %s\n" is logged
// when it is first known); empty while unknown.
std::string GetSavePrePend();
// Forgets the cached prefix, so the next game's header decides it again.
void SavePrePend_Forget();
// The game data file's folder with a trailing separator; cached.
std::string GetGameFolder();
void GameFolder_Forget();

bool Splash_ShouldShow();
void Splash_Draw(int frame);
// The image's rectangle in the window, in 0..1 units {left, top, right,
// bottom}: letterboxed to keep the image's aspect.
void Splash_Letterbox(double windowWidth, double windowHeight, double imageWidth, double imageHeight, float rect[4]);
// Nothing on this platform; success.
bool Splash_ShowImage();
bool Splash_ShowVideo();
bool Splash_ShowText();

// 1 while the game is not in release mode.
extern uint8_t CheckingFlag;
void SetReleaseMode(uint8_t checking);

// Display mode from the game options' codes; -1 for an unknown code.
struct DisplayModeRequest {
    int32_t width, height, refreshRate, colourDepth;
};
DisplayModeRequest DisplayModeFromCodes(int32_t resolution, int32_t frequency, int32_t depth);

// One preparation step: its progress line (null: none), its work and the
// fixed text shown when it fails (null: it cannot fail).
struct PrepareStep {
    const char* progress;
    bool (*run)();
    const char* failureText;
};
// PrepareGame's steps in order, and the runner that shows the first failure
// in a message box and skips the later steps.
const PrepareStep* PrepareGame_Steps(int* count);
bool PrepareGame_Run(const PrepareStep* steps, int count);

// Diagnostics: when set, called with the name of every start-up and shutdown
// step before it runs (the order is part of the contract between subsystems).
using StartupStepHook = void (*)(const char* step);
void Startup_SetStepHook(StartupStepHook hook);
