#include "EditorCapture.h"
#include "EditorHost.h"

#include <pluginterfaces/gui/iplugview.h>

namespace host
{

using namespace Steinberg;

namespace
{
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** More than half of the window shows something other than the host's background. */
    bool showsTheView (const juce::Image& image)
    {
        int foreign = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if ((image.getPixelAt (x, y).getARGB() & 0xffffff) != EditorHost::backgroundColour)
                    ++foreign;

        return foreign > image.getWidth() * image.getHeight() / 2;
    }
}

juce::Image captureEditor (HostedPlugin& plugin)
{
    EditorHost frame;

    if (! frame.hasDisplay())
        return {};

    auto view = owned (plugin.controller->createView (Vst::ViewType::kEditor));
    ViewRect size {};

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

    view->removed();
    view->setFrame (nullptr);
    view = nullptr;
    frame.runFor (std::chrono::milliseconds (50));

    return settled ? image : juce::Image();
}

} // namespace host
