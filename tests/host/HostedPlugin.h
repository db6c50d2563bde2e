#pragma once

// The host side of the VST3 tests: loads the module through the SDK's module loader and
// drives one plug-in instance (component, audio processor and edit controller) the way a
// host does.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <public.sdk/source/vst/hosting/module.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host
{

using Steinberg::Vst::ParamID;

// The VST3 parameter IDs that JUCE derives from the parameters' ID strings, and its own
// bypass parameter.
constexpr ParamID amountID = 733630552;
constexpr ParamID centerID = 783469653;
constexpr ParamID algoID   = 2996819;
constexpr ParamID bypassID = 0x62797073;

constexpr ParamID allParameterIDs[] = { amountID, centerID, algoID, bypassID };

/** The bundle the tests load: the one named on the command line or at build time. */
const std::string& bundlePath();
void setBundlePath (std::string path);

/** The module, loaded once per process; throws std::runtime_error when it cannot be loaded. */
const VST3::Hosting::Module::Ptr& loadedModule();

/** The module's file inside the bundle, for the architecture this process runs on. */
std::string moduleBinaryPath();

/** Text of a String128 and the like. */
std::string toUtf8 (const Steinberg::Vst::TChar* text);

//==============================================================================
/** A reference count for host objects that live on the stack or inside another object: the
    plug-in may add and release references, but never deletes them.
*/
#define BRENMARK_HOST_REFCOUNT                                                                   \
    Steinberg::uint32 PLUGIN_API addRef() override   { return (Steinberg::uint32) ++refCount; } \
    Steinberg::uint32 PLUGIN_API release() override  { return (Steinberg::uint32) --refCount; } \
    std::atomic<int> refCount { 1 };

class ParamValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit ParamValueQueue (ParamID idIn) : id (idIn) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    BRENMARK_HOST_REFCOUNT

    ParamID PLUGIN_API getParameterId() override     { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

    ParamID id;
    std::vector<std::pair<Steinberg::int32, double>> points;
};

class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    BRENMARK_HOST_REFCOUNT

    Steinberg::int32 PLUGIN_API getParameterCount() override   { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const ParamID& id, Steinberg::int32& index) override;

    void clear()    { queues.clear(); }

    // Queues are kept by pointer, so that the ones handed out stay where they are.
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
};

/** The host's side of the plug-in's own edits: accepts every edit and restart request, as a
    host with nothing to update does. A host that forwards the edits overrides performEdit.
*/
class ComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    BRENMARK_HOST_REFCOUNT

    Steinberg::tresult PLUGIN_API beginEdit (ParamID) override                                { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (ParamID, Steinberg::Vst::ParamValue) override  { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API endEdit (ParamID) override                                  { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override                { return Steinberg::kResultOk; }
};

/** One parameter change, as the host sends it: at sample offset 0 of the block it belongs to. */
struct ParameterChange
{
    ParamID id;
    double value;
};

//==============================================================================
/** One plug-in instance, created from the module's factory, initialised with the SDK's host
    application and with its component and controller connected.
*/
class HostedPlugin
{
public:
    HostedPlugin();
    ~HostedPlugin();

    /** Sets the bus arrangement (1 = mono, 2 = stereo), the processing setup, activates the
        component and starts processing. Returns false when any step is refused.
    */
    bool start (double sampleRate, int maxBlockSize, int numChannels);
    void stop();

    /** One process call: the changes go in as IParameterChanges at sample offset 0. */
    bool process (const float* const* input, float* const* output, int numSamples,
                  const std::vector<ParameterChange>& changes = {});

    /** A process call without audio, which hosts use to deliver parameter changes only. */
    bool flushParameters (const std::vector<ParameterChange>& changes);

    std::vector<uint8_t> getState();

    /** The host's state restore: the component's setState, then the controller's
        setComponentState with the same bytes.
    */
    bool setState (const std::vector<uint8_t>& state);

    double getParamNormalized (ParamID id);
    std::string getParamText (ParamID id, double normalized);

    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;

private:
    /** The process call with the data's audio, if any, and the changes at sample offset 0. */
    bool processWithChanges (Steinberg::Vst::ProcessData& data, const std::vector<ParameterChange>& changes);

    int channels = 2;
    bool active = false;
    bool processing = false;
    ParameterChanges inputChanges, outputChanges;
};

/** Reads the whole content of a file; empty when it cannot be read. */
std::vector<uint8_t> readFile (const std::string& path);
bool writeFile (const std::string& path, const void* data, size_t size);

} // namespace host
