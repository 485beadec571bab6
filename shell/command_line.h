// The command line: --help, --version and --info (info_report.h) print and
// end the program, any other word prints the usage on standard error and ends it with status 2.
// An empty command line starts the program as always.
#pragma once

// The exit status when the command line ends the program before it starts.
constexpr int COMMAND_LINE_USAGE_ERROR = 2;

// True when the command line (the words after the program's name, separated
// by blanks) ends the program; exitCode is then its status.
bool commandLineEnds(const char* commandLine, int& exitCode);
