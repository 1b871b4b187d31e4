#include "Files/IO/IO_Dialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_DialogBackend.h"

namespace {

DIALOG_REQ_CONTEXT* g_queue = nullptr;  // newest first; the last one is on screen

char* Copy(const char* text) {
    return text ? strdup(text) : nullptr;
}

// A default text as an input box takes it: at most DIALOG_TEXT_MAX bytes.
std::string DefaultText(const char* text) {
    if (!text) return {};
    return std::string(text, strnlen(text, DIALOG_TEXT_MAX));
}

// The request's answer as a terminated text of data-length bytes.
std::string Answer(const HTTP_REQ_CONTEXT* request) {
    if (!request->data || request->dataLength <= 0) return {};
    const size_t length = std::min(static_cast<size_t>(request->dataLength), static_cast<size_t>(request->bufferSize));
    return std::string(reinterpret_cast<const char*>(request->data), strnlen(reinterpret_cast<const char*>(request->data), length));
}

int32_t ProcessInput(HTTP_REQ_CONTEXT* context, void*, int32_t* map) {
    auto* request = static_cast<DIALOG_REQ_CONTEXT*>(context);
    const std::string result = Answer(request);
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(request->id), nullptr},
                                  {"result", 0, result.c_str()},
                                  {"value", atof(result.c_str()), nullptr},
                                  {"status", static_cast<double>(request->httpStatus), nullptr}});
    Dialog_Finish(request);
    return DIALOG_EVENT;
}

int32_t ProcessMessage(HTTP_REQ_CONTEXT* context, void*, int32_t* map) {
    auto* request = static_cast<DIALOG_REQ_CONTEXT*>(context);
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(request->id), nullptr},
                                  {"status", static_cast<double>(request->httpStatus), nullptr}});
    Dialog_Finish(request);
    return DIALOG_EVENT;
}

int32_t ProcessLogin(HTTP_REQ_CONTEXT* context, void*, int32_t* map) {
    auto* request = static_cast<DIALOG_REQ_CONTEXT*>(context);
    std::string user, password;
    if (request->data && request->bufferSize > 0) {
        const char* bytes = reinterpret_cast<const char*>(request->data);
        const size_t size = static_cast<size_t>(request->bufferSize);
        const size_t n = std::min(static_cast<size_t>(std::max(request->dataLength.load(), 0)), size);
        user.assign(bytes, strnlen(bytes, n));
        if (n + 1 < size) password.assign(bytes + n + 1, strnlen(bytes + n + 1, size - n - 1));
    }
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(request->id), nullptr},
                                  {"username", 0, user.c_str()},
                                  {"password", 0, password.c_str()},
                                  {"status", static_cast<double>(request->httpStatus), nullptr}});
    Dialog_Finish(request);
    return DIALOG_EVENT;
}

AsyncProcessRoutine ProcessFor(DialogKind kind) {
    switch (kind) {
        case DIALOG_MESSAGE:
            return ProcessMessage;
        case DIALOG_LOGIN:
            return ProcessLogin;
        default:
            return ProcessInput;
    }
}

// Hands `bytes` to the request as its data.
void SetData(HTTP_REQ_CONTEXT* request, const std::string& bytes, int32_t dataLength) {
    free(request->data);
    request->data = static_cast<uint8_t*>(malloc(bytes.size() + 1));
    memcpy(request->data, bytes.data(), bytes.size());
    request->data[bytes.size()] = 0;
    request->bufferSize = static_cast<int32_t>(bytes.size() + 1);
    request->dataLength = dataLength;
}

// Shows the dialog on screen when the pass reaches its request; the player's answer completes it.
void ShowWhenOnScreen(HTTP_REQ_CONTEXT* context) {
    auto* request = static_cast<DIALOG_REQ_CONTEXT*>(context);
    if (request->shown || request->state == ASYNC_DONE || Dialog_OnScreen() != request) return;
    request->shown = true;
    DialogBackend* dialogs = Dialog_Get();
    switch (request->kind) {
        case DIALOG_INPUT: {
            std::string text;
            const bool ok = dialogs && dialogs->AskText(request->caption, request->text,
                                                        DefaultText(request->defaultText).c_str(), &text);
            Dialog_CompleteRequest(request->id, ok ? 1 : 0, ok ? text : std::string());
            break;
        }
        case DIALOG_QUESTION: {
            const int answer = dialogs ? dialogs->ShowButtons(request->caption, request->text ? request->text : "",
                                                              {{1, "Yes"}, {0, "No"}}, 1)
                                       : 0;
            const bool yes = answer == 1;
            TraceConsole->Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
            Dialog_CompleteRequest(request->id, yes ? 1 : 0, yes ? "1" : "");
            break;
        }
        case DIALOG_MESSAGE:
            if (dialogs)
                dialogs->ShowMessage(request->caption, request->text ? request->text : "",
                                     MessageBoxKind::Information, false);
            Dialog_CompleteRequest(request->id, 1, "OK");
            break;
        case DIALOG_LOGIN: {
            std::string user, password;
            const bool ok = dialogs && dialogs->AskLogin("Login", DefaultText(request->caption).c_str(),
                                                         DefaultText(request->text).c_str(), &user, &password);
            if (!ok) user.clear(), password.clear();
            Dialog_CompleteLogin(request->id, user, password);
            break;
        }
    }
}

