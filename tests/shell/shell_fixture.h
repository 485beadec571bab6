// Common start of the shell tests: the double, the Scene probe and every
// program-wide record back at their initial values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/double/win32_double.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "state/shell_state.h"
#include "tests/shell/scene_probe.h"

// Puts the globals back before each test, so that tests can run in any order. A Scene call with a
// pointer that is not alive is only noted when it happens; TearDown turns it into a failure.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32double::reset();
        sceneprobe::reset();
        keyState = KeyState{};
        shellState = ShellState{};
        settings = Settings{};
        loadFailed = false;
        // Has to follow the reset of shellState above, which would wipe it.
        shellState.instanceHandle = INSTANCE;
    }
    void TearDown() override { EXPECT_FALSE(sceneprobe::misused()) << "a call reached a Scene that did not exist"; }

    static inline HINSTANCE const INSTANCE = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(0x400000));
};

// Gives a handle as the 64-bit number the double's log uses for arguments, so the two can be
// compared.
inline std::int64_t handle(const void* h) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(h)); }

// Names of the logged calls from index `from` on.
inline std::vector<std::string> namesFrom(size_t from) {
    std::vector<std::string> names = win32double::callNames();
    // An index past the end is cut to the end and gives an empty list.
    return std::vector<std::string>(names.begin() + static_cast<long>(std::min(from, names.size())), names.end());
}

inline size_t indexOf(const std::string& name, size_t from = 0) {
    std::vector<std::string> names = win32double::callNames();
    for (size_t i = from; i < names.size(); ++i)
        if (names[i] == name) return i;
    // A name not found gives the length of the log. A check that one call comes before another
    // thus also passes when the second never came, so pair it with countOf.
    return names.size();
}

inline size_t countOf(const std::string& name) { return win32double::callsNamed(name).size(); }

struct Box {
    std::string text;
    std::string caption;
    std::int64_t type;
    std::int64_t owner;
    bool operator==(const Box& o) const {
        return text == o.text && caption == o.caption && type == o.type && owner == o.owner;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "{\"" << b.text << "\", \"" << b.caption << "\", type " << b.type << ", owner " << b.owner
               << "}";
}

inline std::vector<Box> messageBoxes() {
    std::vector<Box> out;
    // The log holds the owner first and the type second, while Box takes them the other way round.
    for (const auto& c : win32double::callsNamed("MessageBox")) out.push_back(Box{c.text, c.caption, c.args[1], c.args[0]});
    return out;
}
