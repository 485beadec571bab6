/* Drops files on a window as a file manager does, through the Xdnd
 * protocol: XdndEnter offering text/uri-list, XdndPosition over the window's
 * middle, then, if the window's XdndStatus accepts, XdndDrop; the window's
 * request for the selection is answered with the files' URIs, one a line,
 * and the drop ends with the window's XdndFinished.
 *   xdnd_drop WINDOW_ID PATH [PATH...]
 * Exit status: 0 dropped and finished, 2 the window (or a child of it) is not
 * Xdnd-aware or does not accept the drop, 1 anything else. Every wait is
 * bounded (10 seconds) and says what it waited for. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static Display* display;
static Window source, target;
static long version;
static Atom aAware, aEnter, aPosition, aStatus, aDrop, aFinished, aSelection, aCopy, aUriList;

static const int WAIT_SECONDS = 10;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The window itself or the first descendant that carries XdndAware, with its
 * protocol version; None when there is none. */
static Window awareWindow(Window w, long* awareVersion) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, w, aAware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && count == 1) {
        *awareVersion = (long)*(Atom*)data;
        XFree(data);
        return w;
    }
    if (data) XFree(data);
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = None;
    if (XQueryTree(display, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && found == None; ++i) found = awareWindow(children[i], awareVersion);
        if (children) XFree(children);
    }
    return found;
}

static void sendToTarget(Atom type, long l1, long l2, long l3, long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)source;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

/* file:// and the path with every byte outside the unreserved set and "/"
 * percent-encoded, then CR LF, as text/uri-list wants. */
static char* uriOf(const char* path) {
    char* uri = malloc(strlen(path) * 3 + 16);
    char* out = uri + sprintf(uri, "file://");
    for (const unsigned char* c = (const unsigned char*)path; *c; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || strchr("-._~/", *c))
            *out++ = (char)*c;
        else
            out += sprintf(out, "%%%02X", *c);
    }
    strcpy(out, "\r\n");
    return uri;
}

/* Answers a request for the selection: the URI for text/uri-list, a refusal
 * for anything else. */
static void answerRequest(const XSelectionRequestEvent* request, const char* uri) {
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request->requestor;
    reply.xselection.selection = request->selection;
    reply.xselection.target = request->target;
    reply.xselection.time = request->time;
    reply.xselection.property = None;
    if (request->selection == aSelection && request->target == aUriList) {
        Atom property = request->property != None ? request->property : request->target;
        XChangeProperty(display, request->requestor, property, aUriList, 8, PropModeReplace,
                        (const unsigned char*)uri, (int)strlen(uri));
        reply.xselection.property = property;
    }
    XSendEvent(display, request->requestor, False, NoEventMask, &reply);
    XFlush(display);
}

/* Waits for the client message `type` to the source, answering selection
 * requests meanwhile; false after the time is up. */
static int waitFor(Atom type, const char* what, XEvent* got, const char* uri) {
    const double end = now() + WAIT_SECONDS;
    const int fd = ConnectionNumber(display);
    while (now() < end) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == SelectionRequest) {
                answerRequest(&e.xselectionrequest, uri);
            } else if (e.type == ClientMessage && e.xclient.message_type == type) {
                *got = e;
                return 1;
            }
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tick = {0, 50000};
        select(fd + 1, &fds, NULL, NULL, &tick);
    }
    fprintf(stderr, "xdnd_drop: no %s from the window in %d seconds\n", what, WAIT_SECONDS);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: xdnd_drop WINDOW_ID PATH [PATH...]\n");
        return 1;
    }
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xdnd_drop: no display\n");
        return 1;
    }
    aAware = XInternAtom(display, "XdndAware", False);
    aEnter = XInternAtom(display, "XdndEnter", False);
    aPosition = XInternAtom(display, "XdndPosition", False);
    aStatus = XInternAtom(display, "XdndStatus", False);
    aDrop = XInternAtom(display, "XdndDrop", False);
    aFinished = XInternAtom(display, "XdndFinished", False);
    aSelection = XInternAtom(display, "XdndSelection", False);
    aCopy = XInternAtom(display, "XdndActionCopy", False);
    aUriList = XInternAtom(display, "text/uri-list", False);

    const Window given = (Window)strtoul(argv[1], NULL, 0);
    target = awareWindow(given, &version);
    if (target == None) {
        fprintf(stderr, "xdnd_drop: window %s takes no drops (no XdndAware)\n", argv[1]);
        return 2;
    }
    if (version > 5) version = 5;
    size_t length = 1;
    for (int i = 2; i < argc; ++i) length += strlen(argv[i]) * 3 + 16;
    char* uri = malloc(length);
    uri[0] = '\0';
    for (int i = 2; i < argc; ++i) {
        char* one = uriOf(argv[i]);
        strcat(uri, one);
        free(one);
    }

    source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, aSelection, source, CurrentTime);

    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;
    XGetWindowAttributes(display, target, &attributes);
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2,
                          &x, &y, &child);

    sendToTarget(aEnter, version << 24, (long)aUriList, 0, 0);
    sendToTarget(aPosition, 0, ((long)x << 16) | (y & 0xFFFF), CurrentTime, (long)aCopy);
    XEvent status;
    if (!waitFor(aStatus, "XdndStatus", &status, uri)) return 1;
    if (!(status.xclient.data.l[1] & 1)) {
        fprintf(stderr, "xdnd_drop: the window does not accept the drop\n");
        sendToTarget(XInternAtom(display, "XdndLeave", False), 0, 0, 0, 0);
        return 2;
    }
    sendToTarget(aDrop, 0, CurrentTime, 0, 0);
    XEvent finished;
    if (!waitFor(aFinished, "XdndFinished", &finished, uri)) return 1;
    const int accepted = version < 5 || (finished.xclient.data.l[1] & 1);
    free(uri);
    XCloseDisplay(display);
    if (!accepted) fprintf(stderr, "xdnd_drop: the window finished without taking the file\n");
    return accepted ? 0 : 2;
}
