#include "EditorHostTest.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

// One plug-in instance driven by a host's two threads at once, as while a user works on a
// playing project: the audio thread processes without pause and plays automation, while the
// message thread moves every parameter, saves and restores the state, and opens the editor,
// turns its knobs and closes it again. Each message-thread activity runs a fixed number of
// times, and the audio thread goes on until they are done. Built with ThreadSanitizer
// (scripts/build --thread-sanitizer), any data race on the way ends the run with a report
// and a failure.

using namespace Steinberg;
using namespace host;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numChannels = 2;

    // The audio thread's least number of blocks, should the message thread finish first.
    constexpr int minimumBlocks = 2000;

    constexpr int rounds = 4;
    constexpr int movesPerParameter = 6;
    constexpr int editsWhileTheEditorIsOpen = 3;

    // Only a bound against hanging: on an idle machine the editor paints within a fraction of
    // a second, under ThreadSanitizer on a busy one it can take many seconds.
    constexpr std::chrono::seconds patience { 120 };

    /** Edits made on the message thread, in the host's parameter view or in the plug-in's
        editor, waiting to reach the processor with the next process call.
    */
    class PendingEdits
    {
    public:
        void add (ParamID id, double value)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            edits.push_back ({ id, value });
        }

        std::vector<ParameterChange> take()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (edits, {});
        }

    private:
        std::mutex mutex;
        std::vector<ParameterChange> edits;
    };

    /** The host's side of the plug-in's own edits (the editor's knobs): each value goes on
        to the processor with the next process call, as hosts forward them.
    */
    class ForwardingComponentHandler final : public ComponentHandler
    {
    public:
        explicit ForwardingComponentHandler (PendingEdits& e) : edits (e) {}

        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            ++numEdits;
            edits.add (id, value);
            return kResultOk;
        }

        int numEdits = 0;

    private:
        PendingEdits& edits;
    };

    // The middle of each knob in the editor's fixed layout: "Amount", "Center", "Algorithm".
    constexpr std::pair<int, int> knobCentres[] = { { 105, 125 }, { 200, 155 }, { 275, 155 } };

    /** The audio thread: blocks of a sine with automation of every parameter now and then, and
        now and then a call that only delivers parameter changes.
    */
    class AudioThread
    {
    public:
        AudioThread (HostedPlugin& p, PendingEdits& e) : plugin (p), edits (e) {}

        ~AudioThread()
        {
            finish();
        }

        void start()
        {
            thread = std::thread ([this] { run(); });
        }

        /** Lets the thread end once it has processed its least number of blocks; waits for it. */
        void finish()
        {
            keepGoing = false;

            if (thread.joinable())
                thread.join();
        }

        int blocks = 0;
        int refusedCalls = 0;

    private:
        void run()
        {
            std::vector<float> input[numChannels], output[numChannels];

            for (auto* channels : { input, output })
                for (int channel = 0; channel < numChannels; ++channel)
                    channels[channel].resize ((size_t) blockSize);

            const float* inputs[] = { input[0].data(), input[1].data() };
            float* outputs[] = { output[0].data(), output[1].data() };

            for (; blocks < minimumBlocks || keepGoing; ++blocks)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto n = (double) (blocks * blockSize + i);
                    input[0][(size_t) i] = (float) (0.5 * std::sin (n * 0.0625));
                    input[1][(size_t) i] = (float) (0.5 * std::sin (n * 0.013));
                }

                auto changes = edits.take();

                // Automation: one of the three parameters on every other block, and a short
                // bypass now and then.
                if (blocks % 2 == 0)
                {
                    constexpr ParamID automated[] = { amountID, centerID, algoID };
                    changes.push_back ({ automated[(blocks / 2) % 3], (double) ((blocks * 37) % 101) / 100.0 });
                }

                if (blocks % 97 == 0)
                    changes.push_back ({ bypassID, 1.0 });
                else if (blocks % 97 == 3)
                    changes.push_back ({ bypassID, 0.0 });

                const bool ok = blocks % 50 == 49 ? plugin.flushParameters (changes)
                                                  : plugin.process (inputs, outputs, blockSize, changes);

                if (! ok)
                    ++refusedCalls;
            }
        }

        HostedPlugin& plugin;
        PendingEdits& edits;
        std::atomic<bool> keepGoing { true };
        std::thread thread;
    };
}

