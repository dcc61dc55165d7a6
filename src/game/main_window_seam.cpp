/*
 * Keeps no state: after MainWindow_PostQuitMessage the next MainWindow_PumpMessages still returns
 * true.
 */
#include "game/main_window_seam.h"

void ErrorDialog_CreateState() {}
int32_t ErrorDialog_Show(const ErrorDialogRecord&) { return 0; }
void MainWindow_Create(int32_t, int32_t) {}
void MainWindow_Destroy() {}
bool MainWindow_PumpMessages() { return true; }
void MainWindow_PostQuitMessage() {}
