/* Presses a key combination with XTest and times what the screen shows:
 * - mapped: a window of the given process is mapped;
 * - first paint: the first change of its pixels after it was mapped;
 * - settled: the last change before QUIET ms without any.
 * The pixels are three columns of the window (at a quarter, two fifths and
 * three fifths of its width), read every few milliseconds: they cross the
 * rows of a list wherever it sits.
 * Prints "mapped first settled" in ms after the key press, or exits 1 when
 * nothing was mapped within the timeout.
 * Usage: hotkey-timer PID KEYSYM... [-q QUIET_MS] [-t TIMEOUT_MS] [-m MIN_SIZE]
 *   e.g. hotkey-timer 1234 Control_L Alt_L space
 * With -c COMMAND in place of the keys, the command is started instead (for
 * a program that opens its window only on a command). */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long windowPid(Display *dpy, Window w)
{
    static Atom pidAtom = None;
    if (pidAtom == None)
        pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success && data && count == 1 && format == 32)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

/* The mapped window of PID at or under W (the window manager's frame holds it). */
static Window findClient(Display *dpy, Window w, long pid, int depth)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable)
        return None;
    if (windowPid(dpy, w) == pid)
        return w;
    if (depth == 0)
        return None;
    Window root, parent, *children = NULL, found = None;
    unsigned int n = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && found == None; ++i)
            found = findClient(dpy, children[i], pid, depth - 1);
        if (children)
            XFree(children);
    }
    return found;
}

/* A hash of the window's sample columns, or 0 when they cannot be read. */
static unsigned long long sample(Display *dpy, Window w, int width, int height)
{
    unsigned long long h = 1469598103934665603ULL;
    const int xs[3] = {width / 4, width * 2 / 5, width * 3 / 5};
    for (int i = 0; i < 3; ++i) {
        XImage *img = XGetImage(dpy, w, xs[i], 0, 1, height, AllPlanes, ZPixmap);
        if (!img)
            return 0;
        for (int y = 0; y < height; ++y)
            h = (h ^ XGetPixel(img, 0, y)) * 1099511628211ULL;
        XDestroyImage(img);
    }
    return h;
}

static int ignoreErrors(Display *dpy, XErrorEvent *e)
{
    (void)dpy;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s PID KEYSYM... [-q QUIET_MS] [-t TIMEOUT_MS] [-m MIN_SIZE]\n", argv[0]);
        return 2;
    }
    const long pid = atol(argv[1]);
    double quiet = 400, timeout = 15000;
    int minSize = 200;
    const char *command = NULL;
    const char *keys[8];
    int keyCount = 0;
    for (int i = 2; i < argc; ++i) {
        if (!strcmp(argv[i], "-q") && i + 1 < argc)
            quiet = atof(argv[++i]);
        else if (!strcmp(argv[i], "-t") && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "-c") && i + 1 < argc)
            command = argv[++i];
        else if (!strcmp(argv[i], "-m") && i + 1 < argc)
            minSize = atoi(argv[++i]);
        else if (keyCount < 8)
            keys[keyCount++] = argv[i];
    }

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    int xtestEvent, xtestError, major, minor;
    if (!XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor)) {
        fprintf(stderr, "the display lacks XTEST\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    KeyCode codes[8];
    for (int i = 0; i < keyCount; ++i) {
        codes[i] = XKeysymToKeycode(dpy, XStringToKeysym(keys[i]));
        if (!codes[i]) {
            fprintf(stderr, "unknown key %s\n", keys[i]);
            return 2;
        }
    }
    const double start = nowMs();
    if (command) {
        if (fork() == 0) {
            execl("/bin/sh", "sh", "-c", command, (char *)NULL);
            _exit(127);
        }
    } else {
        for (int i = 0; i < keyCount; ++i)
            XTestFakeKeyEvent(dpy, codes[i], True, CurrentTime);
        for (int i = keyCount - 1; i >= 0; --i)
            XTestFakeKeyEvent(dpy, codes[i], False, CurrentTime);
        XFlush(dpy);
    }

    Window client = None;
    int cw = 0, ch = 0;
    unsigned long long seen = 0;
    double mapped = -1, first = -1, last = -1;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        const double t = nowMs() - start;
        if (client == None && t > timeout)
            break;
        if (client != None && (t - (last >= 0 ? last : mapped) > quiet || t > timeout))
            break;
        if (client != None) {
            const unsigned long long now = sample(dpy, client, cw, ch);
            if (now && now != seen) {
                const double at = nowMs() - start;
                if (seen && first < 0)
                    first = at;
                if (seen)
                    last = at;
                seen = now;
            }
        }
        if (!XPending(dpy)) {
            poll(&pfd, 1, client != None ? 2 : 5);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        const double at = nowMs() - start;
        if (ev.type == MapNotify && client == None) {
            Window w = findClient(dpy, ev.xmap.window, pid, 3);
            XWindowAttributes a;
            if (w != None && XGetWindowAttributes(dpy, w, &a) && a.width >= minSize && a.height >= minSize) {
                cw = a.width;
                ch = a.height;
                client = w;
                mapped = at;
            }
        }
    }
    XCloseDisplay(dpy);
    if (client == None) {
        fprintf(stderr, "no window of %ld was mapped\n", pid);
        return 1;
    }
    /* Nothing changed after the map: it was drawn by the time it was seen. */
    if (first < 0)
        first = last = mapped;
    printf("%.1f %.1f %.1f\n", mapped, first, last);
    fflush(stdout);
    return 0;
}
