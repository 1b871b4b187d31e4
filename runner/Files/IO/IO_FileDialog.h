// The system's open and save file dialogs, as the get_open_filename and get_save_filename
// built-ins use them.
#pragma once

#include <string>

#include "Files/IO/IO_DialogBackend.h"

// Splits a filter text ("name|pattern|name|pattern...") into its pairs; a trailing name without
// a pattern is dropped.
std::vector<std::pair<std::string, std::string>> FileDialog_ParseFilter(const char* filter);
// A save dialog's default extension: what follows the first '.' after the first '|' of the
// filter, up to the next '|' (the first pattern's extension); empty when there is none.
std::string FileDialog_DefaultExtension(const char* filter);

// Each answers the chosen path as UTF-8, or false when the player cancelled or no dialog can be
// shown. The process's current folder is the same afterwards.
bool Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* initialFolder,
                            const char* title, std::string* path);
bool Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* initialFolder,
                            const char* title, std::string* path);
