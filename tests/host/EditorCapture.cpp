/*
 * Captures the plug-in editor's picture the way a host shows it. The view is created from the
 * controller and sized to its own preferred size, then embedded in a fresh EditorHost window at
 * the capture position. The host loop runs until repeated grabs show a painted, unchanging
 * picture. The view is then detached and released before the frame goes. Every failure along the
 * way yields an invalid image.
 */
#include "EditorCapture.h"
#include "EditorHost.h"

#include <pluginterfaces/gui/iplugview.h>

namespace host
{

using namespace Steinberg;

juce::Image captureEditor (HostedPlugin& plugin)
{
    EditorHost frame;

    if (! frame.hasDisplay())
        return {};

    // owned takes over the reference that createView returns, so setting view to null below
    // releases the view.
    auto view = owned (plugin.controller->createView (Vst::ViewType::kEditor));
    ViewRect size {};

    // The window is made exactly the view's preferred size, so the grab holds only the view.
    if (view == nullptr || view->getSize (&size) != kResultOk)
        return {};

    const auto window = frame.createWindow (size.getWidth(), size.getHeight(), captureWindowX, captureWindowY);

    if (view->setFrame (&frame) != kResultOk
        || view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return {};

    // Settled: painted, and the same picture in consecutive grabs over a few hundred
    // milliseconds. A first paint can take seconds (the first font scan of a process, more so
    // under emulation).
    constexpr int sameGrabsNeeded = 10;
    juce::Image image, previous;
    int sameGrabs = 0;

    // An unpainted grab resets the count to 0. A painted grab that differs from the previous one
    // restarts it at 1. Each identical painted grab adds one. So the first painted grab plus nine
    // identical ones settle it, with runUntil running about 20 ms of loop between checks.
    const auto settled = frame.runUntil ([&]
                                         {
                                             image = frame.grabWindow();

                                             if (! image.isValid() || ! showsTheView (image))
                                                 sameGrabs = 0;
                                             else if (previous.isValid() && samePixels (image, previous))
                                                 ++sameGrabs;
                                             else
                                                 sameGrabs = 1;

                                             previous = image;
                                             return sameGrabs >= sameGrabsNeeded;
                                         },
                                         std::chrono::seconds (120));

    // Teardown mirrors the attach: removed, the frame cleared, and the view released. A last short
    // loop run then serves handlers and timers still registered before the frame is destroyed.
    view->removed();
    view->setFrame (nullptr);
    view = nullptr;
    frame.runFor (std::chrono::milliseconds (50));

    // On timeout the last grab is dropped, even if it was painted.
    return settled ? image : juce::Image();
}

} // namespace host
