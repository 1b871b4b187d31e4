// Starting other programs and opening addresses. Nothing is ever handed to a shell: a program
// starts from an argument vector. Programs and documents start only while an option enables it
// (off by default); web addresses open only when they are http or https.
#pragma once

#include <string>
#include <vector>

void Process_SetExecuteEnabled(bool enabled);
bool Process_ExecuteEnabled();

// Ends the process from inside the run (a head-less run at its first room start, a game that
// cannot be found): the consoles and the allocation log are flushed and the private temporary
// folder goes; nothing else is torn down under the frames still running. Tests install a routine
// that records the code and returns, so callers go on as if the process had ended.
void Process_Exit(int code);
using ProcessExitRoutine = void (*)(int code);
void Process_SetExitRoutine(ProcessExitRoutine routine);  // null: the real one

// How a program is started: argument vector (argv[0] is the program, looked up in PATH when it
// has no '/'), working folder (null or "": the current one), wait for it to end. True when it
// started. Tests install a recorder so that no real program (a browser, a shell) is ever
// started; the game never replaces it.
using ProcessSpawnRoutine = bool (*)(const std::vector<std::string>& argv, const char* folder, bool wait);
void Process_SetSpawnRoutine(ProcessSpawnRoutine routine);  // null: the real one

// Splits an argument text into words: blanks separate, double quotes group (and are removed), a
// backslash before a double quote makes it a plain character.
std::vector<std::string> Process_SplitArguments(const char* text);

// Starts `program` with the words of `arguments`; waits when `wait` is exactly 1, pumping the
// window's messages every 50 ms meanwhile. False when the
// option is off, the program is null or empty, or it did not start.
bool Process_Execute(const char* program, const char* arguments, const char* folder, int wait);

// True for an address that starts with "http://" or "https://" (letter case ignored).
bool Shell_IsWebAddress(const char* text);
// Opens a web address with the desktop's handler (xdg-open). Any other target is a program or a
// document and needs the option: an executable file runs with `parameters`, anything else opens
// with xdg-open. Addresses of other schemes are refused. True when something was started.
bool Shell_Open(const char* file, const char* parameters, const char* folder);

// A new memory-manager text: the current folder ("" when unknown).
char* CurrentDirectory_Get();

// Module reset: the option off, the real spawn and exit routines.
void Process_Reset();
