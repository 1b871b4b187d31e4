// The row tables of the matrix library, which the 3-D registration walks in its order.
#pragma once

#include <cstddef>

#include "Files/Function/Function_Builtin.h"

extern const BuiltinRow kMatrixRows[];       // both versions
extern const size_t kMatrixRowCount;
extern const BuiltinRow kMatrixStackRows[];  // version 2
extern const size_t kMatrixStackRowCount;
extern const BuiltinRow kWorldRows[];        // version 1: world transform and projections
extern const size_t kWorldRowCount;
