// The phases of the unit's step that are not built yet: each does nothing until its own file
// replaces this one's definition (the harvester cycle, fog and light, auras, scripted orders,
// effect particles, the superweapon mirror and sound).
#include "units/step/Step_Phases.h"

namespace units::step {

void HarvesterCycle(wq::Scope&) {}
void VisibilityAndFog(wq::Scope&) {}
void AurasAndPowerUps(wq::Scope&) {}
void ScriptedOrders(wq::Scope&) {}
void EffectParticles(wq::Scope&) {}
void SelectionAndSound(wq::Scope&) {}

}  // namespace units::step
