// application_surface as scripts see it: the surface the room is drawn into once the first frame
// made it, and a number that names no surface before that (or while the surface is off).
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/View/View.h"

int32_t View_ApplicationSurface() {
    const int32_t id = GR_Surface_GetApplicationSurface();
    return GR_Surface_Exists(id) ? id : -17899859;
}
