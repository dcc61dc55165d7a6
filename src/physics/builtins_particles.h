// The particle and effect built-ins: part_type_*, part_system_*,
// part_particles_*, part_emitter_* and effect_*. Arguments are read from the
// last to the first; results are reals.
#pragma once

// Registers the family in its fixed order; the three layer functions only in
// games with layers.
void InitParticleFunctions();
