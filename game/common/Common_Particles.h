// One particle entry of the match: the 21 values that the controller's parallel particle lists
// (ingame_sys.part_col ... part_time) hold per particle, which the particle scripts move and draw.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace common {

struct Particle {
    wq::Value col, x, y, sprite, frame, frame_var, scale_x, scale_y, scale_x_var, scale_y_var, bounce, rot,
        rot_var, alpha, alpha_var, height, x_speed, y_speed, z_speed, g_speed, time;
};

// Appends the entry to the 21 lists, in their order (part_col first, part_time last). Nothing is
// appended while there is no controller, so the lists stay parallel.
void AppendParticle(wq::Scope& s, const Particle& p);

// The 21 lists, in the order a removal deletes from them.
inline constexpr wq::InstanceVar kParticleLists[] = {
    wq::iv::part_x,           wq::iv::part_y,       wq::iv::part_sprite,    wq::iv::part_frame,
    wq::iv::part_frame_var,   wq::iv::part_scale_x, wq::iv::part_scale_y,   wq::iv::part_scale_x_var,
    wq::iv::part_scale_y_var, wq::iv::part_alpha,   wq::iv::part_alpha_var, wq::iv::part_height,
    wq::iv::part_x_speed,     wq::iv::part_y_speed, wq::iv::part_z_speed,   wq::iv::part_g_speed,
    wq::iv::part_col,         wq::iv::part_rot,     wq::iv::part_rot_var,   wq::iv::part_bounce,
    wq::iv::part_time,
};

}  // namespace common
