// The unit object test_u: the steps of its alarm 10 (the property read and set-up), shared with the
// tests. Each runs with the unit as self.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace units {

// Gives the unit a u_id no other active unit holds: a fresh one from the global un_id_1 when
// generate_u_id is 1, the creator's raised until free when it is 0, else leaves it.
void AssignUnitId(wq::Scope& s);
// Copies the kind's record (c_c_id) of the compiled production file into the unit's properties;
// false when no record matches or the file cannot be read.
bool ReadUnitRecord(wq::Scope& s);

// Set-up: hpmax, ammo_max, reloadrate_max from the properties, preset, the goal at the position,
// a harvester's full tank.
void DeriveProperties(wq::Scope& s);
// The art preset by c_c_art (sprite, footprint, structure frames), the footprint raised to 1 x 1,
// tar_x / tar_y and the footprint's screen positions dis_x / dis_y.
void ApplyArtPreset(wq::Scope& s);
// float from flyheight, the path grid by locomotive, the aura's base timer and sign.
void ChooseMovement(wq::Scope& s);
void ChooseTurret(wq::Scope& s);
// sfx_placebuilding at gain 0.3 for a local structure that is not pre-built.
void PlayPlacementSound(wq::Scope& s);
// red, green, blue and col from the light grids of the unit's cell and the console's base.
void TintFromLight(wq::Scope& s);
// The idle loop (idle_sfx 2) and its gain by the distance from the centre of view 0.
void StartIdleSound(wq::Scope& s);

// Registration with the match.
void MarkOccupancy(wq::Scope& s);
void AddToProcessList(wq::Scope& s);
void ClaimFirstBuildings(wq::Scope& s);
void StampBuildZone(wq::Scope& s);
void AddRefinery(wq::Scope& s);
void StampShroud(wq::Scope& s);
void PlaceMinimapMarkers(wq::Scope& s);
// A side outside 0 to 8, not in the map's slots, or out of the match becomes side 0.
void CheckSideInPlay(wq::Scope& s);
void AddToLocalUnits(wq::Scope& s);
void ReportToComputerPlayers(wq::Scope& s);
void CollectResources(wq::Scope& s);
void ClaimPrimary(wq::Scope& s);

// The superweapon entry of a local superweapon, and the text of string definition `number` of
// the compiled string file ("" when none).
void EnterSuperweapon(wq::Scope& s);
wq::Value SuperweaponName(wq::Scope& s, const wq::Value& number);

}  // namespace units
