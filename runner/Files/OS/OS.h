// The operating system, device and browser the game runs on, as scripts see them.
#pragma once

// Adds the platform's constants (operating systems, devices, browsers and the services of each:
// os_unknown ... os_llvm_winphone, device_ios_unknown ..., browser_not_a_browser ...) through
// Code_Constant_AddReal; called by Code_Constant_RegisterBuiltins after every built-in constant.
void OS_RegisterConstants();
