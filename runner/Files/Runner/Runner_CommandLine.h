// The command line and the run configuration it sets: the options every run of the start sequence
// reads (error dialogs, audio, windowing, recording, consoles, head-less mode, frame timing,
// vertex buffers ...), the words a game reads with parameter_count and parameter_string, and the
// [Windows] section of options.ini, which the command line overrides.
//
// The command line arrives as the process's argument vector (the shell has already split and
// unquoted it); the first word is the program. Options are whole words compared case-sensitively;
// an option's argument is the next word; a word that is no option is ignored but still counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Option/Option_Run.h"

class IniFile;


// Longest word kept (longer ones are cut) and most words kept for parameter_string.
constexpr size_t COMMAND_LINE_WORD_MAX = 4095;
constexpr int32_t PARAMETER_LIST_MAX = 100;

// The words parsed last, the program first (at most PARAMETER_LIST_MAX).
extern std::vector<std::string> ParameterList;

// Reads the options of `arguments` (arguments[0] is the program) into RunConfig and the flags
// the options set elsewhere (GameFileName, HeadlessMode, the console files, SleepMargin,
// Option_ShowErrors, Code_OldExecution, GameData_ForceWindowed), and hands the words to the file
// built-ins. Debug mode, extension calls, recording, playback, old execution, audio, windowed and
// the debug flags start over at every parse; the rest keep what an earlier parse set.
void CommandLine_Parse(const std::vector<std::string>& arguments);

// The [Windows] keys of options.ini; keys the command line set are left alone.
void Options_ReadWindowsSection(IniFile* ini);

// The assertion hook of the physics and audio libraries: a zero flag reports the expression
// (with an empty message text) as a script error without abort.
void Runner_AssertHook(int flag, const char* expressionText);
void Runner_InstallAssertHook();
extern bool AssertHookInstalled;

// Release mode: the data-structure and vertex built-ins run without their argument checks.
void SetReleaseMode(bool release);
extern bool ReleaseMode;

// Back to the process-start configuration (tests, before the first parse).
void CommandLine_Reset();
