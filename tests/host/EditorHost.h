#pragma once

// The host side of an embedded editor on Linux: an X11 window to embed the view in, and the
// IPlugFrame through which the view asks for resizing and finds the host's run loop. JUCE's
// Linux VST3 editor needs that run loop (IRunLoop) for its X11 events, messages and timers.

#include "HostedPlugin.h"

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Xlib's Display and Window, without Xlib's macros in every test.
struct _XDisplay;

namespace juce { class Image; }

namespace host
{

class EditorHost final : public Steinberg::IPlugFrame,
                         public Steinberg::Linux::IRunLoop
{
public:
    EditorHost();
    ~EditorHost();

    /** False when no X server can be reached (DISPLAY unset or refused). */
    bool hasDisplay() const noexcept    { return display != nullptr; }

    /** Creates and maps a top-level window of that size at that screen position, painted in
        backgroundColour. */
    unsigned long createWindow (int width, int height, int x = 0, int y = 0);
    void destroyWindow();

    /** Runs the loop for that long: calls the handlers of readable descriptors and due timers. */
    void runFor (std::chrono::milliseconds duration);

    /** Runs the loop until the condition holds (checked every few milliseconds) or the time is
        up; returns whether it held. A loaded machine may need far longer than an idle one. */
    bool runUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    /** The window's pixels as the X server holds them (the embedded view's included). */
    juce::Image grabWindow();

    /** Turns the mouse wheel by one notch over that point of the embedded view, as the X
        server reports it from a mouse: a press and a release of button 4 (up) or 5 (down),
        sent to the view's window. False when no view is embedded.
    */
    bool turnWheel (int x, int y, bool up);

    int getNumEventHandlers() const noexcept    { return (int) eventHandlers.size(); }

    static constexpr unsigned long backgroundColour = 0xff00ff;

    //==============================================================================
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    BRENMARK_HOST_REFCOUNT

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

private:
    using Clock = std::chrono::steady_clock;

    struct EventHandlerEntry
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };

    struct TimerEntry
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    bool isRegistered (Steinberg::Linux::IEventHandler* handler, int fd) const;
    bool isRegistered (Steinberg::Linux::ITimerHandler* handler) const;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    int windowWidth = 0, windowHeight = 0;
    unsigned long inputEventTime = 0;

    std::vector<EventHandlerEntry> eventHandlers;
    std::vector<TimerEntry> timers;
};

/** Whether more than half of a grabbed window shows something other than the host's
    background: the embedded view has painted.
*/
bool showsTheView (const juce::Image& window);

/** Whether two pictures have the same size and the same pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b);

} // namespace host
