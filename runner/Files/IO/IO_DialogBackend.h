// What the runtime asks of the system's dialogs. The start sequence installs one implementation
// (SDL message boxes in a window; scripted answers for tests and -headless); runtime code reaches
// it only through Dialog_Get() and copes with none installed.
#pragma once

#include <string>
#include <vector>

struct DialogButton {
    int id;
    const char* label;
};

enum class MessageBoxKind { Information, Warning, Error };

// One open or save file dialog. `filters` holds (name, pattern) pairs in order.
struct FileDialogRequest {
    bool save = false;
    std::vector<std::pair<std::string, std::string>> filters;
    std::string defaultName;
    std::string initialFolder;
    std::string title;
    std::string defaultExtension;  // save dialogs: added to a name typed without one
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;

    // A modal box with a text and a row of buttons (left to right). Answers the id of the button
    // pressed, DIALOG_CLOSED when it was dismissed without one, DIALOG_FAILED when it could not be
    // shown.
    virtual int ShowButtons(const char* title, const char* text, const std::vector<DialogButton>& buttons,
                            int defaultId) = 0;
    // A modal box with an OK button.
    virtual void ShowMessage(const char* title, const char* text, MessageBoxKind kind, bool topmost) = 0;
    // The chosen path (UTF-8), or false when the player cancelled.
    virtual bool ChooseFile(const FileDialogRequest& request, std::string* path) = 0;
    // A modal input box: a prompt over one line of text that starts as `defaultText`. True with
    // the entered text (UTF-8) in *text when the player confirmed; false when cancelled or when no
    // box can be shown.
    virtual bool AskText(const char* title, const char* prompt, const char* defaultText, std::string* text) = 0;
    // A modal login box: a user name and a hidden password, starting as the defaults. True with
    // both when the player confirmed.
    virtual bool AskLogin(const char* title, const char* defaultUser, const char* defaultPassword,
                          std::string* user, std::string* password) = 0;
};

constexpr int DIALOG_CLOSED = -1;
constexpr int DIALOG_FAILED = -2;

DialogBackend* Dialog_Get();
void Dialog_Set(DialogBackend* backend);
