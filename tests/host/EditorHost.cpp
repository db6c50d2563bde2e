/*
 * Host side of an embedded Linux editor. The constructor connects to X only when DISPLAY is set
 * and logs protocol errors instead of exiting. createWindow makes one mapped top-level window;
 * grabWindow and turnWheel then act on it, and resizeView resizes it. The view registers
 * descriptors and timers through IRunLoop into two lists, which runFor serves with poll, working
 * on copies so that callbacks may change the lists. createWindow and grabWindow use the display
 * unchecked, so callers check hasDisplay first.
 */
#include "EditorHost.h"

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host
{

using namespace Steinberg;

namespace
{
    // Xlib's default handler ends the process on any protocol error, and a plug-in's toolkit
    // leaves error handling to its host: JUCE, for one, sets window properties whose atoms
    // exist only under a window manager. Hosts log such errors and go on.
    int logXError (Display* display, XErrorEvent* event)
    {
        // The count is shared by every connection in the process. Only the first three errors are
        // printed, and the third one says so.
        static int count = 0;

        if (++count <= 3)
        {
            char text[128] = {};
            XGetErrorText (display, event->error_code, text, sizeof (text));
            std::fprintf (stderr, "X error (ignored%s): %s, request %d\n",
                          count == 3 ? ", further ones silently" : "", text, (int) event->request_code);
        }

        // Returning from the handler, instead of exiting, lets the failed request be dropped while
        // the process goes on.
        return 0;
    }

    /** Removes every entry of that handler; whether there was any. */
    template <typename Entries, typename Handler>
    bool removeEntriesOf (Entries& entries, Handler* handler)
    {
        // The size comparison tells whether anything went. Every entry of the handler is removed,
        // so a handler registered with several descriptors loses all of them.
        const auto before = entries.size();
        entries.erase (std::remove_if (entries.begin(), entries.end(),
                                       [handler] (const auto& entry) { return entry.handler == handler; }),
                       entries.end());
        return entries.size() != before;
    }
}

EditorHost::EditorHost()
{
    // Without DISPLAY no connection is attempted, and display stays null, which hasDisplay
    // reports.
    if (std::getenv ("DISPLAY") != nullptr)
        display = XOpenDisplay (nullptr);

    // XSetErrorHandler is process-wide. It is installed only once a connection exists.
    if (display != nullptr)
        XSetErrorHandler (logXError);
}

EditorHost::~EditorHost()
{
    // The window goes first, because destroying it needs the still-open connection.
    destroyWindow();

    if (display != nullptr)
        XCloseDisplay (display);
}

unsigned long EditorHost::createWindow (int width, int height, int x, int y)
{
    // Only one window exists at a time, so a second call destroys the first.
    destroyWindow();

    const int screen = DefaultScreen (display);
    // A zero border keeps the window exactly the view's size. Its background is backgroundColour,
    // which showsTheView counts as unpainted.
    window = XCreateSimpleWindow (display, RootWindow (display, screen), x, y,
                                  (unsigned int) width, (unsigned int) height, 0,
                                  BlackPixel (display, screen), backgroundColour);
    // Kept for grabWindow, and updated by resizeView.
    windowWidth = width;
    windowHeight = height;

    // StructureNotifyMask is what delivers the MapNotify awaited below. The Expose events that
    // ExposureMask brings are discarded later by runFor.
    XSelectInput (display, window, ExposureMask | StructureNotifyMask);
    XMapWindow (display, window);

    // Wait until the server has mapped it, so that the view embeds into a visible window.
    for (;;)
    {
        XEvent event;
        // XNextEvent blocks. Every event before this window's MapNotify is dropped.
        XNextEvent (display, &event);

        if (event.type == MapNotify && event.xmap.window == window)
            break;
    }

    return window;
}

void EditorHost::destroyWindow()
{
    if (display != nullptr && window != 0)
    {
        XDestroyWindow (display, window);
        // XSync waits until the server has processed the destruction before a new window is made
        // or the display closes.
        XSync (display, False);
    }

    window = 0;
}

void EditorHost::runFor (std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;

    for (auto now = Clock::now(); now < end; now = Clock::now())
    {
        auto wakeUp = end;

        for (const auto& timer : timers)
            wakeUp = std::min (wakeUp, timer.due);

        // The wait lasts until the earliest timer or the end. For example, with the end 50 ms away
        // and a timer due in 16 ms, poll waits 16 ms. An overdue timer gives a negative wait,
        // which the max below turns into 0.
        const auto waitMs = (int) std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - now).count();

        // Handlers may register and unregister from inside their callbacks: work on copies,
        // and call only those still registered.
        const auto handlers = eventHandlers;
        std::vector<pollfd> fds;

        for (const auto& entry : handlers)
            fds.push_back ({ entry.fd, POLLIN, 0 });

        // With no handlers, poll watches no descriptors and simply sleeps for the wait. The
        // outcome is read from revents.
        poll (fds.data(), (nfds_t) fds.size(), std::max (0, waitMs));

        // fds and the handlers copy are built in the same order, so index i pairs them. Hang-ups
        // and errors are dispatched too, so a handler can notice its descriptor closing.
        for (size_t i = 0; i < fds.size(); ++i)
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isRegistered (handlers[i].handler, handlers[i].fd))
                handlers[i].handler->onFDIsSet (handlers[i].fd);

        const auto dueTimers = timers;

        for (const auto& timer : dueTimers)
        {
            // A timer is skipped if it is not yet due, or if an earlier callback in this pass
            // unregistered it.
            if (timer.due > Clock::now() || ! isRegistered (timer.handler))
                continue;

            // The next due time is counted from now, not from the old due time. For example, a 30
            // ms timer run at t=100 is next due at 130 however late it fired. Rescheduling before
            // the callback lets the callback unregister the timer safely.
            for (auto& entry : timers)
                if (entry.handler == timer.handler)
                    entry.due = Clock::now() + entry.interval;

            timer.handler->onTimer();
        }

        // Our own connection only carries the window's notifications; keep it drained.
        while (display != nullptr && XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
    }
}

