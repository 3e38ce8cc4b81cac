// The delayed-call queue on its own: which call comes due when, and in what order.
#include "engine/core/call_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace {

// Takes calls one at a time until none is due. Taken calls leave the queue, so a later call of
// this helper sees only what remains.
std::vector<std::string> takeAllDue(vk::CallQueue& q, std::int64_t frame) {
    std::vector<std::string> out;
    while (auto c = q.takeDue(frame)) out.push_back(c->method);
    return out;
}

TEST(CallQueue, DueCallsComeEarliestFirstThenInTheOrderAsked) {
    vk::Behaviour b;
    vk::CallQueue q;
    // The arguments are the due frame, the object's id, the behaviour and the method. The id plays
    // no part in the order: "second" has a lower id than "first" but was added after it.
    q.add(12, 1, b, "late");
    q.add(11, 2, b, "first");
    q.add(12, 3, b, "later");
    q.add(11, 1, b, "second");
    EXPECT_TRUE(takeAllDue(q, 10).empty());
    EXPECT_EQ(takeAllDue(q, 11), (std::vector<std::string>{"first", "second"}));
    // A frame that runs late still takes every call that is overdue, earliest first.
    q.add(11, 4, b, "overdue");
    EXPECT_EQ(takeAllDue(q, 13), (std::vector<std::string>{"overdue", "late", "later"}));
}

TEST(CallQueue, DroppedObjectsTakeTheirCallsWithThem) {
    vk::Behaviour b;
    vk::CallQueue q;
    q.add(5, 1, b, "kept");
    q.add(5, 2, b, "dropped");
    q.add(6, 1, b, "kept too");
    q.dropWhere([](vk::ObjectId id) { return id == 2; });
    EXPECT_EQ(takeAllDue(q, 6), (std::vector<std::string>{"kept", "kept too"}));
}

TEST(CallQueue, ADelayIsDueAtTheFirstWholeFrameAfterIt) {
    constexpr double dt = 1.0 / 60.0;
    struct Case {
        std::int64_t frame;
        double seconds;
        std::int64_t due;
    };
    // From frame 10, 0.17 s is 10.2 frames, rounded up to 11, so due at 21. Exactly 3 s must stay
    // 180 frames despite floating-point error, and a negative delay counts as none.
    for (Case c : {Case{10, 3.0, 190}, Case{10, 8.0 - 0.07, 486}, Case{10, 0.17, 21}, Case{7, 0.0, 7},
                   Case{7, -1.0, 7}, Case{0, 1.0 / 60.0, 1}}) {
        EXPECT_EQ(vk::CallQueue::dueFrame(c.frame, dt, c.seconds), c.due) << c.frame << " + " << c.seconds;
    }
}

}  // namespace