int32_t Queue(DialogKind kind, const char* caption, const char* text, const char* defaultText) {
    auto* request = new DIALOG_REQ_CONTEXT(kind, caption, text, defaultText);
    request->nextQueued = g_queue;
    g_queue = request;
    return request->id;
}

}  // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(DialogKind dialogKind, const char* captionText, const char* body,
                                       const char* defaultBody)
    : HTTP_REQ_CONTEXT(nullptr, 0, ProcessFor(dialogKind), nullptr, nullptr, false),
      caption(Copy(captionText)),
      text(Copy(body)),
      defaultText(Copy(defaultBody)),
      kind(dialogKind) {
    poll = ShowWhenOnScreen;
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT() {
    // A request destroyed while still queued (the list's reset) leaves the queue too.
    for (DIALOG_REQ_CONTEXT** link = &g_queue; *link; link = &(*link)->nextQueued) {
        if (*link == this) {
            *link = nextQueued;
            break;
        }
    }
    free(caption);
    free(text);
    free(defaultText);
}

void Dialog_ShowMessage(const char* caption, const char* text) {
    Window_PrepareForDialog();
    if (DialogBackend* dialogs = Dialog_Get())
        dialogs->ShowMessage(caption ? caption : "", text ? text : "", MessageBoxKind::Information, true);
}

bool Dialog_Question(const char* caption, const char* text) {
    Window_PrepareForDialog();
    DialogBackend* dialogs = Dialog_Get();
    if (!dialogs) return false;
    const int answer = dialogs->ShowButtons(caption ? caption : "", text ? text : "", {{1, "Yes"}, {0, "No"}}, 1);
    return answer == 1 || answer == DIALOG_FAILED;
}

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* result) {
    Window_PrepareForDialog();
    DialogBackend* dialogs = Dialog_Get();
    if (!dialogs) return false;
    std::string text;
    if (!dialogs->AskText(caption ? caption : "", prompt ? prompt : "", DefaultText(defaultText).c_str(), &text))
        return false;
    *result = text;
    return true;
}

int32_t Dialog_QueueInputQuery(const char* caption, const char* prompt, const char* defaultText) {
    return Queue(DIALOG_INPUT, caption, prompt, defaultText);
}
int32_t Dialog_QueueQuestion(const char* caption, const char* text) {
    return Queue(DIALOG_QUESTION, caption, text, nullptr);
}
int32_t Dialog_QueueMessage(const char* caption, const char* text) {
    return Queue(DIALOG_MESSAGE, caption, text, nullptr);
}
int32_t Dialog_QueueLogin(const char* user, const char* password) {
    return Queue(DIALOG_LOGIN, user, password, nullptr);
}

int32_t Dialog_GetStringAsync(const char* caption, const char* prompt, const char* defaultText) {
    Window_PrepareForDialog();
    return Dialog_QueueInputQuery(caption, prompt, defaultText);
}
int32_t Dialog_ShowQuestionAsync(const char* caption, const char* text) {
    Window_PrepareForDialog();
    return Dialog_QueueQuestion(caption, text);
}
int32_t Dialog_ShowMessageAsync(const char* caption, const char* text) {
    Window_PrepareForDialog();
    return Dialog_QueueMessage(caption, text);
}
int32_t Dialog_GetLoginAsync(const char* user, const char* password) {
    Window_PrepareForDialog();
    return Dialog_QueueLogin(user, password);
}

void Dialog_CompleteRequest(int32_t id, int32_t status, const std::string& text) {
    for (HTTP_REQ_CONTEXT* request = Async_RequestHead(); request; request = request->next) {
        if (request->id != id) continue;
        request->httpStatus = status;
        request->state = ASYNC_DONE;
        SetData(request, text, static_cast<int32_t>(text.size() + 1));
        return;
    }
}

void Dialog_CompleteLogin(int32_t id, const std::string& user, const std::string& password) {
    for (HTTP_REQ_CONTEXT* request = Async_RequestHead(); request; request = request->next) {
        if (request->id != id) continue;
        const int32_t n = user.empty() ? 0 : static_cast<int32_t>(user.size());
        request->httpStatus = n > 0 ? n + 1 : 0;
        request->state = ASYNC_DONE;
        // The name, a NUL in the separator's place, the password.
        SetData(request, user + std::string(1, '\0') + password, n);
        return;
    }
}

void Dialog_Finish(DIALOG_REQ_CONTEXT* request) {
    for (DIALOG_REQ_CONTEXT** link = &g_queue; *link; link = &(*link)->nextQueued) {
        if (*link == request) {
            *link = request->nextQueued;
            request->nextQueued = nullptr;
            return;
        }
    }
}

DIALOG_REQ_CONTEXT* Dialog_OnScreen() {
    DIALOG_REQ_CONTEXT* last = g_queue;
    while (last && last->nextQueued)
        last = last->nextQueued;
    return last;
}

void Dialog_ResetQueue() {
    g_queue = nullptr;
}
