// The folder texts behind working_directory, temp_directory,
// program_directory and game_save_id.
#pragma once

#include <string>

// Derives the working folder from the game data file's path, unless it is
// already set: the path up to and including its last '/' (or, with none, its
// last '\'); a path without any separator gives an empty folder. A derived
// folder is logged on the start-up console. Called by the data file loader.
void InitWorkingDirectory(const char* gameFilePath);

// The folder as the folder variables give it: with a trailing '/' added
// unless it already ends in '/' or '\'. An empty folder stays empty: "/"
// would name the file-system root instead of "no folder".
std::string BuiltinVar_FolderText(const std::string& folder);
