/*
 * Runs a session with a null audio sink, frame after frame, and returns its exit code.
 */
#include "app/windowed.hpp"

namespace varkun {

int playHeadless(const Options& options) {
    int code = 0;
    auto session = Session::create(options, nullptr, code);
    if (!session) return code;
    attachScreenshots(*session);
    while (session->runFrame()) {
    }
    return session->finish();
}

}  // namespace varkun
