// Dialogs answered from a script: for tests and -headless, where nothing may wait for a player.
// Every dialog shown is recorded; answers are taken in order, then the default answers apply.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "Files/IO/IO_DialogBackend.h"

class ScriptedDialogs : public DialogBackend {
public:
    int ShowButtons(const char* title, const char* text, const std::vector<DialogButton>& buttons,
                    int defaultId) override;
    void ShowMessage(const char* title, const char* text, MessageBoxKind kind, bool topmost) override;
    bool ChooseFile(const FileDialogRequest& request, std::string* path) override;
    bool AskText(const char* title, const char* prompt, const char* defaultText, std::string* text) override;
    bool AskLogin(const char* title, const char* defaultUser, const char* defaultPassword, std::string* user,
                  std::string* password) override;

    struct Shown {
        std::string title;
        std::string text;
        std::vector<int> buttonIds;
    };
    std::vector<Shown> shown;
    std::vector<std::string> messages;
    std::vector<FileDialogRequest> fileRequests;

    // Button answers in order; when they run out, `defaultButton` (Abort, 3, unless changed).
    std::deque<int> buttonAnswers;
    int defaultButton = 3;
    // File answers in order (nullopt: cancelled); when they run out, cancelled.
    std::deque<std::optional<std::string>> fileAnswers;

    // Input boxes asked, as "prompt|default", and login boxes, as "user|password" defaults.
    std::vector<std::string> textPrompts;
    std::vector<std::string> loginPrompts;
    // Typed answers in order (nullopt: cancelled); when they run out, cancelled.
    std::deque<std::optional<std::string>> textAnswers;
    struct Login {
        std::string user, password;
    };
    std::deque<std::optional<Login>> loginAnswers;
};
