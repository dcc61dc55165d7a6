// Stand-in until the debugger link is built: the link's service thread that
// keeps a connected client served while a modal dialog blocks the main
// thread. No client can connect yet, so there is nothing to serve.
#pragma once

void Debug_StartThread();
void Debug_StopThread();
