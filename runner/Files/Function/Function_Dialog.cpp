#include "Files/Function/Function_Dialog.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "Files/Base/Base_Common.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Extension/Extension.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/IO/IO_Dialog.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FileDialog.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/Variable/Variable_Builtin.h"

SplashOptions Splash;

namespace {

// While a debugger is linked, a worker keeps serving it for as long as the dialog blocks.
class DebuggerServedDuringDialog {
public:
    DebuggerServedDuringDialog() : on_(Debug_IsConnected()) {
        if (on_) Debug_StartDialogThread();
    }
    ~DebuggerServedDuringDialog() {
        if (on_) Debug_StopDialogThread();
    }
    DebuggerServedDuringDialog(const DebuggerServedDuringDialog&) = delete;
    DebuggerServedDuringDialog& operator=(const DebuggerServedDuringDialog&) = delete;

private:
    bool on_;
};

#define NEED_ARGS(n) \
    if (argc < (n)) return

const char* Text(ScriptValue* args, int argc, int i) {
    if (i >= argc) return "";
    const char* text = QZGS(args, i);
    return text ? text : "";
}

// ---- Modal dialogs ----

BUILTIN(F_ShowMessage) {
    NEED_ARGS(1);
    const std::string text = Dialog_ValueText(&args[0]);
    const DebuggerServedDuringDialog served;
    Dialog_ShowMessage(Dialog_Caption(), text.c_str());
    IO_Clear();
}

BUILTIN(F_ShowQuestion) {
    NEED_ARGS(1);
    const std::string text = Dialog_ValueText(&args[0]);
    const DebuggerServedDuringDialog served;
    const bool yes = Dialog_Question(Dialog_Caption(), text.c_str());
    IO_Clear();
    Result_SetReal(result, yes ? 1.0 : 0.0);
}

BUILTIN(F_GetString) {
    NEED_ARGS(2);
    const std::string prompt = Text(args, argc, 0);
    const std::string initial = Dialog_ValueText(&args[1]);
    std::string answer;
    bool ok;
    {
        const DebuggerServedDuringDialog served;
        ok = Dialog_InputQuery(Dialog_Caption(), prompt.c_str(), initial.c_str(), &answer);
    }
    IO_Clear();
    Result_SetString(result, ok ? answer.c_str() : "");
}

BUILTIN(F_GetInteger) {
    NEED_ARGS(2);
    const std::string prompt = Text(args, argc, 0);
    const std::string initial = Dialog_ValueText(&args[1]);
    std::string answer;
    bool ok;
    {
        const DebuggerServedDuringDialog served;
        ok = Dialog_InputQuery(Dialog_Caption(), prompt.c_str(), initial.c_str(), &answer);
    }
    IO_Clear();
    if (ok) Result_SetReal(result, atof(answer.c_str()));  // a cancel leaves the result alone
}

// ---- Asynchronous dialogs ----

BUILTIN(F_ShowMessageAsync) {
    NEED_ARGS(1);
    const std::string text = Dialog_ValueText(&args[0]);
    const int32_t id = Dialog_ShowMessageAsync(Dialog_Caption(), text.c_str());
    IO_Clear();
    Result_SetReal(result, id);
}

BUILTIN(F_ShowQuestionAsync) {
    NEED_ARGS(1);
    const std::string text = Dialog_ValueText(&args[0]);
    const int32_t id = Dialog_ShowQuestionAsync(Dialog_Caption(), text.c_str());
    IO_Clear();
    Result_SetReal(result, id);
}

BUILTIN(F_GetStringAsync) {
    NEED_ARGS(2);
    const std::string prompt = Text(args, argc, 0);
    const std::string initial = Dialog_ValueText(&args[1]);
    Result_SetReal(result, Dialog_GetStringAsync(Dialog_Caption(), prompt.c_str(), initial.c_str()));
}

BUILTIN(F_GetLoginAsync) {
    NEED_ARGS(2);
    const std::string user = Text(args, argc, 0);
    const std::string password = Text(args, argc, 1);
    Result_SetReal(result, Dialog_GetLoginAsync(user.c_str(), password.c_str()));
}

// ---- File dialogs ----

void FileDialog(ScriptValue* result, ScriptValue* args, int argc, bool save, bool ext) {
    const std::string filter = Text(args, argc, 0), name = Text(args, argc, 1);
    const std::string folder = ext ? Text(args, argc, 2) : "", title = ext ? Text(args, argc, 3) : "";
    std::string path;
    const bool chosen = save ? Dialog_GetSaveFileName(filter.c_str(), name.c_str(), folder.c_str(), title.c_str(), &path)
                             : Dialog_GetOpenFileName(filter.c_str(), name.c_str(), folder.c_str(), title.c_str(), &path);
    IO_Clear();
    if (chosen && !path.empty()) AllowedPath_Add(save ? &AllowedPaths_Write : &AllowedPaths_Read, path.c_str(), false);
    Result_SetString(result, chosen ? path.c_str() : "");
}

BUILTIN(F_GetOpenFilename) {
    NEED_ARGS(2);
    FileDialog(result, args, argc, false, false);
}
BUILTIN(F_GetOpenFilenameExt) {
    NEED_ARGS(4);
    FileDialog(result, args, argc, false, true);
}
BUILTIN(F_GetSaveFilename) {
    NEED_ARGS(2);
    FileDialog(result, args, argc, true, false);
}
BUILTIN(F_GetSaveFilenameExt) {
    NEED_ARGS(4);
    FileDialog(result, args, argc, true, true);
}

BUILTIN(F_ShowError) {
    NEED_ARGS(2);
    const std::string text = Text(args, argc, 0);
    Error_ReportScriptError(text.c_str(), QZGB(args, 1));
}

// ---- Members without a dialog here: a notice each ----

struct Notice {
    const char* text;
    enum { None, Zero, One, Empty } answer;
    bool clear;
};

template <const Notice& N>
void NoticeRoutine(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    TraceConsole->Output("%s", N.text);
    if (N.clear) IO_Clear();
    switch (N.answer) {
        case Notice::Zero:
            Result_SetReal(result, 0);
            break;
        case Notice::One:
            Result_SetReal(result, 1);
            break;
        case Notice::Empty:
            Result_SetString(result, "");
            break;
        case Notice::None:
            break;
    }
}

constexpr Notice kShowInfo{"show_info(str) not supported\n", Notice::None, true};
constexpr Notice kLoadInfo{"load_info(str) not supported\n", Notice::Zero, false};
constexpr Notice kShowMessageExt{"show_message_ext(str,but1,but2,but3) not impleneted\n", Notice::One, true};
constexpr Notice kMessageBackground{"message_background(back) not impleneted\n", Notice::None, false};
constexpr Notice kMessageButton{"message_button(spr) not impleneted\n", Notice::None, false};
constexpr Notice kMessageTextFont{"message_text_font(name,size,color,style) not impleneted\n", Notice::None, false};
constexpr Notice kMessageButtonFont{"message_button_font(name,size,color,style) not impleneted\n", Notice::None,
                                    false};
constexpr Notice kMessageInputFont{"message_input_font(name,size,color,style) not impleneted\n", Notice::None,
                                   false};
constexpr Notice kMessageAlpha{"message_alpha(alpha) not impleneted\n", Notice::None, false};
constexpr Notice kMessageMouseColor{"message_mouse_color(col) not impleneted\n", Notice::None, false};
constexpr Notice kMessageInputColor{"message_input_color(col) not impleneted\n", Notice::None, false};
constexpr Notice kMessagePosition{"message_position(x,y) not impleneted\n", Notice::None, false};
constexpr Notice kMessageSize{"message_size(w,h)not impleneted\n", Notice::None, false};
constexpr Notice kMessageCaption{"message_caption(show,str) not impleneted\n", Notice::None, false};
constexpr Notice kShowMenu{"show_menu(str,default) not implemented.\n", Notice::Zero, true};
constexpr Notice kShowMenuPos{"show_menu_pos(X,Y,str,default) not implemented.\n", Notice::Zero, true};
constexpr Notice kGetColor{"get_color(def) is not implemented\n", Notice::Zero, true};
constexpr Notice kGetDirectory{"get_directory(dname) not implemented.\n", Notice::Empty, true};
constexpr Notice kGetDirectoryAlt{"get_directory_alt(capt,root) not implemented.\n", Notice::Empty, true};

// ---- Splash ----

template <bool SplashOptions::*Field>
void SplashFlag(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc >= 1) Splash.*Field = QZGB(args, 0);
}

