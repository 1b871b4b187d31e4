// The 3-D and shader libraries: shaders and texture stages, matrices and the script matrix stack,
// the world transform and projections, lights, the GPU state, and user vertex buffers.
#pragma once

void ShaderFunctions_Register();
// Matrices, the world transform and projections, lights and the GPU state, one set per game
// version (the legacy d3d_* names for version 1, the matrix stack, gpu_* and draw_light_* names
// for version 2).
void Graphics3DFunctions_Register();
void VertexBuilderFunctions_Register();

// The script matrix stack back to one identity entry.
void MatrixStack_Reset();

// The legacy immediate 3-D primitives and shapes and the 3-D model rows (version-1 games).
void Model3DFunctions_Register();
