// Leak-checker suppressions for system libraries the tests load. The D-Bus library that SDL's
// video start-up links to keeps one buffer for the life of the process, which no shut-down call
// releases. Add further lines here; the checker takes only one such list per program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
