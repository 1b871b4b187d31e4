// Until particle systems are built: a particle-system element draws nothing. The particle area
// defines Layer_DrawParticleSystem (Layer_Model.h) and deletes this file.
#include "Files/Layer/Layer_Model.h"

void Layer_DrawParticleSystem(int32_t) {}
