// Test tooling: a script of input events that the window's pump injects into
// SDL's queue, so end-to-end games can press keys and click in the real
// program under the offscreen driver. The environment variable
// "KORVELT_TEST_EVENTS" names the script file; without it nothing happens.
//
// One event a line: "FRAME WHAT ARGUMENTS": the event is pushed at the start
// of the first queue drain after the main loop has ended frame FRAME (1 is
// the first frame), so it reaches the input update of frame FRAME + 1 however
// many times the loop pumps while it sleeps. A frame that never ends (a
// script that does not return) gets its own events when code looks at the
// queue while it runs (PlatformWindow_QuitPending):
//   keydown NAME / keyup NAME    an SDL key name ("A", "Space", "Left Shift")
//   text UTF-8                   typed text (the rest of the line, 31 bytes)
//   move X Y                     the mouse moves to the client point
//   buttondown N X Y / buttonup N X Y   mouse button 1 left, 2 right, 3 middle
//   focus / unfocus              the window gains or loses the input focus
//                                (the offscreen driver never gives it)
//   padattach                    an Xbox 360 pad is plugged in: an SDL virtual
//                                joystick of the game-controller kind
//   padbutton NAME down|up       its button by SDL's name (a, b, x, y, back,
//                                start, leftshoulder, dpup, dpdown, ...)
//   padaxis NAME VALUE           its axis by SDL's name (leftx, lefty, rightx,
//                                righty, lefttrigger, righttrigger) to VALUE,
//                                -32768 .. 32767
//   paddetach                    the pad is pulled out
// The pad lines act on the pad when their drain starts (plugging and pulling
// post SDL's own device events); a pad line without a pad plugged in, or
// whose pad SDL refuses, is reported on standard error and skipped.
//   close                        the game window's close button
// Blank lines and lines starting with '#' are skipped. A malformed line is
// reported on standard error with its number and skipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Replaces the script with the text's events; gives the number of malformed
// lines, each reported on `messages` (none when null).
int32_t EventScript_Parse(const std::string& text, std::FILE* messages = stderr);
// Reads the file named by "KORVELT_TEST_EVENTS", once per process.
void EventScript_LoadFromEnvironment();
// Called by the main loop after every frame.
void EventScript_FrameEnded();
// Called at the start of every drain: pushes the events of the frames ended.
void EventScript_StartDrain();
// Called when code looks at the queue inside a frame that runs long: pushes
// the events of the frames ended and of the frame running.
void EventScript_StartLook();
// Events not yet pushed.
int32_t EventScript_Pending();
void EventScript_Clear();
