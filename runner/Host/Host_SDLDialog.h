// Dialogs as SDL message boxes: the runtime's button boxes and message boxes. Input boxes are drawn
// in the game window (IO_InputBox.h). SDL has no file chooser: file dialogs, and input boxes while
// there is no window to draw in, go to an installed dialog program (Host_DialogProgram.h), and
// answer "cancelled" when there is none.
#pragma once

#include "Files/IO/IO_DialogBackend.h"

class SDLDialogs : public DialogBackend {
public:
    int ShowButtons(const char* title, const char* text, const std::vector<DialogButton>& buttons,
                    int defaultId) override;
    void ShowMessage(const char* title, const char* text, MessageBoxKind kind, bool topmost) override;
    bool ChooseFile(const FileDialogRequest& request, std::string* path) override;
    bool AskText(const char* title, const char* prompt, const char* defaultText, std::string* text) override;
    bool AskLogin(const char* title, const char* defaultUser, const char* defaultPassword, std::string* user,
                  std::string* password) override;
};
