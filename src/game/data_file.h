// The game data file: locating and reading it whole, the header pre-scan,
// the chunk walk and its release at shutdown.
//
// The image is one tracked block that lives until FreeGameData; records are
// used where they lie. What start-up needs of the header is kept in
// g_GameData; its defaults stand while no header has been read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IniFile;

struct LoadedGameData {
    uint8_t* image = nullptr;  // tracked block, null while nothing is loaded
    size_t size = 0;
    bool headerRead = false;
    bool debuggerDisabled = true;  // no header: nothing to debug
    bool version2 = false;
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
    uint32_t infoFlags = 2;
    double gameSpeed = 0.0;  // version-2 games: the header's frames per second
    std::string projectName;
    IniFile* optionsIni = nullptr;  // "options.ini" beside the file, kept for the run
};

extern LoadedGameData g_GameData;

// Locates and reads the file. False when no game could be read: the reason
// has been shown, and the run ends with exit code 1.
bool TrovikLoadGame();
// The pre-scan of the header chunks; registers the built-in functions.
void ScanGameHeader(const uint8_t* image, size_t size);
// Logs "LoadGameData()\n" and walks the chunks.
bool LoadGameData();
bool ProcessChunks(const uint8_t* image, size_t size);
// Frees the image, "options.ini" and the header copies.
void FreeGameData();
