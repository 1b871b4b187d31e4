// Until networking is built: no socket exists, nothing arrives.
#include "Files/Networking/Networking.h"

void Networking_Poll() {}
