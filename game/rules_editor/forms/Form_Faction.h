// The faction form (kind 5) and the names of a faction's three choices. A faction definition stores
// each choice as the position of its name, counted from 0, so the order of these tables is part of
// the definition files' meaning. They are the one copy of these names: the compiled-ruleset readers,
// the lobby and the music player name a faction's choices from here.
#pragma once

#include "rules_editor/forms/Form_Spec.h"

namespace forms {

// "UI graphic": the look of the side's interface, chiefly its sidebar.
inline constexpr const char* kUiGraphicNames[] = {"Random", "Rough Steel", "Holographic", "Glass",
                                                  "Old Computer"};

// "UI voiceover": the voice set the side's interface speaks with.
inline constexpr const char* kVoiceoverNames[] = {"Random", "Brindel 1", "Vorlet",
                                                  "ZID",    "Zezozo",    "Rovuviv"};

// "Soundtrack": the music of a match begun with the faction. 0 plays none, 1 one of the six titles
// at random, and 2 to 7 the sounds soundtrack_1 to soundtrack_6 in this order.
inline constexpr const char* kSoundtrackNames[] = {"None", "Random", "Ostrun",    "Pelmark",
                                                   "ZEV",  "VAZ",    "Carvost 2", "Lumbrey"};

// 16 rows over r_particle_string and r_particle_type; its switch has a case for every code from 0 to
// 22 and for 25 to 27, whether the field table uses it or not.
extern const FormSpec kFactionForm;

}  // namespace forms
