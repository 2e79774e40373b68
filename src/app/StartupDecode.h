#pragma once

#include "app/CommandLine.h"

#include <QString>

// The picture file a start will show, picked from the command line before the application
// object exists, so that decoding it can begin at once. Gives the file's full path, or an
// empty string when the start should not decode anything ahead: no file, a start that only
// answers (help, version, an error) or exports, a folder, or no regular file of that name.
// Only a guess made early: what the window ends up showing is decided as always, and an
// early decode that turns out not to match is simply not used.
QString startupDecodeFile(const CommandLine::Parsed &commandLine);
// The same from the raw command line.
QString startupDecodeFile(int argc, const char *const *argv);
