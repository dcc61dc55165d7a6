// Minimal: the game data file until its chunk readers are built. The file is
// located and read whole (with "options.ini" beside it), but no chunk is
// understood yet: the header pre-scan takes nothing, and the walk loads only
// a container without chunks; any chunk makes it report "no game loaded".
#include "game/data_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_whole.h"
#include "data/ini_file.h"
#include "game/command_line.h"
#include "game/options_ini.h"
#include "game/run_state.h"
#include "input/startup_seam.h"
#include "platform/dialogs.h"
#include "platform/files.h"

LoadedGameData g_GameData;

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void LoadOptionsIniBeside(const char* path)
{
    std::string ini = path;
    size_t cut = ini.find_last_of('/');
    if (cut == std::string::npos) cut = ini.find_last_of('\\');
    ini = (cut == std::string::npos ? std::string(".") : ini.substr(0, cut)) + "/options.ini";
    StartupConsole->Output("Checking if INIFile exists at %s\n", ini.c_str());
    if (!File_ExistsUtf8(ini.c_str())) return;
    StartupConsole->Output("INIFile %s Exists, loading....\n", ini.c_str());
    // Read as it lies beside the game: the save area is not known yet.
    size_t size = 0;
    char* text = Platform_ReadWholeFile(ini.c_str(), &size);
    g_GameData.optionsIni = new IniFile();
    IniFile_OpenFromText(g_GameData.optionsIni, text ? text : "");
    if (text) MemoryManager::Free(text);
    LoadOptionsIni(g_GameData.optionsIni);
}

}  // namespace

bool TrovikLoadGame()
{
    StartupConsole->Output("TrovikLoadGame: %s\n", GameFilePath ? GameFilePath : "");
    if (!GameFilePath || !*GameFilePath) {
        char chosen[2048];
        if (g_CommandLine.headless || !ShowOpenGameDialog(chosen, sizeof chosen)) {
            Platform_ShowMessage("No game data file: give one with -game <file>, or put data.win beside the program.");
            return false;
        }
        RunState_SetGameFilePath(chosen);
    }
    StartupConsole->Output("TrovikLoadGame() - %s\n", GameFilePath);
    LoadOptionsIniBeside(GameFilePath);

    StartupConsole->Output("Reading File %s\n", GameFilePath);
    size_t size = 0;
    char* bytes = Platform_ReadWholeFile(GameFilePath, &size);
    if (!bytes) {
        OutputConsole->Output("FAILED to load File %s\n", GameFilePath);
        char text[1024];
        std::snprintf(text, sizeof text, "Unable to find game!!: %s", GameFilePath);
        Platform_ShowMessage(text);
        return false;
    }
    StartupConsole->Output("Loaded File %s(%d)\n", GameFilePath, static_cast<int>(size));
    g_GameData.image = reinterpret_cast<uint8_t*>(bytes);
    g_GameData.size = size;
    if (size >= 4 && (std::memcmp(bytes, "FORM", 4) == 0 || std::memcmp(bytes, "MROF", 4) == 0))
        StartupConsole->Output("IFF wad found\n");
    return true;
}

void ScanGameHeader(const uint8_t*, size_t) {}

bool LoadGameData()
{
    StartupConsole->Output("LoadGameData()\n");
    return ProcessChunks(g_GameData.image, g_GameData.size);
}

bool ProcessChunks(const uint8_t* image, size_t size)
{
    StartupConsole->Output("initialise everything!\n");
    if (!image) return false;
    if (size < 8 || ReadU32(image + 4) != size - 8) return true;
    bool result = true;
    for (size_t offset = 8; offset + 8 <= size;) {
        char tag[5] = {};
        std::memcpy(tag, image + offset, 4);
        uint32_t chunkSize = ReadU32(image + offset + 4);
        StartupConsole->Output("Process Chunk: %s   %d\n", tag, static_cast<int>(chunkSize));
        if (chunkSize > size - offset - 8) return false;
        if (chunkSize != 0) {
            DebugConsole->Output("unknown Chunk %s:%d\n", tag, static_cast<int>(ReadU32(image + offset)));
            result = false;
        }
        offset += 8 + chunkSize;
    }
    return result;
}

void FreeGameData()
{
    if (g_GameData.image) MemoryManager::Free(g_GameData.image);
    if (g_GameData.optionsIni) IniFile_Destroy(g_GameData.optionsIni);
    g_GameData = LoadedGameData{};
}
