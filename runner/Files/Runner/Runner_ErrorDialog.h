// The "Code Error" dialog: an interface the platform layer implements (a window on screen, a
// scripted answer in tests and headless runs), and the dialog's own procedure, which every
// implementation drives with the buttons the user presses.
#pragma once

#include <deque>
#include <string>
#include <vector>

// Control ids of the dialog.
enum : int {
    ERROR_DIALOG_EDIT = 1001,
    ERROR_DIALOG_ABORT = 3,
    ERROR_DIALOG_IGNORE = 4,
    ERROR_DIALOG_COPY = 1063,
    ERROR_DIALOG_CLEAR = 1064,
};

// What the dialog procedure reads: the display text (UTF-8) and whether ignoring is allowed.
struct ErrorForm {
    std::string message;
    bool allowIgnore = false;
    bool hasMessage = false;
};
extern ErrorForm ErrorDialogForm;

class ErrorDialogBackend;

// The dialog procedure: initialisation from the form, then one call per button.
class ErrorDialog {
public:
    ErrorDialog(ErrorForm& form, ErrorDialogBackend& backend);
    bool IgnoreVisible() const { return ignoreVisible; }
    // The text of the edit control.
    const std::string& EditText() const { return editText; }
    // Handles a button: answers 1 (Abort) or 0 (Ignore) when the dialog ends, -1 while it stays.
    int Press(int control);

private:
    ErrorForm& form;
    ErrorDialogBackend& backend;
    bool ignoreVisible;
    std::string editText;
};

class ErrorDialogBackend {
public:
    virtual ~ErrorDialogBackend() = default;
    // Shows the main window if needed and leaves exclusive full screen.
    virtual void PrepareForDialog() {}
    // The pause before a modal dialog: sleep 100 ms, pump messages, twice.
    virtual void SettleBeforeModal() {}
    // Runs the dialog modally; answers its end code (1 Abort, 0 Ignore).
    virtual int RunModal(ErrorDialog& dialog) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
};
// The backend the error report uses; null: no dialog can be shown (the error aborts).
void ErrorDialog_SetBackend(ErrorDialogBackend* backend);
ErrorDialogBackend* ErrorDialog_GetBackend();

// Presses scripted buttons (Abort when the script runs out) and records what it was shown: the
// backend of tests and of headless runs.
class ScriptedErrorDialogBackend : public ErrorDialogBackend {
public:
    int RunModal(ErrorDialog& dialog) override;
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void PrepareForDialog() override { ++prepared; }

    std::deque<int> presses;
    std::vector<std::string> shownTexts;
    std::vector<bool> ignoreShown;
    std::string clipboard;
    int prepared = 0;
};
