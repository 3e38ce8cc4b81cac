#pragma once
#include <string>
#include <vector>

#include "app/session.hpp"

namespace varkun {

// Parses the command line. Returns false with `error` set for a bad or unknown option.
bool parseOptions(const std::vector<std::string>& args, Options& options, bool& help, bool& version,
                  std::string& error);
const char* usage();
// No output may be written over the progress at `savePath` (empty: none is kept), over the input
// script, or over another output, however the paths name them (links, hard links, "./").
// Returns false with `error` set.
bool checkOutputPaths(const Options& options, const std::string& savePath, std::string& error);

}  // namespace varkun
