// The command line: --help and --version end the program with 0 before
// anything opens, any other word with the usage on standard error and 2.
#include <gtest/gtest.h>

#include <string>

#include "platform/double/win32_double.h"
#include "shell/command_line.h"
#include "shell/win_main.h"

namespace {

// What one command line led to; status counts only where ends is true.
struct Outcome {
    bool ends;
    int status;
    std::string out, err;
};

// The status starts at -1, which is neither 0 nor 2, so a line that ends the program without
// setting it fails the checks. Both captures are closed before returning, because googletest
// allows one open capture per stream.
Outcome run(const char* commandLine) {
    Outcome o{};
    o.status = -1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    o.ends = commandLineEnds(commandLine, o.status);
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    return o;
}

TEST(CommandLine, EachLineAndWhatItDoes) {
    // Words must match whole and in case: --hel, --helpme and --HELP are all usage errors. Of two
    // good words the first decides, so "--version --help" prints the version, yet a bad word after
    // a good one, as in "--help data", still gives the usage error.
    enum Kind { Starts, Help, Version, Usage };
    struct Case {
        const char* line;
        Kind kind;
    } cases[] = {
        {"", Starts},
        {"   \t ", Starts},
        {"--help", Help},
        {"  --help  ", Help},
        {"--version", Version},
        {"--version --help", Version},
        {"--help --help", Help},
        {"-h", Usage},
        {"--HELP", Usage},
        {"--helpme", Usage},
        {"--hel", Usage},
        {"data", Usage},
        {"--help data", Usage},
        {"--fullscreen", Usage},
        {"--inf", Usage},
        {"--info data", Usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("command line '") + c.line + "'");
        Outcome o = run(c.line);
        switch (c.kind) {
        case Starts:
            EXPECT_FALSE(o.ends);
            // Joining the two streams checks in one go that both stayed silent.
            EXPECT_EQ(o.out + o.err, "");
            break;
        case Help:
            EXPECT_TRUE(o.ends);
            EXPECT_EQ(o.status, 0);
            // rfind with position 0 can match only at the start, so 0 means the text begins with
            // the usage line and npos that it does not.
            EXPECT_EQ(o.out.rfind("Usage: embm [--help | --version | --info]\n", 0), 0u) << o.out;
            EXPECT_NE(o.out.find("--version"), std::string::npos);
            EXPECT_NE(o.out.find("--info"), std::string::npos);
            EXPECT_EQ(o.err, "");
            break;
        case Version:
            EXPECT_TRUE(o.ends);
            EXPECT_EQ(o.status, 0);
            EXPECT_EQ(o.out, std::string("embm ") + EMBM_TEST_VERSION + "\n");
            EXPECT_EQ(o.err, "");
            break;
        case Usage:
            EXPECT_TRUE(o.ends);
            EXPECT_EQ(o.status, 2);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err.rfind("Usage: embm [--help | --version | --info]\n", 0), 0u) << o.err;
            break;
        }
    }
    // A null command line counts as an empty one and lets the program start.
    EXPECT_FALSE(run(nullptr).ends);
}

// --surroundings takes the next word, or a name in double quotes; without
// one it is a usage error. The last one counts; --help still ends.
TEST(CommandLine, SurroundingsTakeTheFileAfterThem) {
    struct Case {
        const char* line;
        bool ends;
        const char* file;  // null: none
    } cases[] = {
        {"--surroundings room.jpg", false, "room.jpg"},
        {"  --surroundings   /tmp/room.jpg  ", false, "/tmp/room.jpg"},
        {"--surroundings \"/tmp/my pictures/street view.jpg\"", false, "/tmp/my pictures/street view.jpg"},
        {"--surroundings a.jpg --surroundings b.bmp", false, "b.bmp"},
        {"--surroundings", true, nullptr},
        {"--surroundings \"\"", true, nullptr},
        {"--surroundings a.jpg extra", true, nullptr},
        {"--surroundings a.jpg --help", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome o = run(c.line);
        EXPECT_EQ(o.ends, c.ends);
        // A line that names a file must leave exactly that name behind, without its quotes. After
        // a usage error no name may remain, even when one was read first, as in "a.jpg extra". The
        // line with --help ends with status 0, so its name is not checked.
        if (c.file) {
            EXPECT_STREQ(commandLineSurroundings(), c.file);
        } else if (o.status == 2) {
            EXPECT_EQ(commandLineSurroundings(), nullptr);
        }
    }
    // Help goes to standard output and the usage error to standard error, both with the same first
    // words, so the stream shows which of the two this was.
    EXPECT_EQ(run("--surroundings a.jpg --help").out.rfind("Usage: embm", 0), 0u);
    // The name outlives the call that read it, so an empty line has to clear what the line before
    // left.
    run("");
    EXPECT_EQ(commandLineSurroundings(), nullptr) << "a new command line forgets the last";
}

// The program ends before it reads its settings or opens anything.
TEST(CommandLine, ProgramEndsBeforeAnythingOpens) {
    for (const char* line : {"--help", "--version", "--bogus"}) {
        SCOPED_TRACE(line);
        // Clears the recorded calls, so the list checked below holds only what this WinMain made.
        win32double::reset();
        char commandLine[32];
        // WinMain takes a writable string, so the literal is copied; the longest, --version, needs
        // 10 of the 32 bytes with its terminator.
        std::snprintf(commandLine, sizeof commandLine, "%s", line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = WinMain(nullptr, nullptr, commandLine, SW_SHOW);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // The character after the two dashes tells the lines apart: b for --bogus expects 2, h and
        // v expect 0.
        EXPECT_EQ(status, line[2] == 'b' ? 2 : 0);
        // The message is built only when the check fails, and then the list has a first entry to
        // name.
        EXPECT_TRUE(win32double::calls().empty()) << "first call: " << win32double::calls()[0].name;
    }
}

}  // namespace
