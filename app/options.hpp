#pragma once
#include <string>
#include <vector>

#include "app/session.hpp"

namespace varkun {

// Parses the command line. Returns false with `error` set for a bad or unknown option.
bool parseOptions(const std::vector<std::string>& args, Options& options, bool& help, bool& version,
                  std::string& error);
const char* usage();

}  // namespace varkun
