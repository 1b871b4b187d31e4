// The particle systems as the main loop and the room drawing call them.
#pragma once

class CLiveRoom;

// Graphics start: the particle shapes' textures.
void Particles_CreateTextures();
// Once per step, after the end step: every automatically updated system moves on.
void Particles_Update();
// Room start and room end: the room's systems are made, respectively freed.
void Particles_RoomStarted(CLiveRoom* room);
void Particles_RoomEnded(CLiveRoom* room);

// The systems drawn automatically, as the room drawing merges them with instances and tiles by
// depth: the largest depth (-1e9 with none), the next smaller depth below `depth` (-1e9 with none)
// and the drawing of every system within 0.01 of `depth`.
float Particles_MaxDrawDepth();
float Particles_NextDrawDepth(float depth);
void Particles_DrawAtDepth(float depth);
