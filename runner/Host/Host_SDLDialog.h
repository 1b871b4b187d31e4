// Dialogs as SDL message boxes: the runtime's button boxes and message boxes. SDL has no file
// chooser, so file dialogs answer "cancelled".
#pragma once

#include "Files/IO/IO_DialogBackend.h"

class SDLDialogs : public DialogBackend {
public:
    int ShowButtons(const char* title, const char* text, const std::vector<DialogButton>& buttons,
                    int defaultId) override;
    void ShowMessage(const char* title, const char* text, MessageBoxKind kind, bool topmost) override;
    bool ChooseFile(const FileDialogRequest& request, std::string* path) override;
};
