// The network_* built-ins ("Networking.." in the registration walk).
#pragma once

void NetworkFunctions_Register();
