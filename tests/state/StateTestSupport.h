#pragma once

#include <gtest/gtest.h>

#include "FixedSaveFacts.h"
#include "HostView.h"
#include "ProcessorDriver.h"

#include <BrenmarkAudioProcessor.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Processors with fixed save facts, chunks and loads, shared by the state tests and the
// fuzzer's seed writer.

namespace statetest
{
using juce::MemoryBlock;
using juce::String;

//==============================================================================
// Save facts and processors

using brenmark_test::Facts;
using brenmark_test::FixedSaveFacts;
using brenmark_test::hostView;
using brenmark_test::ProcessorDriver;
using brenmark_test::save;
using brenmark_test::workedExampleFacts;
using brenmark_test::workedExampleTime;

// A different machine a day later: what a save must take afresh instead of the loaded values.
inline const Facts laterFacts { workedExampleTime + 90000, "/usr/lib/Other Host/bin/other-host", "engineer" };

// A processor with the host's rate and block size, not yet prepared to play, whose saves
// record the given facts.
inline ProcessorDriver makeProcessor (const Facts& facts = workedExampleFacts, double sampleRate = 48000.0)
{
    return ProcessorDriver (2, sampleRate, 512, ProcessorDriver::Activation::inactive,
                            std::make_unique<FixedSaveFacts> (facts));
}

using Values = std::array<float, 3>;

inline Values parameterValues (const BrenmarkAudioProcessor& p)
{
    return { hostView (*p.amountParam).getValue(), hostView (*p.centerParam).getValue(), hostView (*p.algoParam).getValue() };
}

inline void setParameterValues (BrenmarkAudioProcessor& p, Values values)
{
    hostView (*p.amountParam).setValue (values[0]);
    hostView (*p.centerParam).setValue (values[1]);
    hostView (*p.algoParam).setValue (values[2]);
}

// Values that no load in these tests produces by accident.
constexpr Values marker { 0.25f, 0.75f, 0.5f };

//==============================================================================
// Chunks

constexpr juce::uint32 magic = 0x21324356;

inline void appendLittleEndian (std::string& bytes, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes += (char) ((value >> (8 * i)) & 0xff);
}

// The raw bytes of a chunk: magic, length field, payload; nothing is added.
inline MemoryBlock rawChunk (juce::uint32 magicField, juce::uint32 lengthField, const std::string& payload)
{
    std::string bytes;
    appendLittleEndian (bytes, magicField);
    appendLittleEndian (bytes, lengthField);
    bytes += payload;
    return { bytes.data(), bytes.size() };
}

// A chunk as the plug-in writes one: the length field counts the text, a 0 byte follows it.
inline MemoryBlock chunk (const std::string& text)
{
    return rawChunk (magic, (juce::uint32) text.size(), text + '\0');
}

inline const std::string header = R"(<?xml version="1.0" encoding="UTF-8"?> )";

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The text of an element with the given attributes, values already escaped.
inline std::string xmlText (const Attributes& attributes, const std::string& tag = "settings")
{
    auto text = header + "<" + tag;

    for (const auto& [name, value] : attributes)
        text += " " + name + "=\"" + value + "\"";

    return text + "/>";
}

inline const Attributes workedExampleAttributes {
    { "amount", "0.5000" }, { "center", "0.3920" }, { "algo", "0.0000" },
    { "date_modified", "2026-03-14T09:26:53Z" }, { "daw", "Vendor/Host/host.exe" },
    { "plugin", "Quelvar Brenmark" }, { "pluginversion", "242" },
    { "samplerate", "48000" }, { "username", "musician" }
};

// Every load goes through here: whatever the data, a load must ask for new coefficients.
inline void load (BrenmarkAudioProcessor& p, const MemoryBlock& data)
{
    p.needsUpdate = false;
    p.setStateInformation (data.getData(), (int) data.getSize());
    EXPECT_TRUE (p.needsUpdate) << "a load must raise needsUpdate";
}

inline void load (BrenmarkAudioProcessor& p, const std::string& text)
{
    load (p, chunk (text));
}

// The XML text of a save, after checking the chunk's framing.
inline std::string savedText (BrenmarkAudioProcessor& p)
{
    const auto block = save (p);
    const auto* bytes = static_cast<const char*> (block.getData());

    if (block.getSize() < 9)
    {
        ADD_FAILURE() << "chunk of " << block.getSize() << " bytes";
        return {};
    }

    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), magic);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    return std::string (bytes + 8, block.getSize() - 9);
}

// The worked example's attributes with the facts of laterFacts at 44100 Hz.
inline Attributes withLaterFacts (Attributes attributes)
{
    for (auto& [name, value] : attributes)
    {
        if (name == "date_modified")  value = "2026-03-15T10:26:53Z";
        if (name == "daw")            value = "Other Host/bin/other-host";
        if (name == "samplerate")     value = "44100";
        if (name == "username")       value = "engineer";
    }

    return attributes;
}

//==============================================================================
// Loads that are accepted or rejected

// A processor that has accepted one state, so that a rejected load can be seen to
// leave both the parameters and the carried-over attributes alone.
inline ProcessorDriver makeLoadedProcessor()
{
    auto p = makeProcessor();
    load (*p, xmlText ({ { "amount", "0.25" }, { "center", "0.75" }, { "algo", "0.5" }, { "comment", "before" } }));
    return p;
}

inline const std::string textAfterFirstLoad = xmlText ({
    { "amount", "0.2500" }, { "center", "0.7500" }, { "algo", "0.5000" }, { "comment", "before" },
    { "date_modified", "2026-03-14T09:26:53Z" }, { "daw", "Vendor/Host/host.exe" },
    { "plugin", "Quelvar Brenmark" }, { "pluginversion", "242" },
    { "samplerate", "48000" }, { "username", "musician" } });

// What the second load's text leaves when it is accepted.
inline const Attributes secondState { { "amount", "0.125" }, { "comment", "after" } };

inline const std::string textAfterSecondLoad = xmlText ({
    { "amount", "0.1250" }, { "center", "0.7500" }, { "algo", "0.5000" }, { "comment", "after" },
    { "date_modified", "2026-03-14T09:26:53Z" }, { "daw", "Vendor/Host/host.exe" },
    { "plugin", "Quelvar Brenmark" }, { "pluginversion", "242" },
    { "samplerate", "48000" }, { "username", "musician" } });

inline void expectAccepted (BrenmarkAudioProcessor& p)
{
    EXPECT_EQ (parameterValues (p), (Values { 0.125f, 0.75f, 0.5f }));
    EXPECT_EQ (savedText (p), textAfterSecondLoad);
}

inline void expectRejected (BrenmarkAudioProcessor& p)
{
    EXPECT_EQ (parameterValues (p), marker);
    EXPECT_EQ (savedText (p), textAfterFirstLoad);
}

} // namespace statetest