BUILTIN(F_SplashSetCaption) {
    NEED_ARGS(1);
    Splash.caption = Text(args, argc, 0);
}
BUILTIN(F_SplashSetSize) {
    NEED_ARGS(2);
    Splash.width = QZGI32(args, 0);
    Splash.height = QZGI32(args, 1);
}
BUILTIN(F_SplashSetColor) {
    NEED_ARGS(1);
    Splash.colour = QZGI32(args, 0);
}
BUILTIN(F_SplashSetScale) {
    NEED_ARGS(1);
    Splash.scale = QZGR(args, 0);
}

// Showing a splash: the arguments are read, the file counts as present, nothing is shown, and
// the input gathered meanwhile is dropped.
BUILTIN(F_SplashShow) {
    NEED_ARGS(2);
    (void)QZGS(args, 0);
    (void)QZGR(args, 1);
    IO_Clear();
}

void ShowSplash(ScriptValue* args, int argc, int fullArg) {
    (void)QZGS(args, 0);
    Splash.fullscreen = QZGB(args, fullArg);
    Splash.main = !Splash.fullscreen;
    for (int i = fullArg + 1; i < argc; ++i)
        (void)QZGR(args, i);
    IO_Clear();
}

BUILTIN(F_ShowVideo) {
    NEED_ARGS(3);
    ShowSplash(args, argc, 1);
}
BUILTIN(F_ShowImage) {
    NEED_ARGS(3);
    ShowSplash(args, argc, 1);
}
BUILTIN(F_ShowText) {
    NEED_ARGS(4);
    Splash.colour = QZGI32(args, 2);
    ShowSplash(args, 3, 1);
}

