#pragma once
// Runs the built game binary, for the tests that need the whole process (exit codes, files).
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/paths.hpp"
#include "tests/support/trace.hpp"

namespace testing_support {

inline std::string varkunBinary() {
    if (const char* env = std::getenv("VARKUN_BINARY"); env && *env) return env;
    return VARKUN_BINARY;
}

// Runs varkun with the arguments (each shell-quoted); returns its exit code, output in `log`.
inline int runVarkun(const std::vector<std::string>& args, std::string& log) {
    std::string cmd = "'";
    cmd.append(varkunBinary()).append("'");
    for (const auto& a : args) cmd.append(" '").append(a).append("'");
    cmd.append(" 2>&1");
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    log.clear();
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) log.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The --assets arguments that put the test layer over the game's assets.
inline std::vector<std::string> testAssetArgs() {
    return {"--assets", gameAssets(), "--assets", testLayer()};
}

}  // namespace testing_support
