#include <windows.h>

// The module keeps no per-process or per-thread state to set up: every reason succeeds.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
