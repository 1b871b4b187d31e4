// The script file tables: up to 31 binary files (file_bin_*), up to 31 text files (file_text_*)
// and the one old-style text file (file_open_*, file_read_*, file_write_*), each named by a small
// integer id, and their built-ins. Binary and text files are FileHandles; the old-style file is a
// C stream that reads and writes CR LF line ends. Every name goes through the sandbox resolvers.
#pragma once

#include <cstdint>

struct FileHandle;

constexpr int32_t FILE_TABLE_SIZE = 32;  // ids 1 to 31 in use

// Empties a table (handles left in it are freed without saving).
void FileTables_ClearBinary();
void FileTables_ClearText();
// Game end: every binary file is closed (a writable one is saved) and its id freed.
void FileTables_Shutdown();
// Closes every text file and the old-style file (writable ones are saved).
void TextFiles_CloseAll();

// The open binary or text file of an id, or null.
FileHandle* FileTables_BinaryHandle(int32_t id);
FileHandle* FileTables_TextHandle(int32_t id);

// Adds the 32 built-ins of the tables to the built-in function table, in their order.
void FileTables_RegisterBuiltins();
