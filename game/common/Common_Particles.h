// One particle entry of the match: the 21 values that the controller's parallel particle lists
// (ingame_sys.part_col ... part_time) hold per particle, which the particle scripts move and draw.
#pragma once

#include "kit/Kit.h"

namespace common {

struct Particle {
    wq::Value col, x, y, sprite, frame, frame_var, scale_x, scale_y, scale_x_var, scale_y_var, bounce, rot,
        rot_var, alpha, alpha_var, height, x_speed, y_speed, z_speed, g_speed, time;
};

// Appends the entry to the 21 lists, in their order (part_col first, part_time last). Nothing is
// appended while there is no controller, so the lists stay parallel.
void AppendParticle(wq::Scope& s, const Particle& p);

}  // namespace common
