// The wiring of the two floors: the platform and the core name the services
// they need from the layers above them (allocator, console and clock for the
// platform; member names, string makers, runtime errors, the sandbox's file
// lookups, the debugger's console capture and the game's run state for the
// core), and each owner installs its part here.
#pragma once

// The first thing every start-up does (the program's entry, the test
// programs, the benchmarks, the fuzz target); calling it again changes
// nothing.
void Runtime_InstallServices();
