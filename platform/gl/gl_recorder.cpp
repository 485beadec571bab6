/*
 * Replaces the entries of glTable with functions that append a GLCall to one log and then call the
 * same entry of the table saved by start(). The macro generates them from the function list; three
 * handwritten ones take over where answers can be overridden or vertex data is read. The log, the
 * overrides and the forwarding switch are shared state that start() and stop() leave alone, so a
 * test clears them itself.
 */
#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_recorder.h"

#include <map>
#include <type_traits>

namespace {

// Keeps its entries after stop(), so a recorder function fetched earlier still logs and forwards.
GLTable behind{};
bool isRunning = false;
bool forwarding = true;
std::vector<GLCall> log;
std::map<GLenum, std::vector<GLint>> integerAnswers;
std::map<GLenum, std::string> stringAnswers;

// Element counts of pointer arguments that carry input values.
int elementCount(const std::string& fn, const GLCall& call) {
    static const std::map<std::string, int> fixed = {
        {"glVertex3fv", 3},           {"glNormal3fv", 3},
        {"glLoadMatrixf", 16},        {"glMultMatrixf", 16},
        {"glLightModelfv", 4},        {"glLightfv", 4},
        {"glMaterialfv", 4},          {"glTexEnvfv", 4},
        {"glTexEnviv", 4},            {"glTexBumpParameterfvATI", 4},
        {"glTexBumpParameterivATI", 4}, {"glMultiTexCoord1fvARB", 1}, {"glTexGenfv", 4},
        {"glMultiTexCoord2fvARB", 2}, {"glMultiTexCoord3fvARB", 3},
        {"glProgramLocalParameter4fvARB", 4}, {"glProgramEnvParameter4fvARB", 4},
    };
    auto it = fixed.find(fn);
    if (it != fixed.end()) return it->second;
    // The count is the first argument, already logged: deleting textures 5 and 7 logs 2, 5, 7.
    if ((fn == "glDeleteTextures" || fn == "glDeleteProgramsARB") && !call.args.empty())
        return static_cast<int>(call.args[0]);
    return -1;
}

struct Capture {
    GLCall& call;
    // The comma fold runs left to right, so a pointer's count or type argument is in call.args
    // before the pointer is reached.
    template <typename... A>
    void operator()(A... a) {
        (add(a), ...);
    }
    template <typename T>
    void add(T v) {
        if constexpr (std::is_pointer_v<T>) {
            using E = std::remove_cv_t<std::remove_pointer_t<T>>;
            // A pointer to non-const is an output the driver has not filled yet, so only its being
            // null or not is logged.
            int n = std::is_const_v<std::remove_pointer_t<T>> ? elementCount(call.name, call) : -1;
            if constexpr (std::is_arithmetic_v<E>) {
                if (v && n >= 0) {
                    for (int i = 0; i < n; ++i) call.args.push_back(static_cast<double>(v[i]));
                    return;
                }
            }
            // Takes one byte per list name: n = 3 with "abc" gives the text "abc", and the pointer
            // itself is still logged as 1.
            if (call.name == "glCallLists" && v && call.args.size() >= 2) {
                call.text.assign(reinterpret_cast<const char*>(v), static_cast<size_t>(call.args[0]));
            }
            call.args.push_back(v ? 1.0 : 0.0);
        } else {
            call.args.push_back(static_cast<double>(v));
        }
    }
};

// The reference holds only until the log grows or is cleared, so an entry is filled in before
// another call is logged.
GLCall& begin(const char* name) {
    log.push_back(GLCall{});
    log.back().name = name;
    return log.back();
}

template <typename R>
R fallback() {
    if constexpr (!std::is_void_v<R>) return R{};
}

// The arguments are captured before the driver runs. A null entry behind, like forwarding switched
// off, yields a zero value.
#define GLFN(ret, name, params, args)                              \
    ret EMBM_GLAPI record_##name params {                          \
        Capture{begin(#name)} args;                                \
        auto forwardTo = forwarding ? behind.name : nullptr;       \
        return forwardTo ? forwardTo args : fallback<ret>();       \
    }
#include "platform/gl/gl_functions.inc"
#undef GLFN

// An override writes all its values, so params must have room for them. With no override and no
// forwarding, params keeps its contents.
void EMBM_GLAPI answerGetIntegerv(GLenum pname, GLint* params) {
    Capture{begin("glGetIntegerv")}(pname, params);
    auto it = integerAnswers.find(pname);
    if (it != integerAnswers.end()) {
        for (size_t i = 0; i < it->second.size(); ++i) params[i] = it->second[i];
        return;
    }
    if (forwarding && behind.glGetIntegerv) behind.glGetIntegerv(pname, params);
}

// An overridden answer points into the map's string, and is good until that override is changed or
// cleared.
const GLubyte* EMBM_GLAPI answerGetString(GLenum name) {
    GLCall& call = begin("glGetString");
    call.args.push_back(name);
    const GLubyte* answer = nullptr;
    auto it = stringAnswers.find(name);
    if (it != stringAnswers.end())
        answer = reinterpret_cast<const GLubyte*>(it->second.c_str());
    else if (forwarding && behind.glGetString)
        answer = behind.glGetString(name);
    if (answer) log.back().text = reinterpret_cast<const char*>(answer);
    return answer;
}

// The values of one enabled float array for vertices first .. first+count-1,
// as the driver holds its pointer, size and stride.
int readArray(GLenum array, GLenum sizeName, GLenum typeName, GLenum strideName, GLenum pointerName, GLint first,
              GLsizei count, std::vector<float>& out) {
    // Asks the saved table and not glTable, or these queries would land in the log and could move
    // the entry being filled.
    if (!behind.glIsEnabled || !behind.glGetIntegerv || !behind.glGetPointerv || !behind.glIsEnabled(array)) return 0;
    GLint size = 0, type = 0, stride = 0;
    GLvoid* pointer = nullptr;
    behind.glGetIntegerv(sizeName, &size);
    behind.glGetIntegerv(typeName, &type);
    behind.glGetIntegerv(strideName, &stride);
    behind.glGetPointerv(pointerName, &pointer);
    if (type != GL_FLOAT || !pointer || size <= 0 || first < 0 || count <= 0) return 0;
    // Stride 0 means tightly packed: size 3 steps 12 bytes. With stride 20 and first = 2, reading
    // starts at byte 40.
    const size_t step = stride > 0 ? static_cast<size_t>(stride) : sizeof(float) * static_cast<size_t>(size);
    const char* bytes = static_cast<const char*>(pointer);
    for (GLsizei i = 0; i < count; ++i) {
        const float* v = reinterpret_cast<const float*>(bytes + step * static_cast<size_t>(first + i));
        out.insert(out.end(), v, v + size);
    }
    return size;
}

void EMBM_GLAPI recordDrawArrays(GLenum mode, GLint first, GLsizei count) {
    GLCall& call = begin("glDrawArrays");
    Capture{call}(mode, first, count);
    // Without forwarding the array state is not queried, so both sizes stay 0.
    if (!forwarding) return;
    call.vertexSize = readArray(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE,
                                GL_VERTEX_ARRAY_POINTER, first, count, call.vertices);
    call.texCoordSize = readArray(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
                                  GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_POINTER, first, count,
                                  call.texCoords);
    if (behind.glDrawArrays) behind.glDrawArrays(mode, first, count);
}

}  // namespace

namespace glrecorder {

void start() {
    // A second start would save the recorder's own entries as the table behind, and each call
    // would then forward to itself without end.
    if (isRunning) return;
    behind = glTable;
#define GLFN(ret, name, params, args) glTable.name = &record_##name;
#include "platform/gl/gl_functions.inc"
#undef GLFN
    // These must follow the generated assignments, which would otherwise overwrite them.
    glTable.glGetIntegerv = &answerGetIntegerv;
    glTable.glGetString = &answerGetString;
    glTable.glDrawArrays = &recordDrawArrays;
    isRunning = true;
}

void stop() {
    if (!isRunning) return;
    // Restores the whole table, so entries changed while recording are lost.
    glTable = behind;
    isRunning = false;
}

bool running() { return isRunning; }
const std::vector<GLCall>& calls() { return log; }
void clear() { log.clear(); }

std::vector<GLCall> callsNamed(const std::string& name) {
    std::vector<GLCall> out;
    for (const GLCall& c : log)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> callNames() {
    std::vector<std::string> out;
    out.reserve(log.size());
    for (const GLCall& c : log) out.push_back(c.name);
    return out;
}

// An empty list still counts as an override: nothing is written and the driver is not asked.
void overrideInteger(GLenum pname, std::vector<GLint> values) { integerAnswers[pname] = std::move(values); }
void overrideString(GLenum name, const std::string& value) { stringAnswers[name] = value; }
void clearOverrides() {
    integerAnswers.clear();
    stringAnswers.clear();
}
void setForwarding(bool forward) { forwarding = forward; }

}  // namespace glrecorder
