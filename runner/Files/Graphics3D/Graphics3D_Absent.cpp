// Until 3-D drawing is built: always 2-D and no script projection (user vertex buffers are in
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

