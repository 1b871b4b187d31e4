// Dialogs through an outside dialog program where one is installed (zenity, else kdialog): the
// file choosers SDL does not have, and input boxes. The program is started with an argument
// vector, never through a shell, so no text of the game can add a command or an option; its
// answer is its standard output (at most 4 KiB). No program, a failure or a cancel answers false.
#pragma once

#include <string>
#include <vector>

#include "Files/IO/IO_DialogBackend.h"

// The full path of the first of zenity and kdialog found on PATH; "" when neither is.
std::string DialogProgram_Find();
// Runs the program with `arguments` (argv[1] on) and answers its standard output with one
// trailing line break taken off; false when it did not exit with 0 or wrote more than 4 KiB.
bool DialogProgram_Run(const std::string& program, const std::vector<std::string>& arguments,
                       std::string* output);

bool DialogProgram_ChooseFile(const FileDialogRequest& request, std::string* path);
bool DialogProgram_AskText(const char* title, const char* prompt, const char* defaultText, bool hidden,
                           std::string* text);
