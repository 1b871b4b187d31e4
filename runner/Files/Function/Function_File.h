// The file built-ins: files and folders in the sandbox, directory listings, attributes, file-name
// splitting, other programs, the command line and the environment, ini files, JSON and CSV, and
// the registration of all of them (the file-table built-ins of IO_FileTables included).
#pragma once

#include <cstdint>

// Registers the file built-ins in their order (both file tables are cleared first). The four
// http_* built-ins belong to the HTTP layer, which registers them itself.
void FileBuiltins_Register();

// The command-line words that parameter_count and parameter_string give (copied).
void FileBuiltins_SetParameters(int count, const char* const* words);

// Closes the current ini file (writing it when changed) and forgets the listing and the words.
void FileBuiltins_Reset();
