#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_object_counts.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl/gl_api.h"

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// KIND_NAMES follows this order, and KIND_COUNT must stay last.
enum Kind { TEXTURES, LISTS, PROGRAMS, FRAMEBUFFERS, RENDERBUFFERS, KIND_COUNT };
const char* const KIND_NAMES[KIND_COUNT] = {"textures", "lists", "programs", "framebuffers", "renderbuffers"};

// Drivers hand out small names; one bit per name below this bound, names
// above it are counted as alive until deleted without being told apart.
constexpr unsigned TRACKED_NAMES = 1u << 20;

// Each bitmap takes 131072 bytes (2^20 names, eight to a byte). The counters are atomic because
// report may read them from a signal handler in the middle of other work.
struct Objects {
    unsigned char alive[TRACKED_NAMES / 8];
    GLuint highest;  // the highest tracked name marked since the last clearing
    std::atomic<long> count;
    std::atomic<long> left;
};
Objects objects[KIND_COUNT];
std::atomic<long> contexts{0};

void made(Kind kind, GLuint name) {
    if (name == 0) return;
    Objects& o = objects[kind];
    if (name < TRACKED_NAMES) {
        // Name 10 is bit 2 of byte 1: 10 / 8 = 1, 10 % 8 = 2, mask 4. A bit already set means the
        // name is counted, so it is not added twice.
        unsigned char& byte = o.alive[name / 8];
        const unsigned char bit = static_cast<unsigned char>(1u << (name % 8));
        if (byte & bit) return;
        byte = static_cast<unsigned char>(byte | bit);
        if (name > o.highest) o.highest = name;
    }
    o.count.fetch_add(1, std::memory_order_relaxed);
}

// Deleting a name that is not alive (0, unknown, deleted before) does nothing
// in GL, and here.
void deleted(Kind kind, GLuint name) {
    if (name == 0) return;
    Objects& o = objects[kind];
    if (name < TRACKED_NAMES) {
        unsigned char& byte = o.alive[name / 8];
        const unsigned char bit = static_cast<unsigned char>(1u << (name % 8));
        if (!(byte & bit)) return;
        byte = static_cast<unsigned char>(byte & ~bit);
    }
    o.count.fetch_sub(1, std::memory_order_relaxed);
}

GLTable real;  // the driver's entries behind the wrappers

void EMBM_GLAPI genTextures(GLsizei n, GLuint* names) {
    // The driver goes first because it writes the names that are then counted.
    real.glGenTextures(n, names);
    for (GLsizei i = 0; i < n; ++i) made(TEXTURES, names[i]);
}
void EMBM_GLAPI deleteTextures(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) deleted(TEXTURES, names[i]);
    real.glDeleteTextures(n, names);
}
GLuint EMBM_GLAPI genLists(GLsizei range) {
    const GLuint base = real.glGenLists(range);
    // glGenLists returns 0 when it fails; counting on from there would add names 1, 2 and so on
    // that were never made.
    if (base != 0)
        for (GLsizei i = 0; i < range; ++i) made(LISTS, base + static_cast<GLuint>(i));
    return base;
}
void EMBM_GLAPI deleteLists(GLuint list, GLsizei range) {
    for (GLsizei i = 0; i < range; ++i) deleted(LISTS, list + static_cast<GLuint>(i));
    real.glDeleteLists(list, range);
}
void EMBM_GLAPI genPrograms(GLsizei n, GLuint* names) {
    real.glGenProgramsARB(n, names);
    for (GLsizei i = 0; i < n; ++i) made(PROGRAMS, names[i]);
}
void EMBM_GLAPI deletePrograms(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) deleted(PROGRAMS, names[i]);
    real.glDeleteProgramsARB(n, names);
}
void EMBM_GLAPI genFramebuffers(GLsizei n, GLuint* names) {
    real.glGenFramebuffers(n, names);
    for (GLsizei i = 0; i < n; ++i) made(FRAMEBUFFERS, names[i]);
}
void EMBM_GLAPI deleteFramebuffers(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) deleted(FRAMEBUFFERS, names[i]);
    real.glDeleteFramebuffers(n, names);
}
void EMBM_GLAPI genRenderbuffers(GLsizei n, GLuint* names) {
    real.glGenRenderbuffers(n, names);
    for (GLsizei i = 0; i < n; ++i) made(RENDERBUFFERS, names[i]);
}
void EMBM_GLAPI deleteRenderbuffers(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) deleted(RENDERBUFFERS, names[i]);
    real.glDeleteRenderbuffers(n, names);
}

