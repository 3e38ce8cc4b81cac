#pragma once
// Delayed calls by name: each is due at a frame, and due ones run earliest first (in the order
// they were asked for within a frame).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

class Behaviour;

struct DelayedCall {
    std::int64_t dueFrame;
    std::uint64_t order;
    ObjectId object;
    Behaviour* behaviour;
    std::string method;
};

class CallQueue {
public:
    // The first frame k' with k' * dt >= now + seconds (within a hair), never before `frame`.
    static std::int64_t dueFrame(std::int64_t frame, double frameSeconds, double seconds);

    void add(std::int64_t dueFrame, ObjectId object, Behaviour& behaviour, std::string method);
    // The earliest call due by `frame`, taken out of the queue; nothing when none is due.
    std::optional<DelayedCall> takeDue(std::int64_t frame);
    // Drops the calls of every object for which `gone` says so.
    void dropWhere(const std::function<bool(ObjectId)>& gone);

private:
    std::vector<DelayedCall> calls_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace vk
