#include "EditorHostTest.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

// The editor view as a Linux host embeds it: into an X11 window of the host's, with the host's
// IPlugFrame and run loop. Needs an X server (DISPLAY); Xvfb will do.

using namespace Steinberg;
using namespace host;

class EditorView : public EditorHostTest
{
protected:
    IPtr<IPlugView> createView()
    {
        return owned (plugin->controller->createView (Vst::ViewType::kEditor));
    }
};

TEST_F (EditorView, OpensInAnX11WindowAndClosesCleanlySeveralTimes)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        auto view = createView();
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
        EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);

        ViewRect size {};
        ASSERT_EQ (view->getSize (&size), kResultOk);
        ASSERT_GT (size.getWidth(), 0);
        ASSERT_GT (size.getHeight(), 0);

        const auto window = frame->createWindow (size.getWidth(), size.getHeight());
        ASSERT_EQ (view->setFrame (frame.get()), kResultOk);
        ASSERT_EQ (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID), kResultTrue);

        // JUCE hooks its X11 connection and message queue into the host's run loop.
        EXPECT_GT (frame->getNumEventHandlers(), 0);

        // On an idle machine the first paint arrives within a few hundred milliseconds; under
        // the sanitizers on a busy machine it can take seconds.
        juce::Image image;
        const auto painted = frame->runUntil ([&]
                                              {
                                                  image = frame->grabWindow();
                                                  return image.isValid() && showsTheView (image);
                                              },
                                              std::chrono::seconds (30));
        ASSERT_TRUE (image.isValid());
        EXPECT_TRUE (painted) << "the view did not paint its window";

        if (const char* path = std::getenv ("BRENMARK_SCREENSHOT"); path != nullptr && round == 0)
        {
            juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk()) << path;
            EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
            std::cout << "screenshot: " << file.getFullPathName() << "\n";
        }

        EXPECT_EQ (view->removed(), kResultOk);
        EXPECT_EQ (frame->getNumEventHandlers(), 0) << "the view should leave the host's run loop when removed";
        view->setFrame (nullptr);
        view = nullptr;

        frame->runFor (std::chrono::milliseconds (50));
        frame->destroyWindow();
    }
}

TEST_F (EditorView, OnlyTheEditorViewTypeIsOffered)
{
    EXPECT_EQ (owned (plugin->controller->createView ("some other view")), nullptr);
    EXPECT_EQ (owned (plugin->controller->createView (nullptr)), nullptr);
}

// These hold for the product's own editor: a fixed window of 350 by 230 pixels.
TEST_F (EditorView, FinalEditorHasTheFixedSizeOf350By230)
{
    auto view = createView();
    ASSERT_NE (view, nullptr);

    ViewRect size {};
    ASSERT_EQ (view->getSize (&size), kResultOk);
    EXPECT_EQ (size.getWidth(), 350);
    EXPECT_EQ (size.getHeight(), 230);
    EXPECT_EQ (view->canResize(), kResultFalse);

    // Also once attached: the view must not ask the host for another size.
    const auto window = frame->createWindow (size.getWidth(), size.getHeight());
    ASSERT_EQ (view->setFrame (frame.get()), kResultOk);
    ASSERT_EQ (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID), kResultTrue);
    frame->runFor (std::chrono::milliseconds (200));

    ViewRect attachedSize {};
    ASSERT_EQ (view->getSize (&attachedSize), kResultOk);
    EXPECT_EQ (attachedSize.getWidth(), 350);
    EXPECT_EQ (attachedSize.getHeight(), 230);

    EXPECT_EQ (view->removed(), kResultOk);
    view->setFrame (nullptr);
    view = nullptr;
    frame->runFor (std::chrono::milliseconds (50));
}
