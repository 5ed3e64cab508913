/* A classic program that cannot go on: FatalAppExit shows its text in a
 * system-modal box and the program ends once the box is answered. */
#include <windows.h>

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    (void)hInstance;
    (void)hPrevInstance;
    (void)nCmdShow;
    if (lpszCmdLine[0] == '\0')
        FatalAppExit(0, "Fatal: no file was named.");
    return 0;
}
