/*
 * Acts as a small VST3 host for tests. The module is loaded once per process from a settable
 * bundle path, with a process-wide host application as context. HostedPlugin creates the audio
 * component and its edit controller, connects them both ways, and hands the controller the initial
 * state. It then drives activation with start and stop, runs blocks or parameter-only calls
 * through ParameterChanges queues, and moves state through memory streams. setBundlePath must
 * precede the first loadedModule call, and start must succeed before process is used.
 */
#include "HostedPlugin.h"

#include <pluginterfaces/base/funknownimpl.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>
#include <public.sdk/source/common/commonstringconvert.h>

#include <sys/utsname.h>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace host
{

using namespace Steinberg;

namespace
{
    std::string& bundlePathStorage()
    {
        // Starts as the build's BRENMARK_TEST_BUNDLE. A change takes effect only before the module
        // is first loaded.
        static std::string path { BRENMARK_TEST_BUNDLE };
        return path;
    }

    Vst::HostApplication& hostApplication()
    {
        // Reachable for the whole run: the plug-in keeps references to it until the module
        // is unloaded at exit.
        static auto* application = new Vst::HostApplication();
        return *application;
    }

    ComponentHandler& componentHandler()
    {
        // One handler is shared by every HostedPlugin.
        static ComponentHandler handler;
        return handler;
    }

    std::string machineName()
    {
        utsname names {};
        // When uname fails the name is empty, which leaves only "-linux" as the folder name.
        return uname (&names) == 0 ? std::string (names.machine) : std::string();
    }
}

const std::string& bundlePath()                 { return bundlePathStorage(); }
void setBundlePath (std::string path)           { bundlePathStorage() = std::move (path); }

const VST3::Hosting::Module::Ptr& loadedModule()
{
    // The module is cached for the process. After a failed load it stays null, so the next call
    // tries again.
    static VST3::Hosting::Module::Ptr module;

    if (module == nullptr)
    {
        std::string error;
        module = VST3::Hosting::Module::create (bundlePath(), error);

        if (module == nullptr)
            throw std::runtime_error ("cannot load " + bundlePath() + ": " + error);

        // The host context is set on the factory, so every instance created later receives it.
        module->getFactory().setHostContext (&hostApplication());
    }

    return module;
}

std::string moduleBinaryPath()
{
    // The SDK's loader picks the folder by the machine name that uname reports (i686 for a
    // 32-bit process on an x86-64 kernel or under qemu-i386).
    return bundlePath() + "/Contents/" + machineName() + "-linux/Quelvar Brenmark.so";
}

std::string toUtf8 (const Vst::TChar* text)
{
    // The text must end in a zero, because the u16string is built up to the first zero.
    return Steinberg::StringConvert::convert (std::u16string (reinterpret_cast<const char16_t*> (text)));
}

//==============================================================================
tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IComponentHandler)
    QUERY_INTERFACE (iid, obj, Vst::IComponentHandler::iid, Vst::IComponentHandler)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ParamValueQueue::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IParamValueQueue)
    QUERY_INTERFACE (iid, obj, Vst::IParamValueQueue::iid, Vst::IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    // Out of range gives kResultFalse and leaves the outputs untouched.
    if (index < 0 || index >= (int32) points.size())
        return kResultFalse;

    sampleOffset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultTrue;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // The new point's index is the size before appending. Points are kept in the order added, not
    // sorted by offset.
    index = (int32) points.size();
    points.emplace_back (sampleOffset, value);
    return kResultTrue;
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IParameterChanges)
    QUERY_INTERFACE (iid, obj, Vst::IParameterChanges::iid, Vst::IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < (int32) queues.size() ? queues[(size_t) index].get() : nullptr;
}

// There is one queue per parameter id. For example, ids 5, 7, 5 give indexes 0, 1, 0, and the
// queue for 5 holds two points.
Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i]->id == id)
        {
            index = (int32) i;
            return queues[i].get();
        }
    }

    index = (int32) queues.size();
    queues.push_back (std::make_unique<ParamValueQueue> (id));
    return queues.back().get();
}

//==============================================================================
HostedPlugin::HostedPlugin()
{
    const auto& factory = loadedModule()->getFactory();

    // If several audio effect classes exist, the last one listed is used.
    for (const auto& info : factory.classInfos())
        if (info.category() == kVstAudioEffectClass)
            component = factory.createInstance<Vst::IComponent> (info.ID());

    // The component must be initialized before it can name its controller class.
    if (component == nullptr || component->initialize (&hostApplication()) != kResultOk)
        throw std::runtime_error ("the audio component cannot be created");

    // U::cast yields null when the component lacks IAudioProcessor, which the check below turns
    // into an error.
    processor = U::cast<Vst::IAudioProcessor> (component);

    TUID controllerID {};
    if (component->getControllerClassId (controllerID) != kResultOk)
        throw std::runtime_error ("the component names no edit controller");

    controller = factory.createInstance<Vst::IEditController> (VST3::UID::fromTUID (controllerID));

    if (processor == nullptr || controller == nullptr || controller->initialize (&hostApplication()) != kResultOk)
        throw std::runtime_error ("the edit controller cannot be created");

    auto componentConnection = U::cast<Vst::IConnectionPoint> (component);
    auto controllerConnection = U::cast<Vst::IConnectionPoint> (controller);

    // The pair is connected only when both sides support IConnectionPoint.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }

    controller->setComponentHandler (&componentHandler());

    // A host hands the controller the component's state once after creation.
    const auto initialState = getState();
    // MemoryStream takes a non-const pointer. It reads from initialState, which lives until the
    // constructor ends.
    MemoryStream stream (const_cast<uint8_t*> (initialState.data()), (TSize) initialState.size());
    controller->setComponentState (&stream);
}

