// The in-window input box: a modal loop over the game window that pumps its messages and draws a
// box with a title, a prompt and one line of text in the built-in font, until Enter (confirm),
// Escape or closing the window (cancel). Typing follows the keyboard string's rules (Backspace
// removes a character). The drawing state, the transforms and an open frame are put back after.
#pragma once

#include <string>

// True when there is a window and a graphics device to draw the box in.
bool InputBox_Available();
// True with the typed text when confirmed. A hidden box shows one '*' per character.
bool InputBox_Run(const char* title, const char* prompt, const char* initial, bool hidden, std::string* text);
