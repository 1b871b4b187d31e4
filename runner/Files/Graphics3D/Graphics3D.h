// 3-D drawing: user vertex buffers, the 3-D mode (d3d_start .. d3d_end), script projections and
// cameras that do not look straight down on the room. The 2-D code asks whether any of these is in
// force (sprites are not culled then) and lets vertex buffers go before the device goes.
#pragma once

// Between d3d_start and d3d_end.
bool Graphics3D_Is3DMode();
// A projection set by a script is in force.
bool Graphics3D_CustomProjection();
// A version-2 game is drawing through a camera whose view is not a plain 2-D one.
bool Graphics3D_DrawingNon2DCamera();

// User vertex buffers give back their device buffers (before the device ends).
void Graphics3D_ReleaseVertexBuffers();
