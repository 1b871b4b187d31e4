// The console's settings file, config.txt in the working directory: the 16 settings of obj_console,
// one "%g " number a line, CR LF between lines and none after the last.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace front {

struct Setting {
    wq::InstanceVar var;
    double low, high;  // the values the game can use; anything else reads as the default
};

// File order.
inline constexpr int kSettingCount = 16;
extern const Setting kSettings[kSettingCount];

// working_directory + "config.txt".
wq::Value ConfigPath(const wq::Scope& s);

}  // namespace front
