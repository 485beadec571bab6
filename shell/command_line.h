// The command line: --help, --version and --info (info_report.h) print and
// end the program; --surroundings FILE starts it with FILE as the
// surroundings (a name with blanks in double quotes); any other word, or
// --surroundings without a file, prints the usage on standard error and ends
// it with status 2.
// An empty command line starts the program as always.
#pragma once

// The exit status when the command line ends the program before it starts.
constexpr int COMMAND_LINE_USAGE_ERROR = 2;

// True when the command line (the words after the program's name, separated
// by blanks) ends the program; exitCode is then its status.
bool commandLineEnds(const char* commandLine, int& exitCode);

// The FILE of the last --surroundings of the command line commandLineEnds
// read, or null.
const char* commandLineSurroundings();
