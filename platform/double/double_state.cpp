// The Win32 double's log, failure switches and test-facing controls.
#include "platform/double/double_state.h"

namespace win32double {

// A function-local static is built on first use, so no file depends on another's initialisation
// order.
State& state() {
    static State instance;
    return instance;
}

// The reference holds only until the next record or note, as either may reallocate the log; finish
// the entry before making further calls.
Call& record(const char* name, std::vector<std::int64_t> args) {
    state().log.push_back(Call{name, std::move(args), {}, {}, {}});
    return state().log.back();
}

bool failing(const char* name) {
    // Asking uses up a one-time failure, so a fake should ask once per call. A name in both sets
    // still fails afterwards through the lasting one.
    if (state().failingOnce.erase(name)) return true;
    return state().failing.count(name) != 0;
}

// Handle numbering restarts too: the first handle after a reset is 0x1010 again, so handles kept
// from before can equal new ones.
void reset() { state() = State{}; }

// This is the live log, which grows with later calls; callsNamed and callNames return copies that
// stay as they were.
const std::vector<Call>& calls() { return state().log; }

std::vector<Call> callsNamed(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : state().log)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> callNames() {
    std::vector<std::string> out;
    out.reserve(state().log.size());
    for (const Call& c : state().log) out.push_back(c.name);
    return out;
}

void note(const std::string& name, std::vector<std::int64_t> args) {
    state().log.push_back(Call{name, std::move(args), {}, {}, {}});
}

void failCall(const std::string& name) { state().failing.insert(name); }
// Clears both kinds of failure, including a one-time one not yet used.
void succeedCall(const std::string& name) {
    state().failing.erase(name);
    state().failingOnce.erase(name);
}
void failCallOnce(const std::string& name) { state().failingOnce.insert(name); }

void setDisplayChangeResult(LONG result) { state().displayChangeResult = result; }

void answerMessageBoxes(const std::vector<int>& answers) {
    // Replaces the script, so answers left over from an earlier one are dropped.
    state().messageBoxAnswers.assign(answers.begin(), answers.end());
}

// A null address still makes an entry, and wglGetProcAddress tests for the entry, not its value,
// so null hides the GL table's function.
void setProcAddress(const std::string& name, PROC address) { state().procAddresses[name] = address; }

WNDPROC windowProcedure() { return state().procedure; }
HWND window() { return state().window; }
bool classRegistered(const std::string& className) {
    return state().classIsRegistered && state().registeredClass == className;
}
bool displayModeChanged() { return state().displayChanged; }
HGLRC currentContext() { return state().current; }
const WNDCLASSEXA& lastRegisteredClass() { return state().lastClass; }
const DEVMODEA& lastDisplayModeRequest() { return state().lastMode; }
const PIXELFORMATDESCRIPTOR& lastPixelFormatRequest() { return state().lastFormat; }

}  // namespace win32double
