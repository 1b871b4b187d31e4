// The base of every script-visible object (instances and script objects).
#pragma once

#include <cstdint>

class QzObjectBase {
public:
    virtual ~QzObjectBase() = default;

    // Epoch mark of the value text form's cycle guard.
    int64_t visitMark = 0;
};
