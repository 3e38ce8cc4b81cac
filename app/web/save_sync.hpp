#pragma once
// Keeps the browser's copy of the save folder up to date. The folder lives in memory and is
// mirrored into IndexedDB by the page (FS.syncfs); after any tick that changed a file there, a
// copy starts. The page runs one copy at a time and starts another right after it when more
// changed meanwhile, so a death's results reach storage within a fraction of a second without a
// copy every frame.
#include <string>

namespace varkun {

class SaveSync {
public:
    explicit SaveSync(std::string folder) : folder_(std::move(folder)) {}
    // Starts a copy when the folder changed since the last one.
    void afterTick();
    // Starts a copy now (the game has ended, or the page is going away).
    void flush();

private:
    std::string signature() const;
    std::string folder_;
    std::string copied_;
};

}  // namespace varkun
