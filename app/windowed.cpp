#include <cstdio>

#include "app/windowed.hpp"

namespace varkun {

int playWindowed(const Options&) {
    std::fprintf(stderr, "varkun: no window in this build yet (try --headless)\n");
    return 2;
}

}  // namespace varkun
