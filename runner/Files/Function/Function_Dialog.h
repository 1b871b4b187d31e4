// The interaction built-ins of dialogs, splashes and highscores: modal and asynchronous message,
// question and input dialogs, the file dialogs (a chosen path joins the read or write allow-list),
// the script error, the older dialog members that only write a notice, the splash options, and the
// highscore table's members with draw_highscore. Also the priority, clipboard, application title
// and window-handle members of the miscellaneous group.
#pragma once

#include <cstdint>
#include <string>

class CInstance;
struct ScriptValue;

// The splash options (stored; nothing is shown between rooms on this platform).
struct SplashOptions {
    std::string caption;
    bool fullscreen = false;
    bool main = true;
    bool border = true, top = false, interrupt = false, cursor = true, adapt = true;
    bool stopKey = false, stopMouse = false;
    int32_t width = 640, height = 480;
    double scale = 0;
    int32_t colour = 0;
};
extern SplashOptions Splash;

// The caption of every dialog: the window's caption, else "Made with Plovik".
const char* Dialog_Caption();
// A value as a dialog shows it: its text form with "#" a line break and "\#" a plain "#".
std::string Dialog_ValueText(ScriptValue* value);
// The table drawn as text in the current font, colour and alignment: place i's name at
// (x1, y1 + (i - 1) * step) and its score ending at x2, step = (y2 - y1) / 10 in integers.
void Highscore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The nice value set_program_priority gives a priority argument (-3 lowest .. 3 highest; never a
// real-time class).
int Priority_NiceFor(int32_t priority);
// A text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string Text_ValidUTF8(const char* text);

// The interaction rows (after the input rows) and the miscellaneous rows.
void Function_Dialog_Register();
void Function_Misc_Register();
// The splash options back to their first values.
void Function_Dialog_ResetState();
