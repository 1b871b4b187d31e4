// The entry points of the compiled game: every object event, script and room creation code is a
// function of the runtime's compiled-code signature, defined with WQ_ENTRY so that it joins the
// registry from which the game's code table is built:
//
//   WQ_ENTRY(wql_Object_obj_menu_Create_0) {
//       wq::Scope s(__func__, self, other);
//       ...
//   }
//   WQ_ENTRY(wql_Script_iso_x) {
//       wq::ScriptScope s(__func__, self, other, result, argc, argv);
//       ...
//       return s.Return(px);
//   }
//
// The runtime calls an event with (self, other) and ignores result, argc and argv; a script reads
// its arguments and writes its result through ScriptScope. The code table names only entries that
// the resource table names (resources/Resources.h): a test fails for any other.
//
// Registration runs during static initialisation, so the `game` library must be linked whole
// (WHOLE_ARCHIVE) into every executable that builds the code table.
#pragma once

#include <vector>

#include "Files/Code/Code_CodeObject.h"

#define WQ_ENTRY(name)                                                                               \
    void name(CInstance* self, CInstance* other, ScriptValue* result, int argc, ScriptValue** argv); \
    static const ::wq::EntryRegistration name##_registration{#name, name};                           \
    void name([[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other,                   \
              [[maybe_unused]] ScriptValue* result, [[maybe_unused]] int argc,                       \
              [[maybe_unused]] ScriptValue** argv)

namespace wq {

class EntryRegistration {
public:
    EntryRegistration(const char* name, CompiledCodeRoutine routine);
};

// Every registered entry, in registration order (which depends on link order: look entries up by
// name).
const std::vector<CompiledCodeEntry>& RegisteredEntries();
// The registered routine of that name, or null.
CompiledCodeRoutine FindRegisteredEntry(const char* name);

}  // namespace wq
