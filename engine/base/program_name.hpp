#pragma once
// The program's own lines on stderr begin with its name ("NAME: ..."); the app names it once.
#include <string>

namespace vk {

void setProgramName(std::string name);
const std::string& programName();
// Writes "NAME: line" and a newline on stderr (just the line while no name is set).
void tellStderr(const std::string& line);

}  // namespace vk
