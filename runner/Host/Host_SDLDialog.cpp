#include "Host/Host_SDLDialog.h"

#include <SDL.h>

#include "Files/IO/IO_InputBox.h"
#include "Host/Host_DialogProgram.h"

namespace {
Uint32 KindFlags(MessageBoxKind kind) {
    switch (kind) {
        case MessageBoxKind::Error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageBoxKind::Warning:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}
}  // namespace

int SDLDialogs::ShowButtons(const char* title, const char* text, const std::vector<DialogButton>& buttons,
                            int defaultId) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (const DialogButton& b : buttons) {
        SDL_MessageBoxButtonData d{};
        d.buttonid = b.id;
        d.text = b.label;
        if (b.id == defaultId) d.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        data.push_back(d);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = title ? title : "";
    box.message = text ? text : "";
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return DIALOG_FAILED;
    return pressed < 0 ? DIALOG_CLOSED : pressed;
}

void SDLDialogs::ShowMessage(const char* title, const char* text, MessageBoxKind kind, bool) {
    SDL_ShowSimpleMessageBox(KindFlags(kind), title ? title : "", text ? text : "", nullptr);
}

bool SDLDialogs::ChooseFile(const FileDialogRequest& request, std::string* path) {
    return DialogProgram_ChooseFile(request, path);
}

// Input boxes are drawn in the game window; before there is one (or a device), a dialog program
// asks.
bool SDLDialogs::AskText(const char* title, const char* prompt, const char* defaultText, std::string* text) {
    if (InputBox_Available()) return InputBox_Run(title, prompt, defaultText, false, text);
    return DialogProgram_AskText(title, prompt, defaultText, false, text);
}

bool SDLDialogs::AskLogin(const char* title, const char* defaultUser, const char* defaultPassword,
                          std::string* user, std::string* password) {
    if (InputBox_Available())
        return InputBox_Run(title, "Username", defaultUser, false, user) &&
               InputBox_Run(title, "Password", defaultPassword, true, password);
    // A hidden entry of a dialog program shows no default.
    return DialogProgram_AskText(title, "Username", defaultUser, false, user) &&
           DialogProgram_AskText(title, "Password", "", true, password);
}