class ThreadStress : public EditorHostTest
{
protected:
    void SetUp() override
    {
        EditorHostTest::SetUp();

        if (IsSkipped())
            return;

        plugin->controller->setComponentHandler (&componentHandler);
        ASSERT_TRUE (plugin->start (sampleRate, blockSize, numChannels));
    }

    /** Moves every parameter, the host's bypass included, as a host does for the user: the
        controller's value at once, the processor's with the next process call.
    */
    void moveEveryParameter()
    {
        for (int move = 0; move < movesPerParameter; ++move, ++moves)
        {
            for (const auto id : allParameterIDs)
            {
                const double value = (double) ((moves * 13 + (int) (id % 7)) % 64) / 63.0;
                EXPECT_EQ (plugin->controller->setParamNormalized (id, value), kResultOk);
                edits.add (id, value);

                // What the host's parameter view then shows.
                plugin->getParamNormalized (id);
                plugin->getParamText (id, value);
            }
        }
    }

    /** Saves the state and restores it, then the one saved before, as undo and project loads do. */
    void saveAndRestore()
    {
        const auto saved = plugin->getState();
        ASSERT_FALSE (saved.empty());
        EXPECT_TRUE (plugin->setState (saved));

        if (! previousState.empty())
            EXPECT_TRUE (plugin->setState (previousState));

        previousState = saved;
    }

    void openAndCloseTheEditor()
    {
        auto view = owned (plugin->controller->createView (Vst::ViewType::kEditor));
        ASSERT_NE (view, nullptr);

        ViewRect size {};
        ASSERT_EQ (view->getSize (&size), kResultOk);

        const auto window = frame->createWindow (size.getWidth(), size.getHeight());
        ASSERT_EQ (view->setFrame (frame.get()), kResultOk);
        ASSERT_EQ (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID), kResultTrue);

        juce::Image firstPaint;
        EXPECT_TRUE (frame->runUntil ([&] { return showsTheView (firstPaint = frame->grabWindow()); }, patience))
            << "the editor did not paint";

        // Both threads keep moving the parameters; the editor's timer brings them to the knobs.
        moveEveryParameter();
        EXPECT_TRUE (frame->runUntil ([&] { return ! samePixels (frame->grabWindow(), firstPaint); }, patience))
            << "the knobs did not follow the parameters";

        // Knob moves, parameter moves and state loads while the timer reads the parameters.
        for (int edit = 0; edit < editsWhileTheEditorIsOpen; ++edit)
        {
            // Each knob turns up and down, so at least one of the two moves it.
            const auto editsBefore = componentHandler.numEdits;

            for (const auto& [x, y] : knobCentres)
            {
                EXPECT_TRUE (frame->turnWheel (x, y, true));
                EXPECT_TRUE (frame->turnWheel (x, y, false));
            }

            EXPECT_TRUE (frame->runUntil ([&] { return componentHandler.numEdits >= editsBefore + 3; }, patience))
                << "the knobs did not answer the mouse wheel";

            moveEveryParameter();
            saveAndRestore();
            frame->runFor (std::chrono::milliseconds (20));
        }

        EXPECT_EQ (view->removed(), kResultOk);
        view->setFrame (nullptr);
        view = nullptr;

        frame->runFor (std::chrono::milliseconds (20));
        frame->destroyWindow();
    }

    PendingEdits edits;
    ForwardingComponentHandler componentHandler { edits };
    std::vector<uint8_t> previousState;
    int moves = 0;
};

TEST_F (ThreadStress, AudioRunsOnWhileTheMessageThreadMovesParametersRestoresStatesAndOpensTheEditor)
{
    AudioThread audio (*plugin, edits);
    audio.start();

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        moveEveryParameter();
        saveAndRestore();
        openAndCloseTheEditor();
    }

    audio.finish();

    std::cout << audio.blocks << " blocks processed, " << componentHandler.numEdits << " knob edits\n";

    EXPECT_GE (audio.blocks, minimumBlocks);
    EXPECT_EQ (audio.refusedCalls, 0);
}
