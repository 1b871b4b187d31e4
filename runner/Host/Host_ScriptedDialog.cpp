#include "Host/Host_ScriptedDialog.h"

int ScriptedDialogs::ShowButtons(const char* title, const char* text,
                                 const std::vector<DialogButton>& buttons, int) {
    Shown s{title ? title : "", text ? text : "", {}};
    for (const DialogButton& b : buttons)
        s.buttonIds.push_back(b.id);
    shown.push_back(std::move(s));
    if (buttonAnswers.empty()) return defaultButton;
    int answer = buttonAnswers.front();
    buttonAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::ShowMessage(const char*, const char* text, MessageBoxKind, bool) {
    messages.emplace_back(text ? text : "");
}

bool ScriptedDialogs::ChooseFile(const FileDialogRequest& request, std::string* path) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return false;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (!answer) return false;
    *path = *answer;
    return true;
}

bool ScriptedDialogs::AskText(const char*, const char* prompt, const char* defaultText, std::string* text) {
    textPrompts.push_back(std::string(prompt ? prompt : "") + "|" + (defaultText ? defaultText : ""));
    if (textAnswers.empty()) return false;
    std::optional<std::string> answer = textAnswers.front();
    textAnswers.pop_front();
    if (!answer) return false;
    *text = *answer;
    return true;
}

bool ScriptedDialogs::AskLogin(const char*, const char* defaultUser, const char* defaultPassword,
                               std::string* user, std::string* password) {
    loginPrompts.push_back(std::string(defaultUser ? defaultUser : "") + "|" +
                           (defaultPassword ? defaultPassword : ""));
    if (loginAnswers.empty()) return false;
    std::optional<Login> answer = loginAnswers.front();
    loginAnswers.pop_front();
    if (!answer) return false;
    *user = answer->user;
    *password = answer->password;
    return true;
}
