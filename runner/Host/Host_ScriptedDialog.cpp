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