HostedPlugin::~HostedPlugin()
{
    // stop runs first so the component is inactive before disconnecting. Teardown then undoes the
    // constructor's steps in reverse.
    stop();

    auto componentConnection = U::cast<Vst::IConnectionPoint> (component);
    auto controllerConnection = U::cast<Vst::IConnectionPoint> (controller);

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    controller->setComponentHandler (nullptr);
    controller->terminate();
    component->terminate();

    controller = nullptr;
    processor = nullptr;
    component = nullptr;
}

bool HostedPlugin::start (double sampleRate, int maxBlockSize, int numChannels)
{
    // Any running state is stopped first, so start also serves as a restart. channels is what
    // process will read.
    stop();
    channels = numChannels;

    // Any count other than 1 asks for stereo.
    Vst::SpeakerArrangement arrangement = numChannels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;

    // One input bus and one output bus with the same arrangement. Anything but kResultTrue counts
    // as refusal.
    if (processor->setBusArrangements (&arrangement, 1, &arrangement, 1) != kResultTrue)
        return false;

    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };

    if (processor->setupProcessing (setup) != kResultOk)
        return false;

    if (component->setActive (true) != kResultOk)
        return false;

    // active is set before setProcessing, so that stop still deactivates when that call fails.
    active = true;

    if (processor->setProcessing (true) != kResultOk)
        return false;

    processing = true;
    return true;
}

void HostedPlugin::stop()
{
    if (processing)
        processor->setProcessing (false);

    if (active)
        component->setActive (false);

    // Both flags are cleared even if a call above failed.
    processing = false;
    active = false;
}

bool HostedPlugin::process (const float* const* input, float* const* output, int numSamples,
                            const std::vector<ParameterChange>& changes)
{
    // The input is the host's: copy it, so that a plug-in working in place cannot touch it.
    std::vector<std::vector<float>> inputCopy;
    std::vector<float*> inputPointers;

    // input must hold one pointer per started channel, each with numSamples samples.
    for (int channel = 0; channel < channels; ++channel)
    {
        inputCopy.emplace_back (input[channel], input[channel] + numSamples);
        inputPointers.push_back (inputCopy.back().data());
    }

    Vst::AudioBusBuffers inputBus {};
    inputBus.numChannels = channels;
    inputBus.channelBuffers32 = inputPointers.data();

    Vst::AudioBusBuffers outputBus {};
    outputBus.numChannels = channels;
    // The plug-in writes straight into the caller's buffers. The cast only fits the bus's
    // non-const pointer type.
    outputBus.channelBuffers32 = const_cast<float**> (output);

    Vst::ProcessData data {};
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    return processWithChanges (data, changes);
}

bool HostedPlugin::flushParameters (const std::vector<ParameterChange>& changes)
{
    Vst::ProcessData data {};
    // A zeroed ProcessData has no samples and no buses, so the call carries parameter changes
    // only.
    return processWithChanges (data, changes);
}

bool HostedPlugin::processWithChanges (Vst::ProcessData& data, const std::vector<ParameterChange>& changes)
{
    // Both lists are emptied per call, so earlier changes are not sent again. outputChanges keeps
    // what the plug-in reported during this call.
    inputChanges.clear();
    outputChanges.clear();

    for (const auto& change : changes)
    {
        int32 index = 0;
        // Every change lands at sample offset 0. Two changes of one id become two points in that
        // id's queue.
        inputChanges.addParameterData (change.id, index)->addPoint (0, change.value, index);
    }

    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;

    return processor->process (data) == kResultOk;
}

std::vector<uint8_t> HostedPlugin::getState()
{
    MemoryStream stream;

    // A failure gives an empty vector, just like an empty state would.
    if (component->getState (&stream) != kResultOk)
        return {};

    const auto* bytes = reinterpret_cast<const uint8_t*> (stream.getData());
    return { bytes, bytes + stream.getSize() };
}

bool HostedPlugin::setState (const std::vector<uint8_t>& state)
{
    // Each consumer gets its own stream, because reading moves the position. The component is
    // given the state first, then the controller, as the constructor does.
    MemoryStream componentStream (const_cast<uint8_t*> (state.data()), (TSize) state.size());

    if (component->setState (&componentStream) != kResultOk)
        return false;

    MemoryStream controllerStream (const_cast<uint8_t*> (state.data()), (TSize) state.size());
    return controller->setComponentState (&controllerStream) == kResultOk;
}

double HostedPlugin::getParamNormalized (ParamID id)
{
    return controller->getParamNormalized (id);
}

std::string HostedPlugin::getParamText (ParamID id, double normalized)
{
    Vst::String128 text {};

    // A failed lookup returns a fixed placeholder, not an empty string.
    if (controller->getParamStringByValue (id, normalized, text) != kResultOk)
        return "<no text>";

    return toUtf8 (text);
}

//==============================================================================
std::vector<uint8_t> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    // A missing or unreadable file yields an empty vector.
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

bool writeFile (const std::string& path, const void* data, size_t size)
{
    std::ofstream out (path, std::ios::binary);
    out.write (static_cast<const char*> (data), (std::streamsize) size);
    // Reports whether the stream was still good after the write. The file is closed when out
    // leaves scope.
    return out.good();
}

} // namespace host
