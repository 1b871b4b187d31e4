// Until 3-D mode, script projections and non-2-D cameras are tracked here: always 2-D and no script
// projection (the 3-D primitives and models are in this folder, user vertex buffers in
// Graphics/VertexBuilder.cpp).
#include "Files/Graphics3D/Graphics3D.h"

bool Graphics3D_Is3DMode() {
    return false;
}

bool Graphics3D_CustomProjection() {
    return false;
}

bool Graphics3D_DrawingNon2DCamera() {
    return false;
}

