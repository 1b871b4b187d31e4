// The entry points of the compiled game: every object event, room creation code and script is a
// function of the runtime's compiled-code signature, defined with one of these macros so that it
// makes its frame first and joins the registry from which the game's code table is built:
//
//   WQ_EVENT(wql_Object_obj_menu_Create_0) {     // an object event or creation code
//       s.Line(3);                                // s: the wq::Scope of this entry
//       ...
//   }
//   WQ_SCRIPT(wql_Script_iso_x) {                // a script
//       s.Line(2);                                // s: a wq::ScriptScope (arguments, result)
//       return s.Return(s.Arg(0) * 2);
//   }
//
// The body runs inside the entry, after the frame is linked; the frame leaves the chain once the
// body has returned and released everything it made. The runtime calls an event with (self,
// other); a script also gets its arguments and the caller's result. Only entries that the game's
// resource table names may be defined: a test fails for any other.
//
// Registration runs during static initialisation, so the `game` library must be linked whole
// (WHOLE_ARCHIVE) into every executable that builds the code table.
#pragma once

#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "kit/Kit_Scope.h"

#define WQ_EVENT(name)                                                     \
    WQ_EVENT_UNLISTED(name);                                               \
    static const ::wq::EntryRegistration name##_registration{#name, name}; \
    static void name##_body([[maybe_unused]] ::wq::Scope& s)

#define WQ_SCRIPT(name)                                                    \
    WQ_SCRIPT_UNLISTED(name);                                              \
    static const ::wq::EntryRegistration name##_registration{#name, name}; \
    static void name##_body([[maybe_unused]] ::wq::ScriptScope& s)

// The same entries outside the game's code table, for test games that hand the runtime a code
// table of their own.
#define WQ_EVENT_UNLISTED(name)                                                      \
    static void name##_body([[maybe_unused]] ::wq::Scope& s);                        \
    void name(CInstance* self, CInstance* other, ScriptValue*, int, ScriptValue**) { \
        ::wq::Scope s(#name, self, other);                                           \
        name##_body(s);                                                              \
    }                                                                                \
    static void name##_body([[maybe_unused]] ::wq::Scope& s)

#define WQ_SCRIPT_UNLISTED(name)                                                                      \
    static void name##_body([[maybe_unused]] ::wq::ScriptScope& s);                                   \
    void name(CInstance* self, CInstance* other, ScriptValue* result, int argc, ScriptValue** argv) { \
        ::wq::ScriptScope s(#name, self, other, result, argc, argv);                                  \
        name##_body(s);                                                                               \
    }                                                                                                 \
    static void name##_body([[maybe_unused]] ::wq::ScriptScope& s)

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
