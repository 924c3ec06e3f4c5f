// The tool's commands.  Each takes its arguments after the command name,
// writes its result to `out` and its errors to `err`, and returns the exit
// code: 0 done, 1 the file has problems or holds no such record, 2 bad usage
// or a file that cannot be read.
#ifndef TOOLS_ORPEX_COMMANDS_H
#define TOOLS_ORPEX_COMMANDS_H

#include <cstdio>
#include <string>
#include <vector>

namespace orpex::tool {

enum ExitCode { kExitOk = 0, kExitProblems = 1, kExitUnreadable = 2 };

struct Command {
    const char* name;
    const char* summary;  // one line for the overview
    const char* help;     // the full text of "orpex NAME --help"
    int (*run)(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
};

const std::vector<Command>& Commands();

}  // namespace orpex::tool

#endif
