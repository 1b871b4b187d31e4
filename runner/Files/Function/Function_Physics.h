// The physics built-ins (physics_world_*, physics_fixture_*, physics_apply_*, physics_joint_*,
// physics_particle_* and the body material and overlap ones).
#pragma once

// Adds the 98 rows (the "Physics.." step).
void PhysicsFunctions_Register();
