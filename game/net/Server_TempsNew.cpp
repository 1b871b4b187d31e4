// temps_new (object 40): "Create_0 Destroy_0 Step_0 Other_3 Other_11 Other_12 Other_14 Other_15
// Other_16 Other_17 Other_18 Other_19 Other_20 Other_21 Other_22 Other_68 Draw_0". A second
// instance of the match server's code: the same bodies on its own state, with what differs in
// kTempsNew (its create event sets up itself alone, it keeps a few more lists, its step announces
// a finished item as 702, its status display shows 31 rows) and in user event 2, which sends
// through the match server temps. Nothing in the game creates one.
#include "kit/Kit.h"
#include "net/Server_Internal.h"
#include "resources/Resources.h"

using namespace wq;
using namespace net::server;

WQ_EVENT(wql_Object_temps_new_Create_0) {
    CreateEvent(s, kTempsNew);
}

WQ_EVENT(wql_Object_temps_new_Destroy_0) {
    DestroyEvent(s);
}

WQ_EVENT(wql_Object_temps_new_Step_0) {
    StepEvent(s, kTempsNew);
}

WQ_EVENT(wql_Object_temps_new_Other_3) {
    GameEndEvent(s);
}

WQ_EVENT(wql_Object_temps_new_Other_11) {
    ClientNumbers(s);
}

// User event 2: every match server plays the sound and sends message 100 with its own side to its
// own clients; nothing of this instance is read or changed.
WQ_EVENT(wql_Object_temps_new_Other_12) {
    s.Line(2);
    for (With with(s, obj::temps); with.Next();)
        SideMessage(s);
}

WQ_EVENT(wql_Object_temps_new_Other_14) {
    Admit(s);
}

WQ_EVENT(wql_Object_temps_new_Other_15) {
    CostLookup(s);
}

WQ_EVENT(wql_Object_temps_new_Other_16) {
    TimeLookup(s);
}

WQ_EVENT(wql_Object_temps_new_Other_17) {
    QueueLength(s);
}

WQ_EVENT(wql_Object_temps_new_Other_18) {
    Cancel(s);
}

WQ_EVENT(wql_Object_temps_new_Other_19) {
    Deliver(s);
}

WQ_EVENT(wql_Object_temps_new_Other_20) {
    Placed(s);
}

WQ_EVENT(wql_Object_temps_new_Other_21) {
    ResetState(s, kTempsNew);
}

WQ_EVENT(wql_Object_temps_new_Other_22) {
    OrderBroadcast(s);
}

WQ_EVENT(wql_Object_temps_new_Other_68) {
    NetworkEvent(s);
}

WQ_EVENT(wql_Object_temps_new_Draw_0) {
    DrawStatus(s, kTempsNew);
}
