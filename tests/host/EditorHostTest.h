#pragma once

#include "EditorHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace host
{

/** A test with one plug-in instance and the host's editor frame, skipped when no X server can
    be reached. The plug-in goes before the frame.
*/
class EditorHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<EditorHost>();

        if (! frame->hasDisplay())
            GTEST_SKIP() << "no X server: set DISPLAY (for example to an Xvfb server)";

        plugin = std::make_unique<HostedPlugin>();
    }

    void TearDown() override
    {
        plugin.reset();
        frame.reset();
    }

    std::unique_ptr<EditorHost> frame;
    std::unique_ptr<HostedPlugin> plugin;
};

} // namespace host