// ---- Highscores ----

BUILTIN(F_HighscoreShow) {
    NEED_ARGS(1);
    (void)QZGI32(args, 0);
    Highscore_Show();
    IO_Clear();
}

BUILTIN(F_HighscoreShowExt) {
    NEED_ARGS(7);
    (void)QZGI32(args, 0);
    Highscores.background = QZGI32(args, 1);
    Highscores.border = QZGB(args, 2);
    Highscores.newColour = QZGI32(args, 3);
    Highscores.otherColour = QZGI32(args, 4);
    Highscores.fontName = Text(args, argc, 5);
    Highscores.fontSize = QZGI32(args, 6);
    Highscore_Show();
    IO_Clear();
}

BUILTIN(F_HighscoreSetBackground) {
    NEED_ARGS(1);
    Highscores.background = QZGI32(args, 0);
}
BUILTIN(F_HighscoreSetBorder) {
    NEED_ARGS(1);
    Highscores.border = QZGB(args, 0);
}
BUILTIN(F_HighscoreSetColors) {
    NEED_ARGS(3);
    Highscores.backColour = QZGI32(args, 0);
    Highscores.newColour = QZGI32(args, 1);
    Highscores.otherColour = QZGI32(args, 2);
}
BUILTIN(F_HighscoreSetFont) {
    NEED_ARGS(1);  // a missing name changes nothing
    const char* name = QZGS(args, 0);
    if (!name) return;
    Highscores.fontName = name;
    if (argc >= 2) Highscores.fontSize = QZGI32(args, 1);
}
BUILTIN(F_HighscoreSetStrings) {
    NEED_ARGS(3);
    Highscores.caption = Text(args, argc, 0);
    Highscores.nobody = Text(args, argc, 1);
    Highscores.closeHint = Text(args, argc, 2);
}
BUILTIN(F_HighscoreClear) {
    Highscore_Clear();
}
BUILTIN(F_HighscoreAdd) {
    NEED_ARGS(2);
    const std::string name = Text(args, argc, 0);
    Highscore_Add(name.c_str(), QZGI32(args, 1));
}
BUILTIN(F_HighscoreAddCurrent) {
    Highscore_Add("DEFAULT", Score);
    IO_Clear();
}
BUILTIN(F_HighscoreValue) {
    NEED_ARGS(1);
    Result_SetReal(result, Highscore_GetValue(QZGI32(args, 0)));
}
BUILTIN(F_HighscoreName) {
    NEED_ARGS(1);
    Result_SetString(result, Highscore_GetName(QZGI32(args, 0)));
}
BUILTIN(F_DrawHighscore) {
    NEED_ARGS(4);
    Highscore_Draw(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3));
}

// ---- Priority, title, clipboard, handles ----

BUILTIN(F_SetProgramPriority) {
    NEED_ARGS(1);
    // Raising the priority needs a privilege the game may not have: then it stays as it is.
    if (setpriority(PRIO_PROCESS, 0, Priority_NiceFor(QZGI32(args, 0))) != 0) {
    }
}

BUILTIN(F_SetApplicationTitle) {
    NEED_ARGS(1);
    const std::string title = Text_ValidUTF8(Text(args, argc, 0));
    if (PlatformBackend* platform = Platform_Get()) platform->SetCaption(title.c_str());
}

