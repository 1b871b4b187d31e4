// Until the particle systems are built: no system exists, nothing moves or is drawn.
#include "Files/Particles/Particles.h"

void Particles_CreateTextures() {}
void Particles_Update() {}
void Particles_RoomStarted(CLiveRoom*) {}
void Particles_RoomEnded(CLiveRoom*) {}
float Particles_MaxDrawDepth() {
    return -1e9f;
}
float Particles_NextDrawDepth(float) {
    return -1e9f;
}
void Particles_DrawAtDepth(float) {}
