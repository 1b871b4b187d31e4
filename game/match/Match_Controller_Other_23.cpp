// ingame_sys user event 13: the controller's housekeeping, performed once in every step by its step
// event. Nine sections in a fixed order; the boundary sections act only while editing.
#include "match/Match_Controller.h"
#include "match/Match_StepSections.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Other_23) {
    s.Line(1);
    match::BoundHover(s);
    match::TabBar(s);
    match::MarkerRearm(s);
    match::ResourceParticles(s);
    match::MessageExpiry(s);
    match::BoundDrag(s);
    match::ParticleUpdate(s);
    match::ControlGroups(s);
    match::FoliageSway(s);
}
