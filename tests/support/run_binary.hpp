#pragma once
// Runs the built game binary for scenario tests and reads what it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::string varkunBinary() {
    if (const char* env = std::getenv("VARKUN_BINARY"); env && *env) return env;
    return VARKUN_BINARY;
}

inline std::string sourcePath(const std::string& relative) {
    return std::string(VARKUN_SOURCE_DIR) + "/" + relative;
}

// Runs varkun with the arguments (each shell-quoted); returns its exit code, output in `log`.
inline int runVarkun(const std::vector<std::string>& args, std::string& log) {
    std::string cmd = "'" + varkunBinary() + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    log.clear();
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) log.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
