// What the program finds where it runs, for a bug report: the GL context it
// draws with and its facts, the draw path and why, the limits it uses, the
// data folder and the settings. `embm --info` prints it; the page shows the
// same text on its info button.
#pragma once

#include <string>

// The report for the context that is current now (glTable loaded) and the
// data folder and settings already read.
std::string infoReportText();

// embm --info: finds the data folder, reads the settings, makes the context
// the program would draw with in a window that is never shown, prints the
// report on standard output and closes everything again. 0; 1 with a line
// on standard error when no context can be made.
int runInfoReport();