// Wraps one entry the driver has; entries it lacks stay null.
template <typename F>
void wrap(F& entry, F& saved, F wrapper) {
    saved = entry;
    if (entry) entry = wrapper;
}

// The report line, formatted without the C library so that the signal
// handler may write it.
char* appendText(char* at, const char* text) {
    while (*text) *at++ = *text++;
    return at;
}

char* appendNumber(char* at, long value) {
    char digits[24];
    int n = 0;
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *at++ = '-';
    while (n > 0) *at++ = digits[--n];
    return at;
}

#ifdef _WIN32
std::FILE* reportFile = nullptr;
#else
// Read by the signal handler.
volatile std::sig_atomic_t reportFile = -1;
#endif

void report() {
    char line[512];
    char* at = appendText(line, "contexts=");
    at = appendNumber(at, contexts.load(std::memory_order_relaxed));
    for (int k = 0; k < KIND_COUNT; ++k) {
        at = appendText(at, " ");
        at = appendText(at, KIND_NAMES[k]);
        at = appendText(at, "=");
        at = appendNumber(at, objects[k].count.load(std::memory_order_relaxed));
    }
    for (int k = 0; k < KIND_COUNT; ++k) {
        at = appendText(at, " left_");
        at = appendText(at, KIND_NAMES[k]);
        at = appendText(at, "=");
        at = appendNumber(at, objects[k].left.load(std::memory_order_relaxed));
    }
    *at++ = '\n';
#ifdef _WIN32
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), reportFile);
    std::fflush(reportFile);
#else
    ssize_t ignored = write(reportFile, line, static_cast<std::size_t>(at - line));
    (void)ignored;
#endif
}

#ifndef _WIN32
void reportOnSignal(int) {
    if (reportFile < 0) return;
    const int saved = errno;
    report();
    errno = saved;
}
#endif

bool startReporting() {
    const char* path = std::getenv("EMBM_GL_OBJECT_COUNTS");
    if (!path || !*path) return false;
#ifdef _WIN32
    reportFile = std::fopen(path, "a");
    if (!reportFile) return false;
#else
    // The signal is taken before the file exists, so that a watcher who
    // waits for the file and then signals is never killed by SIGUSR1's
    // default action; until the file is open the handler writes nothing.
    struct sigaction action {};
    action.sa_handler = reportOnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return false;
    reportFile = file;
#endif
    std::atexit(report);
    return true;
}

}  // namespace

void countGLObjectsIfAsked() {
    // The static runs startReporting once per process, so later contexts share the open file and
    // the exit hook is registered once. A start that failed or was not asked for is remembered
    // too.
    static const bool asked = startReporting();
    if (!asked) return;
    // One context at a time: what the previous one held went with it.
    for (Objects& o : objects) {
        // If the old context still held 3 textures, left grows by 3 and count restarts at 0. On
        // the first call the counts are 0 and nothing moves.
        o.left.fetch_add(o.count.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
        // deleted never lowers highest, so it still bounds the bits that may be set. With highest
        // at 10, 10 / 8 + 1 = 2 bytes are cleared, covering names 0 to 15.
        std::memset(o.alive, 0, o.highest / 8 + 1);
        o.highest = 0;
    }
    contexts.fetch_add(1, std::memory_order_relaxed);
    // glDriver must hold the driver's own entries here, as it does after each load. Wrapping an
    // entry twice would store the wrapper in real, and it would then call itself without end.
    wrap(glDriver.glGenTextures, real.glGenTextures, &genTextures);
    wrap(glDriver.glDeleteTextures, real.glDeleteTextures, &deleteTextures);
    wrap(glDriver.glGenLists, real.glGenLists, &genLists);
    wrap(glDriver.glDeleteLists, real.glDeleteLists, &deleteLists);
    wrap(glDriver.glGenProgramsARB, real.glGenProgramsARB, &genPrograms);
    wrap(glDriver.glDeleteProgramsARB, real.glDeleteProgramsARB, &deletePrograms);
    wrap(glDriver.glGenFramebuffers, real.glGenFramebuffers, &genFramebuffers);
    wrap(glDriver.glDeleteFramebuffers, real.glDeleteFramebuffers, &deleteFramebuffers);
    wrap(glDriver.glGenRenderbuffers, real.glGenRenderbuffers, &genRenderbuffers);
    wrap(glDriver.glDeleteRenderbuffers, real.glDeleteRenderbuffers, &deleteRenderbuffers);
}
