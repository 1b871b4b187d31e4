// The kit: how compiled game code talks to the runtime. Include this one header in game code.
// The kit itself knows nothing of the game: the constants below (obj::, iv::, fn:: ...) come from
// the game's resource table, which game code includes beside it.
//
//   #include "kit/Kit.h"
//   #include "resources/Resources.h"   // the game's constants, not part of the kit
//
//   using namespace wq;
//
//   WQ_EVENT(wql_Object_sidebar_Draw_0) {                  // s: this entry's frame (Scope)
//       s.Line(4);                                          // the line the error report shows
//       Value funds = s.Self(iv::funds);                    // instance variable, a counted copy
//       if (Gt(funds, 0)) {                                 // comparisons always take the epsilon
//           s.Line(5);
//           s.Call(fn::draw_text, {s.Self(bv::x) + 8, 40, "Funds: " + s.Call(fn::string, {funds})});
//       }
//       s.Line(7);
//       for (With with(s, obj::test_u); with.Next();)       // s.self is each unit, s.other the sidebar
//           s.Self(iv::hp) += 1;
//       s.Line(9);
//       Value px = s.Script(wql_Script_iso_x, {3, 4});      // the script links its own frame
//       Of(obj::ingame_sys, iv::paused) = 1;                // another object's variable
//       Global(gv::iam) = 2;                                // a global variable
//       s.UserEvent(2);                                     // event_perform(ev_other, ev_user2)
//   }
//
//   WQ_SCRIPT(wql_Script_iso_x) {                          // s: a ScriptScope
//       s.Line(2);
//       return s.Return(5888 + (s.Arg(0) - s.Arg(1)));
//   }
//
// Pieces: Kit_Value.h (wq::Value, and the table of which spelling takes which operator routine),
// Kit_Compare.h (Eq, Lt, Gt ...), Kit_Variables.h (variables, Of), Kit_Scope.h (the frame, calls,
// arguments, the kit's own built-in names), Kit_With.h (with blocks), Kit_Entry.h (WQ_EVENT,
// WQ_SCRIPT), Kit_Direct.h (the runtime's direct entries: PointDirection, LengthDirX, Max ...).
//
// Where events go. One file per object, or per family of objects that share code (a parent and
// its children, the units, the sidebar's buttons), named after it; inside, the object's events in
// the order its row of the object table lists them (Create, Destroy, Alarm, Step, Mouse, Other,
// Draw, KeyPress ...), then the helpers only that file uses, in a nameless namespace. An entry's
// name says which event it is: wql_Object_<object>_<Type>_<number>. The numbers are explained by
// the legend at the top of resources/Resources_Objects.def (Step_1 is the begin step, Other_10 user
// event 0, Mouse_53 the left button pressed anywhere, Draw_64 the GUI layer ...):
//
//   // game/match/Match_Resource.cpp: obj_resource, "Create_0 Destroy_0 Alarm_1 Step_0 Other_10".
//   WQ_EVENT(wql_Object_obj_resource_Create_0) { ... }
//   WQ_EVENT(wql_Object_obj_resource_Destroy_0) { ... }
//   WQ_EVENT(wql_Object_obj_resource_Alarm_1) { ... }    // alarm 1
//   WQ_EVENT(wql_Object_obj_resource_Step_0) { ... }     // the normal step
//   WQ_EVENT(wql_Object_obj_resource_Other_10) { ... }   // user event 0, run by s.UserEvent(0)
//
// Array elements are written by row and column, never as a composed index: v.At(r, c),
// v.Set(r, c, x), s.Self(iv::grid).At(r, c), Of(target, iv::grid, r, c).
//
// One name for each thing. The game's documents were written piece by piece and call some runtime
// operations by several names; this is the one each has here, so that a reader of any of them finds
// it:
//
// - Counted copy into a value that holds nothing (a string or array gains a reference): the
//   documents' ScriptValue_Copy, also written ScriptValue_CopyConstruct, ScriptValue_CopyInit,
//   ScriptValue_CountedCopy, ScriptValue_CopyFresh and ScriptValue_CopyInto. Here: copying a
//   wq::Value (its copy constructor), Value::CopyOf, or reading a variable into a Value; the
//   runtime routine underneath is ScriptValue_CopyInto.
// - Copy into a value that may hold something (release first, then counted copy): the documents'
//   ScriptValue_Assign. Here: assigning to a wq::Value or to a variable reference.
// - Release after the kind test (kinds 1 to 4 only), also written ScriptValue_Release when the
//   value is then reset to undefined, and ScriptValue_Reset for that reset: the documents'
//   ScriptValue_Free. Here: a wq::Value's destructor, which runs at the end of its scope, and
//   assignment, which releases the old value. Game code never releases by hand.
// - The comparison epsilon, 1e-10, also written CompareEpsilon and MathEpsilon: the runtime's
//   ComparisonEpsilon. Here: every Eq, Ne, Lt, Le, Gt, Ge (Kit_Compare.h) uses it.
// - The value that receives a built-in's result when the statement does not use it, one per
//   function in the documents and written ScratchResult, DiscardResult, DiscardedResult,
//   DiscardValue, DroppedResult, CallResult, CallResultScratch, StatementResult, HudScratchValue,
//   HudScratch, HudCallResult, HudDrawResult, HudDrawResultScratch, IngameSysDrawScratch,
//   IngameDrawResult, DrawEventResult, ModuleScratchValue, ExprResultScratch, IgnoredCallResult,
//   ScratchValue and, inside the glow-text scripts, DrawTextGlowScratch, GlowCallResult,
//   GlowScriptResult, GlowTextResultScratch and StringResult. Here: the Value that Scope::Call
//   returns; left unused, it is released at the end of the statement.
// - The head of the trace chain, also written TraceChainHead and CurrentTraceFrame: the runtime's
//   TraceFrameHead. Here: wq::Scope links and unlinks its frame; the compiled game's record hands
//   the head's address over (traceHead).
// - The compiled game's table of built-in names, also written BuiltinNameTable, BuiltinRefTable,
//   BuiltinNameEntry, BuiltinNameRef, BuiltinFunctionRef and BuiltinIndexSlot: wq::fn::Table, one
//   constant per name (wq::fn::draw_text); a call is Scope::Call, through Function_CallByIndex.
// - A user event performed at once (event_perform with ev_other and ev_user<n>): Scope::UserEvent.
// - Linking a compiled function's frame on entry (previous = the head, head = the frame), storing
//   the statement's line, and unlinking on exit (TraceFrame_Pop): WQ_EVENT and WQ_SCRIPT do the
//   linking and unlinking, s.Line(n) stores the line.
// - A script whose body the documents show carried inside its caller, with a frame of its own
//   named after the script: here the caller calls the script's entry, s.Script(wql_Script_x, {...}),
//   which links that same frame above the caller's and leaves the caller's line as it was.
// - Reading another object's variable (Variable_GetSlotOnTarget, by object or instance id) and
//   writing it (Variable_SetSlotOnTarget); the same for built-in variables (Variable_GetOnTarget,
//   Variable_SetOnTarget): wq::Of(target, variable).
// - The with iterator (WithIterator_Begin, WithIterator_Next, WithIterator_End): wq::With.
#pragma once

#include "kit/Kit_Compare.h"
#include "kit/Kit_Direct.h"
#include "kit/Kit_Entry.h"
#include "kit/Kit_Scope.h"
#include "kit/Kit_Value.h"
#include "kit/Kit_Variables.h"
#include "kit/Kit_With.h"
