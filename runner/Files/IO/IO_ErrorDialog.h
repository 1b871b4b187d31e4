// The modal "Code Error" dialog through which a fatal script error asks the player to abort or
// ignore. Buttons: Abort, Ignore (only when ignoring is allowed), Copy (puts the text on the
// clipboard) and Clear (blanks the text shown); Copy and Clear keep the dialog open.
#pragma once

#include <cstdint>

struct ErrorDialogRecord {
    const char* text = nullptr;  // UTF-8, owned by the error report; Clear sets it to null
    bool allowIgnore = false;
};
extern ErrorDialogRecord ErrorDialog;

// Button ids, as the error report knows them.
constexpr int ERROR_DIALOG_ABORT = 3;
constexpr int ERROR_DIALOG_IGNORE = 4;
constexpr int ERROR_DIALOG_COPY = 1063;
constexpr int ERROR_DIALOG_CLEAR = 1064;

// Shows the dialog for the record: 1 for Abort, 0 for Ignore, -1 when no dialog could be shown
// (which the error report takes as Ignore).
int32_t ErrorDialog_Show();

// The pause before the dialog that lets a window being torn down or resized settle (100 ms,
// twice). Tests shorten it.
void ErrorDialog_SetSettleDelay(int milliseconds);
// An empty record and the usual pause.
void ErrorDialog_ResetState();
