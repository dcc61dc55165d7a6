// Stand-in until the main window and the error dialog are built: with no
// window there are no messages to pump and no dialog to show.
#pragma once

#include <cstdint>

void ErrorDialog_CreateState();
struct ErrorDialogRecord {
    const char* text;
    bool offerAbort;
};
// 1 when the user chose abort; 0 here, there is no window to show it in.
int32_t ErrorDialog_Show(const ErrorDialogRecord& record);

void MainWindow_Create(int32_t width, int32_t height);
void MainWindow_Destroy();
// Pumps the main thread's pending window messages; false when WM_QUIT was
// seen (never here: no window, no messages).
bool MainWindow_PumpMessages();
void MainWindow_PostQuitMessage();
