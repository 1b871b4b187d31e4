// Sockets and servers as the main loop calls them.
#pragma once

// Once per step, after the begin step: every socket is read and its events are delivered.
void Networking_Poll();
