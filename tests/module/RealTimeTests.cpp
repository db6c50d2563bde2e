#include "AudioCases.h"
#include "EditorHostTest.h"
#include "HeapCallCounter.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// The host's audio thread inside the module's process(): not one heap call, from the first
// block on, the coefficient updates included. Everything the host hands over (audio buffers,
// parameter queues, room for the plug-in's own edits) is made before the call, as a real-time
// host makes it, so that every call counted is the module's.

using namespace Steinberg;
using namespace host;
using brenmark_test::HeapCallCounter;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A host's audio thread for one started plug-in: a sine in, the output kept, and the heap
        calls of each process call counted on this thread.
    */
    class AudioThread
    {
    public:
        AudioThread (HostedPlugin& p, int numChannels)
            : plugin (p),
              input ((size_t) numChannels, std::vector<float> (blockSize)),
              output ((size_t) numChannels, std::vector<float> (blockSize))
        {
            for (auto& channel : input)
                inputPointers.push_back (channel.data());

            for (auto& channel : output)
                outputPointers.push_back (channel.data());

            // Room for every edit the plug-in may report back in the whole run.
            for (const auto id : allParameterIDs)
            {
                int32 index = 0;
                static_cast<ParamValueQueue*> (outputChanges.addParameterData (id, index))->points.reserve (4096);
            }
        }

        /** One process call of a block, with the changes at sample offset 0. Returns the heap
            calls made inside it.
        */
        long process (const std::vector<ParameterChange>& changes = {})
        {
            inputChanges.clear();

            for (const auto& change : changes)
            {
                int32 index = 0;
                inputChanges.addParameterData (change.id, index)->addPoint (0, change.value, index);
            }

            for (size_t channel = 0; channel < input.size(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    input[channel][(size_t) i] = 0.5f * (float) portableSin (0.0052 * (double) (position + i) + (double) channel);

            Vst::AudioBusBuffers inputBus {};
            inputBus.numChannels = (int32) input.size();
            inputBus.channelBuffers32 = inputPointers.data();

            Vst::AudioBusBuffers outputBus {};
            outputBus.numChannels = (int32) output.size();
            outputBus.channelBuffers32 = outputPointers.data();

            Vst::ProcessData data {};
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = 1;
            data.numOutputs = 1;
            data.inputs = &inputBus;
            data.outputs = &outputBus;
            data.inputParameterChanges = &inputChanges;
            data.outputParameterChanges = &outputChanges;

            tresult result = kResultFalse;
            long heapCalls = 0;

            {
                HeapCallCounter counter;
                result = plugin.processor->process (data);
                heapCalls = counter.getCount();
            }

            EXPECT_EQ (result, kResultTrue);
            position += blockSize;
            return heapCalls;
        }

        /** process(), noting the block in blocksWithHeapCalls if it made a heap call. */
        void processAndNote (const std::string& what, const std::vector<ParameterChange>& changes = {})
        {
            if (const auto heapCalls = process (changes); heapCalls != 0)
                blocksWithHeapCalls += "\n  " + what + " (block from sample " + std::to_string (position - blockSize)
                                     + "): " + std::to_string (heapCalls);
        }

        /** The blocks so far that made a heap call, a line each, and how many each made. */
        std::string blocksWithHeapCalls;
        long long position = 0;

    private:
        HostedPlugin& plugin;
        std::vector<std::vector<float>> input, output;
        std::vector<float*> inputPointers, outputPointers;
        ParameterChanges inputChanges, outputChanges;
    };

    /** A state saved by another instance, with other values than the run's. */
    std::vector<uint8_t> otherState (double algo)
    {
        HostedPlugin other;
        other.start (sampleRate, blockSize, 2);
        other.flushParameters ({ { amountID, 0.15 }, { centerID, 0.7 }, { algoID, algo } });
        return other.getState();
    }

    struct Row
    {
        const char* name;
        int channels;
        double algo;
    };

    void PrintTo (const Row& row, std::ostream* stream)    { *stream << row.name; }
}

//==============================================================================
class ModuleRealTime : public ::testing::TestWithParam<Row> {};

// The first block (with the first coefficient update), two periodic updates, a state load,
// a switch of the algorithm and back, and a new processing setup.
TEST_P (ModuleRealTime, ProcessMakesNoHeapCallFromTheFirstBlockOn)
{
    const auto& row = GetParam();
    const double otherAlgo = row.algo == 0.0 ? 0.25 : 0.0;
    const auto state = otherState (row.algo);

    HostedPlugin plugin;
    ASSERT_TRUE (plugin.start (sampleRate, blockSize, row.channels));

    {
        AudioThread audio (plugin, row.channels);
        audio.processAndNote ("first block", { { amountID, 0.9 }, { centerID, 0.3 }, { algoID, row.algo } });

        // Past the periodic update at sample 65536 and the one at 131072.
        while (audio.position < 140000)
            audio.processAndNote ("periodic update");

        plugin.setState (state);
        audio.processAndNote ("state load");
        audio.processAndNote ("after the state load");

        audio.processAndNote ("algorithm switched", { { algoID, otherAlgo } });
        audio.processAndNote ("algorithm switched back", { { algoID, row.algo } });

        EXPECT_TRUE (audio.blocksWithHeapCalls.empty()) << "heap calls inside process():" << audio.blocksWithHeapCalls;
    }

    // setupProcessing and setActive again: prepareToPlay, and the first update after it.
    ASSERT_TRUE (plugin.start (44100.0, blockSize, row.channels));
    AudioThread audio (plugin, row.channels);

    for (int block = 0; block < 4; ++block)
        audio.processAndNote ("after a new processing setup");

    EXPECT_TRUE (audio.blocksWithHeapCalls.empty()) << "heap calls inside process():" << audio.blocksWithHeapCalls;
}

INSTANTIATE_TEST_SUITE_P (HostAudio, ModuleRealTime,
                          ::testing::Values (Row { "ShelvingStereo", 2, 0.25 },
                                             Row { "ShelvingMono",   1, 0.25 },
                                             Row { "ClassicStereo",  2, 0.0 },
                                             Row { "ClassicMono",    1, 0.0 }),
                          ::testing::PrintToStringParamName());

//==============================================================================
class ModuleRealTimeWithEditor : public EditorHostTest {};

// A knob turned in the editor asks for a coefficient update at the next block.
TEST_F (ModuleRealTimeWithEditor, KnobMovesMakeNoHeapCallInProcess)
{
    ASSERT_TRUE (plugin->start (sampleRate, blockSize, 2));
    AudioThread audio (*plugin, 2);
    audio.processAndNote ("first block", { { algoID, 0.25 } });

    auto view = owned (plugin->controller->createView (Vst::ViewType::kEditor));
    ASSERT_NE (view, nullptr);
    const auto window = frame->createWindow (350, 230);
    ASSERT_EQ (view->setFrame (frame.get()), kResultOk);
    ASSERT_EQ (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID), kResultTrue);
    ASSERT_TRUE (frame->runUntil ([&] { return showsTheView (frame->grabWindow()); }, std::chrono::seconds (30)));

    // The "Amount" knob, up and down by one notch of the mouse wheel, as "Shelving" and as "Classic".
    for (const double algo : { 0.25, 0.0 })
    {
        audio.processAndNote ("algorithm set", { { algoID, algo } });

        for (const bool up : { true, false })
        {
            const auto before = plugin->getParamNormalized (amountID);
            ASSERT_TRUE (frame->turnWheel (105, 125, up));
            ASSERT_TRUE (frame->runUntil ([&] { return plugin->getParamNormalized (amountID) != before; }, std::chrono::seconds (10)))
                << "the knob did not move";

            audio.processAndNote ("knob moved");
            audio.processAndNote ("after the knob move");
        }
    }

    EXPECT_EQ (view->removed(), kResultOk);
    view->setFrame (nullptr);
    view = nullptr;
    frame->runFor (std::chrono::milliseconds (50));
    frame->destroyWindow();

    EXPECT_TRUE (audio.blocksWithHeapCalls.empty()) << "heap calls inside process():" << audio.blocksWithHeapCalls;
}
