#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_PlatformBackend.h"

namespace {
PlatformBackend* g_platform = nullptr;
DialogBackend* g_dialogs = nullptr;
}  // namespace

PlatformBackend* Platform_Get() {
    return g_platform;
}
void Platform_Set(PlatformBackend* backend) {
    g_platform = backend;
}
DialogBackend* Dialog_Get() {
    return g_dialogs;
}
void Dialog_Set(DialogBackend* backend) {
    g_dialogs = backend;
}
