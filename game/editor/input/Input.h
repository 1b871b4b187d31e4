// The map editor's mouse and keys: editor_ui's left press (its blocks in order), held left button
// (strokes sent to the match server, the selection drag, the held stamp), right press and left
// release (the selection rectangle and its context menu), the clipboard commands and transforms,
// and the key presses (brush size, map names, typing into the map properties, pasting a copied
// light or trigger). The editor never paints its own map here: strokes and pastes are sent, and
// the relayed copy is what paints (user events 4 and 8, the client's placement).
//
//   // inside editor_ui's left press, self the editor:
//   input::SelectionPress(s);   // block 10: paste press, menu command, transforms, selection start
//   input::DragStep(s);         // the held button's move of the selection's second corner
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/Kit.h"

namespace input {

// A selection wider or taller than the clipboard is refused (nothing changes, the menu closes).
inline constexpr int32_t kClipboardSpan = 128;
inline constexpr const char* kSelectionTooLarge = "ERROR: selection larger than 128 x 128 cells";

// The map notes: one line of the map file, of at most kNoteCharacters characters.
inline constexpr size_t kNoteCharacters = 2000;
// The typed text as a note: CR and LF left out, characters past the limit dropped (a UTF-8
// sequence is kept whole).
std::string MapNote(const char* typed);

// Block 10 of the left press.
void SelectionPress(wq::Scope& s);
// The drag step of the held left button.
void DragStep(wq::Scope& s);
// Every cell of the 21 clipboard grids to 0; paste_w and paste_h stay.
void ClearClipboard(wq::Scope& s);
// The selection into the clipboard: paste_w, paste_h and the 21 grids.
void CopySelection(wq::Scope& s);

}  // namespace input