bool EditorHost::runUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;

    // The condition is tested before any loop run, so one that already holds returns at once. The
    // timeout can be overshot by one 20 ms run.
    while (! condition())
    {
        if (Clock::now() >= end)
            return false;

        runFor (std::chrono::milliseconds (20));
    }

    return true;
}

juce::Image EditorHost::grabWindow()
{
    // XSync ensures every request sent so far, such as a resize, is done before the read.
    XSync (display, False);
    auto* pixels = XGetImage (display, window, 0, 0, (unsigned int) windowWidth, (unsigned int) windowHeight,
                              AllPlanes, ZPixmap);

    if (pixels == nullptr)
        return {};

    // Scales a masked field to 0..255. For example, mask 0xf800 gives shift 11 and maximum 31, so
    // field 31 becomes 255 and 16 becomes 131. A zero mask gives 0.
    auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return (juce::uint8) 0;

        int shift = 0;

        // The mask is non-zero here, so the loop ends at its lowest set bit.
        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
    };

    // An RGB image without alpha. It needs no clearing, since the loop below sets every pixel.
    juce::Image image (juce::Image::RGB, windowWidth, windowHeight, false);

    for (int y = 0; y < windowHeight; ++y)
    {
        for (int x = 0; x < windowWidth; ++x)
        {
            const auto pixel = XGetPixel (pixels, x, y);
            image.setPixelAt (x, y, juce::Colour (channel (pixel, pixels->red_mask),
                                                  channel (pixel, pixels->green_mask),
                                                  channel (pixel, pixels->blue_mask)));
        }
    }

    // XDestroyImage frees the pixel data along with the XImage.
    XDestroyImage (pixels);
    return image;
}

