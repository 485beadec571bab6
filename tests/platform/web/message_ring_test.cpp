// The web back-end's message queue: first in, first out across the wrap of
// its fixed storage, full means the newest is dropped, and a window's
// messages go with it while the others keep their order.
#include <gtest/gtest.h>

#include "platform/web/message_ring.h"

namespace {

MSG message(HWND window, UINT id) {
    MSG m{};
    m.hwnd = window;
    m.message = id;
    return m;
}

TEST(MessageRing, FirstInFirstOutAcrossTheWrap) {
    static MessageRing ring;  // 512 messages: kept off the stack
    UINT next = 0, expected = 0;
    // Three times around the storage, taking some and leaving some.
    for (unsigned round = 0; round < 3 * MessageRing::CAPACITY / 7; ++round) {
        for (int i = 0; i < 7; ++i) ASSERT_TRUE(ring.push(message(nullptr, next++)));
        for (int i = 0; i < 6; ++i) {
            ASSERT_FALSE(ring.empty());
            EXPECT_EQ(ring.front().message, expected++);
            ring.pop();
        }
    }
    while (!ring.empty()) {
        EXPECT_EQ(ring.front().message, expected++);
        ring.pop();
    }
    EXPECT_EQ(expected, next);
}

TEST(MessageRing, AFullRingDropsTheNewest) {
    static MessageRing ring;
    for (UINT i = 0; i < MessageRing::CAPACITY; ++i) ASSERT_TRUE(ring.push(message(nullptr, i)));
    EXPECT_FALSE(ring.push(message(nullptr, 9999)));
    EXPECT_EQ(ring.size(), MessageRing::CAPACITY);
    EXPECT_EQ(ring.front().message, 0u);
}

TEST(MessageRing, DroppingAWindowKeepsTheOthersInOrder) {
    static MessageRing ring;
    HWND gone = reinterpret_cast<HWND>(0x10), stays = reinterpret_cast<HWND>(0x20);
    // Start past the middle of the storage, so that the kept ones wrap.
    for (UINT i = 0; i < MessageRing::CAPACITY - 3; ++i) ring.push(message(nullptr, i));
    for (UINT i = 0; i < MessageRing::CAPACITY - 3; ++i) ring.pop();
    const HWND order[] = {gone, stays, gone, nullptr, stays, gone, stays};
    for (UINT i = 0; i < 7; ++i) ring.push(message(order[i], 100 + i));
    ring.dropWindow(gone);
    const UINT kept[] = {101, 103, 104, 106};
    ASSERT_EQ(ring.size(), 4u);
    for (UINT id : kept) {
        EXPECT_EQ(ring.front().message, id);
        ring.pop();
    }
    EXPECT_TRUE(ring.empty());
}

}  // namespace
