// Every built-in library, registered in the order of their ids once the header is read.
#pragma once

// Registers the libraries of Function_Libraries.cpp in order for the loaded game
// (Builtin_LoadedData), each after its line on the trace console.
void Function_RegisterLibraries();
