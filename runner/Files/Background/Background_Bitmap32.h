// CBitmap32 lives in the graphics layer; this name stays for the files that still include it.
#pragma once

#include "Files/Graphics/Graphics_Bitmap32.h"