BUILTIN(F_ClipboardHasText) {
    PlatformBackend* platform = Platform_Get();
    Result_SetReal(result, platform && platform->HasClipboardText() ? 1.0 : 0.0);
}

BUILTIN(F_ClipboardGetText) {
    PlatformBackend* platform = Platform_Get();
    const std::string text = platform ? platform->GetClipboardText() : std::string();
    Result_SetString(result, text.c_str());
}

BUILTIN(F_ClipboardSetText) {
    if (argc < 1) {
        Result_SetReal(result, 0);
        return;
    }
    const char* text = QZGS(args, 0);
    if (!text) {
        Result_SetReal(result, 0);
        return;
    }
    if (PlatformBackend* platform = Platform_Get()) platform->SetClipboardText(text);
}

BUILTIN(F_WindowHandle) {
    PlatformBackend* platform = Platform_Get();
    ScriptValue_MakePointer(result, platform ? platform->NativeWindow() : nullptr);
}

// A video library draws through the runtime's drawing table, never the device itself.
BUILTIN(F_WindowDevice) {
    ScriptValue_MakePointer(result, const_cast<VideoDeviceTable*>(Extension_VideoDeviceTable()));
}

const BuiltinRow kRows[] = {
    {"splash_set_caption", F_SplashSetCaption, 1, 1},
    {"splash_set_fullscreen", SplashFlag<&SplashOptions::fullscreen>, 1, 1},
    {"splash_set_border", SplashFlag<&SplashOptions::border>, 1, 1},
    {"splash_set_size", F_SplashSetSize, 2, 1},
    {"splash_set_color", F_SplashSetColor, 1, 1},
    {"splash_set_adapt", SplashFlag<&SplashOptions::adapt>, 1, 1},
    {"splash_set_top", SplashFlag<&SplashOptions::top>, 1, 1},
    {"splash_set_main", SplashFlag<&SplashOptions::main>, 1, 1},
    {"splash_set_scale", F_SplashSetScale, 1, 1},
    {"splash_set_cursor", SplashFlag<&SplashOptions::cursor>, 1, 1},
    {"splash_set_interrupt", SplashFlag<&SplashOptions::interrupt>, 1, 1},
    {"splash_set_stop_key", SplashFlag<&SplashOptions::stopKey>, 1, 1},
    {"splash_set_stop_mouse", SplashFlag<&SplashOptions::stopMouse>, 1, 1},
    {"splash_show_video", F_SplashShow, 2, 1},
    {"splash_show_image", F_SplashShow, 2, 1},
    {"splash_show_text", F_SplashShow, 2, 1},
    {"show_image", F_ShowImage, 3, 1},
    {"show_video", F_ShowVideo, 3, 1},
    {"show_text", F_ShowText, 4, 1},
    {"show_message", F_ShowMessage, 1, 0},
    {"show_question", F_ShowQuestion, 1, 0},
    {"show_message_async", F_ShowMessageAsync, 1, 0},
    {"show_question_async", F_ShowQuestionAsync, 1, 0},
    {"show_error", F_ShowError, 2, 0},
    {"show_info", NoticeRoutine<kShowInfo>, 0, 0},
    {"load_info", NoticeRoutine<kLoadInfo>, 1, 0},
    {"highscore_show", F_HighscoreShow, 1, 0},
    {"highscore_show_ext", F_HighscoreShowExt, 7, 0},
    {"highscore_set_background", F_HighscoreSetBackground, 1, 0},
    {"highscore_set_border", F_HighscoreSetBorder, 1, 0},
    {"highscore_set_colors", F_HighscoreSetColors, 3, 0},
    {"highscore_set_font", F_HighscoreSetFont, 3, 0},
    {"highscore_set_strings", F_HighscoreSetStrings, 3, 0},
    {"highscore_clear", F_HighscoreClear, 0, 0},
    {"highscore_add", F_HighscoreAdd, 2, 0},
    {"highscore_add_current", F_HighscoreAddCurrent, 0, 0},
    {"highscore_value", F_HighscoreValue, 1, 0},
    {"highscore_name", F_HighscoreName, 1, 0},
    {"draw_highscore", F_DrawHighscore, 4, 0},
    {"show_message_ext", NoticeRoutine<kShowMessageExt>, 4, 0},
    {"message_background", NoticeRoutine<kMessageBackground>, 1, 0},
    {"message_button", NoticeRoutine<kMessageButton>, 1, 0},
    {"message_text_font", NoticeRoutine<kMessageTextFont>, 4, 0},
    {"message_button_font", NoticeRoutine<kMessageButtonFont>, 4, 0},
    {"message_input_font", NoticeRoutine<kMessageInputFont>, 4, 0},
    {"message_alpha", NoticeRoutine<kMessageAlpha>, 1, 0},
    {"message_mouse_color", NoticeRoutine<kMessageMouseColor>, 1, 0},
    {"message_input_color", NoticeRoutine<kMessageInputColor>, 1, 0},
    {"message_position", NoticeRoutine<kMessagePosition>, 2, 0},
    {"message_size", NoticeRoutine<kMessageSize>, 2, 0},
    {"message_caption", NoticeRoutine<kMessageCaption>, 2, 0},
    {"show_menu", NoticeRoutine<kShowMenu>, 2, 0},
    {"show_menu_pos", NoticeRoutine<kShowMenuPos>, 4, 0},
    {"get_integer", F_GetInteger, 2, 0},
    {"get_integer_async", F_GetStringAsync, 2, 0},
    {"get_string", F_GetString, 2, 0},
    {"get_string_async", F_GetStringAsync, 2, 0},
    {"get_login_async", F_GetLoginAsync, 2, 0},
    {"get_color", NoticeRoutine<kGetColor>, 1, 0},
    {"get_open_filename", F_GetOpenFilename, 2, 0},
    {"get_open_filename_ext", F_GetOpenFilenameExt, 4, 0},
    {"get_save_filename", F_GetSaveFilename, 2, 0},
    {"get_save_filename_ext", F_GetSaveFilenameExt, 4, 0},
    {"get_directory", NoticeRoutine<kGetDirectory>, 1, 0},
    {"get_directory_alt", NoticeRoutine<kGetDirectoryAlt>, 2, 0},
};

