// Until 3-D drawing is built: always 2-D, no script projection, no vertex buffers to release.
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

void Graphics3D_ReleaseVertexBuffers() {}
