// The game options: switches that the game data sets for the whole game, the game's own named
// constants, and the OPTN chunk reader that fills them. Options_SetDefaults runs before the chunks
// of every load; the options then live until the next load.
#pragma once

#include <cstdint>


class GameDataView;

// Not reset by a load: false at process start, kept from one load to the next unless set.
// Error handling (defaults as reset before every load).
extern bool Option_ShowErrors;          // error dialogs shown; "-noerrors" clears it
extern bool Option_AbortOnAllErrors;    // every error aborts
extern bool Option_MarkUnsetVariables;  // unset variables read as 12345678.9

extern bool Option_NewAudio;
extern bool Option_CollisionTree;
extern bool Option_ShowCursor;
extern uint32_t Option_WindowColour;
extern bool Option_SetDisplayMode;
extern int32_t Option_ColourDepth;
extern int32_t Option_Resolution;
extern int32_t Option_Frequency;
extern bool Option_FullscreenSwitch;
extern bool Option_FreezeWhenInactive;

// The game's constants: constant i is named Option_ConstantNames[i] with the value text
// Option_ConstantValues[i] (memory-manager texts, either may be null).
extern int32_t Option_ConstantCount;
extern char** Option_ConstantNames;
extern char** Option_ConstantValues;

// From the constants "VersionMajor" and "VersionMinor"; 0 at process start, never reset.
extern int32_t GameVersionMajor;
extern int32_t GameVersionMinor;

// The defaults every load starts from (Option_NewAudio, Option_CollisionTree and the version
// numbers keep their values; Option_ShowErrors is turned on again).
void Options_SetDefaults();

// Reads the OPTN record at `offset` (`length` bytes). A layout-2 record of another layout version
// changes nothing and is not a failure. False, with the view's error set, only for a record that
// is cut short or whose constant texts lie outside the file.
bool OPTN_Load(GameDataView& file, uint32_t offset, uint32_t length);

// Frees the constants' texts (teardown, tests).
void Options_FreeConstants();
// Process-start state of every option, including those a load keeps (tests).
void Options_ResetAll();
