#pragma once
// A scenario run in-process through the same Session the executable uses: headless, progress in a
// throw-away file, the trace kept in memory and any warning failing the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "tests/support/paths.hpp"
#include "tests/support/trace.hpp"
#include "tests/support/warnings.hpp"

namespace testing_support {

class SessionRun {
public:
    // A scene of the game's assets or the test layer, with scripted input as an --input file holds it.
    explicit SessionRun(const std::string& scene, const std::string& input = "", std::uint64_t seed = 3)
        : SessionRun(options(scene, input, seed)) {}

    // Fills in what every in-process run needs; the rest is as given.
    explicit SessionRun(varkun::Options options) {
        options.headless = true;
        options.traceInMemory = true;
        options.onWarning = warnings_.sink();
        if (options.save.empty()) options.save = (tempDir("save") / "progress.db").string();
        int code = 0;
        session_ = varkun::Session::create(options, nullptr, code);
        if (!session_) ADD_FAILURE() << "the session did not start (exit code " << code << ")";
    }
    ~SessionRun() {
        // Warnings the game prints while closing count too.
        session_.reset();
    }
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    // The options of that run, for a test to change (more layers, a pattern) before starting it.
    static varkun::Options options(const std::string& scene, const std::string& input = "",
                                   std::uint64_t seed = 3) {
        varkun::Options o;
        o.scene = scene;
        o.seed = seed;
        o.assets = gameAssets();
        o.assetLayers = {testLayer()};
        if (!input.empty()) {
            o.input = (tempDir("input") / "input.txt").string();
            writeFile(o.input, input);
        }
        return o;
    }

    bool started() const { return session_ != nullptr; }
    varkun::Session& session() { return *session_; }
    vk::Game& game() { return session_->game(); }
    std::int64_t frameNumber() { return session_ ? session_->game().frameNumber() : 0; }

    // Runs frames up to and including `last`; returns the events they traced.
    Events until(std::int64_t last) {
        while (session_ && frameNumber() < last && session_->runFrame()) {
        }
        return take();
    }
    // Runs `n` more frames; returns the events they traced.
    Events frames(std::int64_t n) { return until(frameNumber() + n); }

    // Every event so far, and the raw lines as the trace file would hold them.
    const Events& trace() {
        take();
        return all_;
    }
    const std::vector<std::string>& lines() {
        take();
        return lines_;
    }

    vk::Object* find(const std::string& name) { return session_ ? game().find(name) : nullptr; }
    // The object, failing the test when it is missing.
    vk::Object& object(const std::string& name) {
        vk::Object* o = find(name);
        if (!o) throw std::runtime_error("no object \"" + name + "\"");
        return *o;
    }
    template <class T>
    T& behaviour(const std::string& objectName) {
        T* b = object(objectName).template behaviour<T>();
        if (!b) throw std::runtime_error("\"" + objectName + "\" lacks the behaviour asked for");
        return *b;
    }

    // This run provokes a warning containing `fragment` on purpose.
    void expectWarning(const std::string& fragment) { warnings_.expect(fragment); }

private:
    Events take() {
        if (!session_) return {};
        auto lines = session_->trace().takeLines();
        Events fresh = parseTrace(lines);
        lines_.insert(lines_.end(), lines.begin(), lines.end());
        all_.insert(all_.end(), fresh.begin(), fresh.end());
        return fresh;
    }

    WarningWatch warnings_;  // outlives the session, whose game reports into it
    std::unique_ptr<varkun::Session> session_;
    Events all_;
    std::vector<std::string> lines_;
};

}  // namespace testing_support
