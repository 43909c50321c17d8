#pragma once

#include <string>

#include "ViewerRun.h"
#include "XSession.h"

// The Windows builds of the programs, run under Wine on a private display by
// tests that the Windows leg (scripts/windows.sh) starts from Linux.

// The value of an environment variable; empty when it is not set.
std::string environmentValue(const char* name);

// `program` (an .exe) under `wine` as a Windows user starts it: with the real
// earth image, copied from `earthImage`, in its working directory.
ViewerOptions windowsProgram(const std::string& wine, const std::string& program,
                             const std::string& earthImage);

// How many pixels of two pictures of the same size differ in colour. Wine
// hands GL to the host's Mesa, so a Windows build and the Linux one draw the
// same pixels, and no pixel has a reason to differ.
int differingPixels(const Image& a, const Image& b);

// Checks the standard output of a program started with windowsProgram, at
// start and after a resize: byte for byte what the Linux build writes ("\n"
// line ends, not "\r\n"), but for the outer sizes, which take in the frame
// that Windows draws around the window.
void expectLinuxReportsWithTheWindowsFrame(const XSession& session, const ViewerRun& run);
