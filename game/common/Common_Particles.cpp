#include "common/Common_Particles.h"

#include <iterator>
#include <optional>

#include "common/Common_Grid.h"
#include "resources/Resources.h"

using namespace wq;

namespace common {

void AppendParticle(Scope& s, const Particle& p) {
    const struct {
        InstanceVar list;
        const Value& value;
    } fields[] = {
        {iv::part_col, p.col},
        {iv::part_x, p.x},
        {iv::part_y, p.y},
        {iv::part_sprite, p.sprite},
        {iv::part_frame, p.frame},
        {iv::part_frame_var, p.frame_var},
        {iv::part_scale_x, p.scale_x},
        {iv::part_scale_y, p.scale_y},
        {iv::part_scale_x_var, p.scale_x_var},
        {iv::part_scale_y_var, p.scale_y_var},
        {iv::part_bounce, p.bounce},
        {iv::part_rot, p.rot},
        {iv::part_rot_var, p.rot_var},
        {iv::part_alpha, p.alpha},
        {iv::part_alpha_var, p.alpha_var},
        {iv::part_height, p.height},
        {iv::part_x_speed, p.x_speed},
        {iv::part_y_speed, p.y_speed},
        {iv::part_z_speed, p.z_speed},
        {iv::part_g_speed, p.g_speed},
        {iv::part_time, p.time},
    };
    // Every list first: an entry goes into all of them or none.
    Value lists[std::size(fields)];
    for (size_t k = 0; k < std::size(fields); ++k) {
        std::optional<Value> list = Find(Of(obj::ingame_sys, fields[k].list));
        if (!list) return;
        lists[k] = *list;
    }
    for (size_t k = 0; k < std::size(fields); ++k)
        s.Call(fn::ds_list_add, {lists[k], fields[k].value});
}

}  // namespace common
