// The player's dialogs as scripts ask for them: modal messages, questions and input boxes that
// stop the game until answered, and asynchronous ones, each a request on the request list
// (Async_Request.h) whose answer arrives later as the Dialog event (63). Asynchronous dialogs wait
// in a queue of their own and are shown one at a time, oldest first: the dialog on screen is
// shown (through the dialog backend) when the asynchronous phase polls its request, and the next
// one opens once its event has been handed over.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Async/Async_Request.h"

// The longest default text an input box takes, in bytes.
constexpr size_t DIALOG_TEXT_MAX = 8193;
constexpr int32_t DIALOG_EVENT = 63;

enum DialogKind : int32_t { DIALOG_INPUT = 0, DIALOG_QUESTION = 1, DIALOG_MESSAGE = 2, DIALOG_LOGIN = 3 };

// One asynchronous dialog. For a login the caption holds the default user name and the text the
// default password.
struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(DialogKind kind, const char* caption, const char* text, const char* defaultText);
    ~DIALOG_REQ_CONTEXT() override;

    DIALOG_REQ_CONTEXT* nextQueued = nullptr;  // the dialog queue: newest first
    char* caption = nullptr;                   // owned copies, may be null
    char* text = nullptr;
    char* defaultText = nullptr;
    DialogKind kind;
    bool shown = false;
};

// ---- Modal ----
// Shows a message box captioned `caption`.
void Dialog_ShowMessage(const char* caption, const char* text);
// True when the player answered Yes (also when the box could not be made).
bool Dialog_Question(const char* caption, const char* text);
// True with the entered text in *result when confirmed; *result is left alone when cancelled.
bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* result);

// ---- Asynchronous ----
// Each leaves fullscreen, queues the dialog and answers its request id.
int32_t Dialog_GetStringAsync(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_ShowQuestionAsync(const char* caption, const char* text);
int32_t Dialog_ShowMessageAsync(const char* caption, const char* text);
int32_t Dialog_GetLoginAsync(const char* user, const char* password);
// The queueing alone.
int32_t Dialog_QueueInputQuery(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_QueueQuestion(const char* caption, const char* text);
int32_t Dialog_QueueMessage(const char* caption, const char* text);
int32_t Dialog_QueueLogin(const char* user, const char* password);
// The answer of the request with this id (dropped when it is gone): its status, the text as its
// data; the request is done.
void Dialog_CompleteRequest(int32_t id, int32_t status, const std::string& text);
// A login's answer: the user name and the password; status = the name's length + 1 (0 for none).
void Dialog_CompleteLogin(int32_t id, const std::string& user, const std::string& password);
// The request leaves the dialog queue; the next one becomes the dialog on screen.
void Dialog_Finish(DIALOG_REQ_CONTEXT* request);
// The oldest queued dialog (the one on screen), or null.
DIALOG_REQ_CONTEXT* Dialog_OnScreen();

// The dialog queue forgets its requests (the request list owns and deletes them).
void Dialog_ResetQueue();
