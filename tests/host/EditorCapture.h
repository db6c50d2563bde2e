#pragma once

// The editor's picture as a host shows it: the view opened in an X11 window of the host's,
// painted, and read back from the X server. The cross-architecture comparison takes one from
// each module.

#include "HostedPlugin.h"

#include <juce_graphics/juce_graphics.h>

namespace host
{

/** Where the captured windows go: away from the top-left corner that the other editor tests
    use, so that a window of a test running at the same time cannot cover it (the X server
    keeps no pixels of covered parts).
*/
constexpr int captureWindowX = 480, captureWindowY = 400;

/** Opens the plug-in's editor in a window at the capture position, waits until the view has
    painted and its picture has stopped changing, reads the window's pixels and closes the
    view again. An invalid image when no X server can be reached or the view never painted.
*/
juce::Image captureEditor (HostedPlugin& plugin);

} // namespace host
