// 3-D drawing: user vertex buffers, the 3-D mode (d3d_start .. d3d_end), script projections and
// cameras that do not look straight down on the room. The 2-D code asks whether any of these is in
// force (sprites are not culled then) and lets vertex buffers go before the device goes.
#pragma once

#include <cstdint>

// Between d3d_start and d3d_end.
bool Graphics3D_Is3DMode();
// A projection set by a script is in force.
bool Graphics3D_CustomProjection();
// A version-2 game is drawing through a camera whose view is not a plain 2-D one.
bool Graphics3D_DrawingNon2DCamera();

// User vertex buffers give back their device buffers (before the device ends).
void Graphics3D_ReleaseVertexBuffers();

// ---- Immediate 3-D primitives and solid shapes ----
// Vertices are 36 bytes (x, y, z, nx, ny, nz, colour 0xAARRGGBB, u, v). A vertex that takes the
// draw colour holds it with bit 0 cleared; one given its own script colour holds it with the red
// channel's lowest bit set, so recorded models can tell the two apart when recoloured. Textures are
// -1, a texture slot, or a texture-page handle.

struct Vertex3D {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex3D) == 36, "the 3-D vertex is 36 bytes");

// Kinds 1 point list .. 6 triangle fan; any other kind draws nothing.
void GR_D3D_PrimitiveBegin(int32_t kind, int32_t texture);
void GR_D3D_Vertex(float x, float y, float z);
void GR_D3D_VertexColour(float x, float y, float z, int32_t colour, float alpha);
void GR_D3D_VertexTexture(float x, float y, float z, float u, float v);
void GR_D3D_VertexTextureColour(float x, float y, float z, float u, float v, int32_t colour, float alpha);
void GR_D3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void GR_D3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, int32_t colour,
                               float alpha);
void GR_D3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void GR_D3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                      int32_t colour, float alpha);
// Submits the vertices held (to the batch, or to the model recorder being filled).
void GR_D3D_PrimitiveEnd();
// Shapes in the draw colour, with texture repeat on while they are built.
void GR_D3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hrepeat,
                      float vrepeat);
void GR_D3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture,
                         float hrepeat, float vrepeat, bool closed, int32_t steps);
void GR_D3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hrepeat,
                     float vrepeat, bool closed, int32_t steps);
void GR_D3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture,
                          float hrepeat, float vrepeat, int32_t steps);
void GR_D3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hrepeat,
                     float vrepeat);
void GR_D3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, float hrepeat,
                      float vrepeat);
// The primitive state back to its start (no vertices, no recorder).
void Graphics3D_ResetPrimitives();
// The models freed and the primitive state back to its start (the area reset).
void Graphics3D_Reset();
