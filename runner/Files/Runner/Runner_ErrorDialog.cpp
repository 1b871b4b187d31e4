#include "Files/Runner/Runner_ErrorDialog.h"

ErrorForm ErrorDialogForm;

namespace {
ErrorDialogBackend* g_backend = nullptr;
}  // namespace

void ErrorDialog_SetBackend(ErrorDialogBackend* backend) { g_backend = backend; }
ErrorDialogBackend* ErrorDialog_GetBackend() { return g_backend; }

ErrorDialog::ErrorDialog(ErrorForm& form, ErrorDialogBackend& backend)
    : form(form), backend(backend), ignoreVisible(form.allowIgnore), editText(form.message) {}

int ErrorDialog::Press(int control) {
    switch (control) {
        case ERROR_DIALOG_ABORT: return 1;
        case ERROR_DIALOG_IGNORE: return ignoreVisible ? 0 : -1;
        case ERROR_DIALOG_COPY:
            // The text's bytes with the terminating NUL, as plain text.
            if (form.hasMessage) backend.SetClipboardText(form.message);
            return -1;
        case ERROR_DIALOG_CLEAR:
            form.message.clear();
            form.hasMessage = false;
            editText = " ";
            return -1;
        default: return -1;
    }
}

int ScriptedErrorDialogBackend::RunModal(ErrorDialog& dialog) {
    shownTexts.push_back(dialog.EditText());
    ignoreShown.push_back(dialog.IgnoreVisible());
    while (!presses.empty()) {
        int control = presses.front();
        presses.pop_front();
        int end = dialog.Press(control);
        if (end >= 0) return end;
    }
    return dialog.Press(ERROR_DIALOG_ABORT);
}
