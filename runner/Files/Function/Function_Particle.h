// The particle and effect built-ins (part_type_*, part_system_*, part_particles_*, part_emitter_*,
// effect_*).
#pragma once

// Destroys every particle type and system, then adds the rows (the "Particle.." step).
void ParticleFunctions_Register();