bool EditorHost::turnWheel (int x, int y, bool up)
{
    if (display == nullptr || window == 0)
        return false;

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return false;

    // XQueryTree lists children bottom to top in stacking order, so the last entry is the topmost
    // embedded window.
    const auto view = numChildren > 0 ? children[numChildren - 1] : 0;

    if (children != nullptr)
        XFree (children);

    if (view == 0)
        return false;

    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = type;
        button.display = display;
        button.window = view;
        button.root = root;
        button.time = ++inputEventTime;    // toolkits drop a wheel event that repeats a time
        button.x = button.x_root = x;
        button.y = button.y_root = y;
        // X reports a button's own mask as still held in the state of its release event, and as
        // not yet held in its press.
        button.state = type == ButtonRelease ? (up ? Button4Mask : Button5Mask) : 0;
        button.button = up ? Button4 : Button5;
        button.same_screen = True;

        // Propagation is allowed. The mask matches the event type, so only windows that select
        // button events receive it.
        XSendEvent (display, view, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }

    // XFlush sends the events without waiting for the server to handle them.
    XFlush (display);
    return true;
}

//==============================================================================
tresult PLUGIN_API EditorHost::queryInterface (const TUID iid, void** obj)
{
    // The view finds the run loop by querying its frame for IRunLoop.
    QUERY_INTERFACE (iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE (iid, obj, IPlugFrame::iid, IPlugFrame)
    QUERY_INTERFACE (iid, obj, Linux::IRunLoop::iid, Linux::IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API EditorHost::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Without a window, only the view is told. The view's onSize result is what the caller gets.
    if (display != nullptr && window != 0)
    {
        // The new size is stored so that later grabs read the resized window.
        windowWidth = newSize->getWidth();
        windowHeight = newSize->getHeight();
        XResizeWindow (display, window, (unsigned int) windowWidth, (unsigned int) windowHeight);
        XSync (display, False);
    }

    return view->onSize (newSize);
}

tresult PLUGIN_API EditorHost::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // Entries are never merged. The same handler may hold several descriptors, or the same one
    // twice.
    eventHandlers.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API EditorHost::unregisterEventHandler (Linux::IEventHandler* handler)
{
    // kInvalidArgument means the handler had no entries.
    return removeEntriesOf (eventHandlers, handler) ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API EditorHost::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval is rejected, since it would make the timer due on every pass.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const std::chrono::milliseconds interval ((long long) milliseconds);
    // The first call comes one interval after registration.
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API EditorHost::unregisterTimer (Linux::ITimerHandler* handler)
{
    return removeEntriesOf (timers, handler) ? kResultTrue : kInvalidArgument;
}

bool EditorHost::isRegistered (Linux::IEventHandler* handler, int fd) const
{
    // Matching the descriptor too skips a handler that, between poll and dispatch, was
    // unregistered and registered again for another descriptor.
    return std::any_of (eventHandlers.begin(), eventHandlers.end(),
                        [&] (const EventHandlerEntry& e) { return e.handler == handler && e.fd == fd; });
}

bool EditorHost::isRegistered (Linux::ITimerHandler* handler) const
{
    return std::any_of (timers.begin(), timers.end(),
                        [&] (const TimerEntry& e) { return e.handler == handler; });
}

//==============================================================================
bool showsTheView (const juce::Image& window)
{
    // Only RGB is compared, with alpha masked off. For example, a 400x300 grab needs more than
    // 60000 pixels that differ from the background.
    int foreign = 0;

    for (int y = 0; y < window.getHeight(); ++y)
        for (int x = 0; x < window.getWidth(); ++x)
            if ((window.getPixelAt (x, y).getARGB() & 0xffffff) != EditorHost::backgroundColour)
                ++foreign;

    return foreign > window.getWidth() * window.getHeight() / 2;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Pictures of different sizes never match. Otherwise every ARGB pixel must be equal.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

} // namespace host