const BuiltinRow kMiscRows[] = {
    {"set_program_priority", F_SetProgramPriority, 1, 1},
    {"set_application_title", F_SetApplicationTitle, 1, 1},
    {"clipboard_has_text", F_ClipboardHasText, 0, 0},
    {"clipboard_get_text", F_ClipboardGetText, 0, 0},
    {"clipboard_set_text", F_ClipboardSetText, 1, 1},
    {"window_handle", F_WindowHandle, 0, 0},
    {"window_device", F_WindowDevice, 0, 0},
};

}  // namespace

const char* Dialog_Caption() {
    const char* caption = Window_GetCaption();
    return caption && *caption ? caption : "Made with Plovik";
}

std::string Dialog_ValueText(ScriptValue* value) {
    std::string text = ScriptValue_TextForm(value);
    String_HashToNewline(text.data());
    text.resize(strlen(text.c_str()));
    return text;
}

void Highscore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t step = (y2 - y1) / 10;
    int32_t y = y1;
    for (int32_t place = 1; place <= HIGHSCORE_PLACES; ++place) {
        // The text calls rewrite what they draw: each gets a copy.
        std::string name = Highscore_GetName(place);
        GR_Text_Draw(static_cast<float>(x1), static_cast<float>(y), name.data(), -1, -1);
        char score[256];
        snprintf(score, sizeof score, "%d", Highscore_GetValue(place));
        char measured[256];
        memcpy(measured, score, sizeof score);
        const int32_t width = GR_Text_Width(measured, 0, -1);
        GR_Text_Draw(static_cast<float>(x2 - width), static_cast<float>(y), score, -1, -1);
        y += step;
    }
}

int Priority_NiceFor(int32_t priority) {
    switch (priority) {
        case -3:
            return 19;
        case -2:
            return 10;
        case -1:
            return 5;
        case 1:
            return -5;
        case 2:
            return -10;
        case 3:
            return -15;
        default:
            return 0;
    }
}

std::string Text_ValidUTF8(const char* text) {
    std::string out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p) {
        const uint8_t b = *p;
        int length = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        bool valid = length > 0;
        for (int i = 1; valid && i < length; ++i)
            valid = (p[i] & 0xC0) == 0x80;
        if (valid && length == 3) {
            const uint32_t cp = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            valid = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
        } else if (valid && length == 4) {
            const uint32_t cp = (b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
            valid = cp >= 0x10000 && cp <= 0x10FFFF;
        }
        if (valid) {
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
            p += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++p;
        }
    }
    return out;
}

void Function_Dialog_Register() {
    Builtin_AddRows(kRows);
}

void Function_Misc_Register() {
    Builtin_AddRows(kMiscRows);
}

void Function_Dialog_ResetState() {
    Splash = SplashOptions();
}
