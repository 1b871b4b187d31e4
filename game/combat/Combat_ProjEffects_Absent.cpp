// The projectile's effects are not built yet: each does nothing but note its name in the test's
// log. The weapon effects' own files replace this one (and the log with it).
#include "combat/Combat_ProjEffects.h"

namespace combat {

namespace {
std::vector<std::string>* g_log = nullptr;

void Note(const char* name) {
    if (g_log) g_log->emplace_back(name);
}
}  // namespace

void RecordAbsentEffects(std::vector<std::string>* log) {
    g_log = log;
}

void FiringSound(wq::Scope&) {
    Note("FiringSound");
}
void MuzzleParticles(wq::Scope&) {
    Note("MuzzleParticles");
}
void FiringBlast(wq::Scope&) {
    Note("FiringBlast");
}
void StartLoopSound(wq::Scope&) {
    Note("StartLoopSound");
}
void WarheadEffect(wq::Scope&) {
    Note("WarheadEffect");
}
void NearExplosionSound(wq::Scope&) {
    Note("NearExplosionSound");
}
void DistantExplosionSound(wq::Scope&) {
    Note("DistantExplosionSound");
}
void TreeBlast(wq::Scope&) {
    Note("TreeBlast");
}
void CameraShake(wq::Scope&) {
    Note("CameraShake");
}
void Crater(wq::Scope&) {
    Note("Crater");
}

}  // namespace combat
