#include "Files/IO/IO_ErrorDialog.h"

#include <vector>

#include "Files/Base/Thread.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Window.h"

ErrorDialogRecord ErrorDialog;

namespace {
constexpr int kDefaultSettleMs = 100;
int g_settleMs = kDefaultSettleMs;
// Copy and Clear re-open the box; a player cannot press them forever, a broken backend could.
constexpr int kMaxRounds = 10000;
}  // namespace

void ErrorDialog_SetSettleDelay(int milliseconds) {
    g_settleMs = milliseconds;
}

void ErrorDialog_ResetState() {
    ErrorDialog = ErrorDialogRecord{};
    g_settleMs = kDefaultSettleMs;
}

int32_t ErrorDialog_Show() {
    Thread_Sleep(g_settleMs);
    PumpWindowMessages();
    Thread_Sleep(g_settleMs);
    PumpWindowMessages();

    DialogBackend* dialogs = Dialog_Get();
    if (!dialogs) return -1;

    const char* shown = ErrorDialog.text ? ErrorDialog.text : "";
    std::vector<DialogButton> buttons;
    buttons.push_back({ERROR_DIALOG_ABORT, "Abort"});
    if (ErrorDialog.allowIgnore) buttons.push_back({ERROR_DIALOG_IGNORE, "Ignore"});
    buttons.push_back({ERROR_DIALOG_COPY, "Copy"});
    buttons.push_back({ERROR_DIALOG_CLEAR, "Clear"});

    for (int round = 0; round < kMaxRounds; ++round) {
        int answer = dialogs->ShowButtons("Code Error", shown, buttons, ERROR_DIALOG_COPY);
        switch (answer) {
            case ERROR_DIALOG_ABORT:
                return 1;
            case ERROR_DIALOG_IGNORE:
                if (ErrorDialog.allowIgnore) return 0;
                break;
            case ERROR_DIALOG_COPY:
                // The UTF-8 bytes themselves go on the clipboard; nothing after Clear.
                if (ErrorDialog.text)
                    if (PlatformBackend* platform = Platform_Get())
                        platform->SetClipboardText(ErrorDialog.text);
                break;
            case ERROR_DIALOG_CLEAR:
                ErrorDialog.text = nullptr;
                shown = " ";
                break;
            case DIALOG_FAILED:
                return -1;
            default:  // dismissed without a button: the dialog stays
                break;
        }
    }
    return -1;
}
