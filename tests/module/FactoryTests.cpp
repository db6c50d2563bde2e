/*
 * Checks what a VST3 host sees before any processing: the entry points exported by the bundle's
 * binary for the running architecture, and the factory's vendor record and its three classes in a
 * fixed order. It also checks the component's controller ID, the four parameters and their texts,
 * the bus layout and which arrangements are accepted, and the latency, tail and sample-size
 * answers. Most tests create their own HostedPlugin, while the factory tests go through
 * loadedModule().
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/funknownimpl.h>

#include <dlfcn.h>
#include <cstring>

// What a VST3 host sees of the module before any audio: its exports, its factory and
// classes, the parameters, buses and processing properties of an instance.

using namespace Steinberg;
using namespace host;

TEST (ModuleExports, ExportTheEntryPointsThatLinuxHostsCall)
{
    // 32-bit processes (natively or under qemu-i386) report the machine as i686, and the
    // bundle leads that name to its i386 module.
    const auto path = moduleBinaryPath();
    // The pointer size picks the directory: 8 bytes means the x86_64 module, anything else the
    // i686 one.
    EXPECT_NE (path.find (sizeof (void*) == 8 ? "/Contents/x86_64-linux/" : "/Contents/i686-linux/"), std::string::npos) << path;

    // The binary is opened again on its own handle, and RTLD_LOCAL keeps its symbols out of the
    // global namespace, so dlsym searches only this module.
    auto* handle = dlopen (path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << path << ": " << dlerror();

    for (const char* symbol : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (dlsym (handle, symbol), nullptr) << symbol;

    // dlclose releases only the reference taken by this test's dlopen.
    dlclose (handle);
}

TEST (PluginFactory, DescribesTheVendor)
{
    auto factory = loadedModule()->getFactory().get();
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Quelvar");
    EXPECT_STREQ (info.url, BRENMARK_VENDOR_WEBSITE);
    EXPECT_STREQ (info.email, "");
    // flags must be exactly kUnicode with no other bit set, and kUnicode itself is pinned to 16.
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ (info.flags, 16);
}

TEST (PluginFactory, OffersTheComponentControllerAndCompatibilityClassesInOrder)
{
    struct Expected
    {
        const char* category;
        const char* subCategories;
        FUID classID;
    };

    // The order matters: the factory must list the audio module, the controller and the
    // compatibility class at indices 0, 1 and 2, each with its own class ID.
    const Expected expected[] =
    {
        { "Audio Module Class",         "Fx|EQ|Filter", FUID (0xABCDEF01, 0x9182FAEB, 'Qvlr', 'Bnrk') },
        { "Component Controller Class", "Fx|EQ|Filter", FUID (0xABCDEF01, 0x1234ABCD, 'Qvlr', 'Bnrk') },
        { "Plugin Compatibility Class", "",             FUID (0xABCDEF01, 0xC0DEF00D, 'Qvlr', 'Bnrk') },
    };

    auto factory = loadedModule()->getFactory().get();
    auto factory2 = U::cast<IPluginFactory2> (factory);
    ASSERT_NE (factory2, nullptr);
    // There are exactly three classes, so the loop over indices 0 to 2 covers all of them.
    ASSERT_EQ (factory->countClasses(), 3);

    for (int32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].category);
        PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), kResultOk);

        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_STREQ (info.subCategories, expected[i].subCategories);
        EXPECT_STREQ (info.name, "Quelvar Brenmark");
        EXPECT_STREQ (info.vendor, "Quelvar");
        EXPECT_STREQ (info.version, "1.0.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.12");
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
        // The many-instances cardinality is checked both by name and as the number 0x7FFFFFFF.
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (info.classFlags, 0u);
        // The ID read back from the TUID must match the expected FUID for that index.
        EXPECT_TRUE (expected[i].classID == FUID::fromTUID (info.cid));

        // The plain class information agrees with the extended one.
        PClassInfo plain {};
        ASSERT_EQ (factory->getClassInfo (i, &plain), kResultOk);
        // getClassInfo and getClassInfo2 must describe the same class at each index.
        EXPECT_EQ (std::memcmp (plain.cid, info.cid, sizeof (TUID)), 0);
        EXPECT_STREQ (plain.category, info.category);
        EXPECT_STREQ (plain.name, info.name);
    }
}

TEST (PluginFactory, ComponentNamesItsEditController)
{
    HostedPlugin plugin;
    TUID controllerID {};
    ASSERT_EQ (plugin.component->getControllerClassId (controllerID), kResultOk);
    // The component must name the controller class that the factory lists second.
    EXPECT_TRUE (FUID::fromTUID (controllerID) == FUID (0xABCDEF01, 0x1234ABCD, 'Qvlr', 'Bnrk'));
}

TEST (HostParameters, ExposeTheThreeParametersAndJucesBypass)
{
    struct Expected
    {
        Vst::ParamID id;
        const char* title;
        double defaultValue;
        const char* defaultText;
        bool isBypass;
    };

    // The entries are expected at indices 0 to 3 in this order. The bypass is the only one flagged
    // kIsBypass and has no default text to check.
    const Expected expected[] =
    {
        { 733630552,  "Tilt Amount",      0.5,                "  0 %",   false },
        { 783469653,  "Center Frequency", (double) 0.392f,    "300 Hz",  false },
        { 2996819,    "Algorithm",        0.0,                "Classic", false },
        { 0x62797073, "Bypass",           0.0,                nullptr,   true },
    };

    HostedPlugin plugin;
    ASSERT_EQ (plugin.controller->getParameterCount(), 4);

    for (int32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (expected[i].title);
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller->getParameterInfo (i, info), kResultOk);

        EXPECT_EQ (info.id, expected[i].id);
        EXPECT_EQ (toUtf8 (info.title), expected[i].title);
        // Defaults are compared exactly, so center's default must be the float 0.392f widened to
        // double, not the double 0.392.
        EXPECT_EQ (info.defaultNormalizedValue, expected[i].defaultValue);
        EXPECT_EQ (plugin.getParamNormalized (info.id), expected[i].defaultValue);
        EXPECT_NE (info.flags & Vst::ParameterInfo::kCanAutomate, 0);
        EXPECT_EQ ((info.flags & Vst::ParameterInfo::kIsBypass) != 0, expected[i].isBypass);

        // The default text is compared as a whole string, including the leading spaces in "  0 %".
        if (expected[i].defaultText != nullptr)
            EXPECT_EQ (plugin.getParamText (info.id, info.defaultNormalizedValue), expected[i].defaultText);
    }
}

TEST (HostParameters, TextsFollowTheDisplayTranslation)
{
    struct Row { Vst::ParamID id; double value; const char* text; };

    // Algorithm: five slots of which only the first two have names.
    const Row rows[] =
    {
        { algoID, 0.0,   "Classic" },
        { algoID, 0.124, "Classic" },
        { algoID, 0.125, "Shelving" },
        { algoID, 0.25,  "Shelving" },
        { algoID, 0.374, "Shelving" },
        { algoID, 0.375, "" },
        { algoID, 1.0,   "" },
    };

    HostedPlugin plugin;

    // With five slots, the value times 4 reaches 0.5 at 0.125 and 1.5 at 0.375, each halfway
    // between two slots. The rows sit on both sides of each of these points, and from the third
    // slot on the name is empty.
    for (const auto& row : rows)
        EXPECT_EQ (plugin.getParamText (row.id, row.value), row.text) << row.value;

    // The amount's and the centre's texts move with the value and carry their units.
    EXPECT_NE (plugin.getParamText (amountID, 0.0), plugin.getParamText (amountID, 1.0));
    // Only the presence of the unit is checked, not the number shown.
    EXPECT_NE (plugin.getParamText (amountID, 0.0).find ('%'), std::string::npos);
    EXPECT_NE (plugin.getParamText (centerID, 1.0).find ("Hz"), std::string::npos);
}

TEST (AudioBuses, OneMainStereoInputAndOutputAndNoEventBuses)
{
    HostedPlugin plugin;

    struct Row { Vst::BusDirection direction; const char* name; };

    // Both directions get the same checks: one main audio bus of two channels, active by default,
    // and no event bus.
    for (const auto& row : { Row { Vst::kInput, "Input" }, Row { Vst::kOutput, "Output" } })
    {
        SCOPED_TRACE (row.name);
        ASSERT_EQ (plugin.component->getBusCount (Vst::kAudio, row.direction), 1);
        EXPECT_EQ (plugin.component->getBusCount (Vst::kEvent, row.direction), 0);

        Vst::BusInfo info {};
        ASSERT_EQ (plugin.component->getBusInfo (Vst::kAudio, row.direction, 0, info), kResultOk);
        EXPECT_EQ (toUtf8 (info.name), row.name);
        EXPECT_EQ (info.channelCount, 2);
        EXPECT_EQ (info.busType, Vst::kMain);
        EXPECT_NE (info.flags & Vst::BusInfo::kDefaultActive, 0u);

        Vst::SpeakerArrangement arrangement = 0;
        ASSERT_EQ (plugin.processor->getBusArrangement (row.direction, 0, arrangement), kResultTrue);
        EXPECT_EQ (arrangement, Vst::SpeakerArr::kStereo);
    }
}

TEST (AudioBuses, AcceptOnlyMonoToMonoAndStereoToStereo)
{
    struct Row
    {
        const char* name;
        Vst::SpeakerArrangement input, output;
        bool accepted;
    };

    const Row rows[] =
    {
        { "mono to mono",     Vst::SpeakerArr::kMono,   Vst::SpeakerArr::kMono,   true },
        { "stereo to stereo", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo, true },
        { "mono to stereo",   Vst::SpeakerArr::kMono,   Vst::SpeakerArr::kStereo, false },
        { "stereo to mono",   Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kMono,   false },
        { "5.1 to 5.1",       Vst::SpeakerArr::k51,     Vst::SpeakerArr::k51,     false },
        { "empty to empty",   Vst::SpeakerArr::kEmpty,  Vst::SpeakerArr::kEmpty,  false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row uses a fresh instance, so an arrangement accepted in one row cannot carry over
        // into the next.
        HostedPlugin plugin;
        auto input = row.input;
        auto output = row.output;
        EXPECT_EQ (plugin.processor->setBusArrangements (&input, 1, &output, 1), row.accepted ? kResultTrue : kResultFalse);

        if (row.accepted)
        {
            Vst::SpeakerArrangement current = 0;
            // After acceptance, the output bus must report the new arrangement; the call's own
            // result is not checked.
            plugin.processor->getBusArrangement (Vst::kOutput, 0, current);
            EXPECT_EQ (current, row.output);
        }
    }
}

TEST (AudioProcessor, ReportsNoLatencyNoTailAndSinglePrecisionOnly)
{
    HostedPlugin plugin;
    // The instance is started at 44.1 kHz with 512-sample blocks and 2 channels before the
    // queries.
    ASSERT_TRUE (plugin.start (44100.0, 512, 2));

    EXPECT_EQ (plugin.processor->getLatencySamples(), 0u);
    EXPECT_EQ (plugin.processor->getTailSamples(), Vst::kNoTail);
    // kNoTail is also pinned to the value 0.
    EXPECT_EQ (plugin.processor->getTailSamples(), 0u);
    // Only 32-bit samples are accepted; 64-bit processing must be refused.
    EXPECT_EQ (plugin.processor->canProcessSampleSize (Vst::kSample32), kResultTrue);
    EXPECT_EQ (plugin.processor->canProcessSampleSize (Vst::kSample64), kResultFalse);
}
