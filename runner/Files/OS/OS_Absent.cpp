// Until the platform's constants are built: none are added after the built-in constants.
#include "Files/OS/OS.h"

void OS_RegisterConstants() {}
