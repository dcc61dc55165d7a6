// File, folder and file-name built-ins, the command-line parameters, the
// environment, CSV loading and zip extraction. Every name a game passes goes
// through the file sandbox.
#pragma once

#include <cstdint>

#include "vm/builtin_registry.h"

// Ends any listing of file_find_first and frees its names.
void FileFind_Reset();

// Declares the built-in handlers under one common signature: a result to fill, two instances that
// the definitions ignore, and the argument count with its array. A handler may be called with
// fewer arguments than it can use, so each index has to be checked against argc before it is read.
// The three file_find handlers share a single listing, so starting a search inside another one
// replaces the outer search.
void F_FileExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FileDelete(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FileRename(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Gives 0 for success and -1 for failure, unlike the 1 and 0 of F_FileDelete and F_FileRename.
void F_FileCopy(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DirectoryExists(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DirectoryCreate(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Leaves result unwritten, as F_FileFindClose does.
void F_DirectoryDestroy(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FileFindFirst(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FileFindNext(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FileFindClose(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FileAttributes(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FilenameName(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FilenamePath(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Strips a trailing separator where F_FilenamePath makes sure there is one.
void F_FilenameDir(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FilenameDrive(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FilenameExt(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_FilenameChangeExt(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ParameterCount(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// The valid numbers run from 0 to one below what F_ParameterCount gives.
void F_ParameterString(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_EnvironmentGetVariable(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ZipUnzip(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_LoadCsv(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
