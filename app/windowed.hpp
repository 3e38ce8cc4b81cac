#pragma once
#include "app/session.hpp"

namespace varkun {

// Plays in a window until it is closed or the frame limit is reached; returns the exit code.
int playWindowed(const Options& options);
// Runs without a window or audio device, as fast as it can.
int playHeadless(const Options& options);
// Writes --screenshot frames through the off-screen renderer.
void attachScreenshots(Session& session);

}  // namespace varkun
