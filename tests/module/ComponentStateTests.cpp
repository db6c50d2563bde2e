/*
 * Checks the chunk that getState returns and setState accepts, using a small parser. The parser
 * splits the chunk into a four-byte magic, a four-byte length, the XML text with its zero
 * terminator and, at the end, JUCE's private data read as a ValueTree. The tests cover the layout
 * of the default chunk, save and reload of each parameter and the bypass (checked in the audio
 * too), malformed data that must leave the parameters alone, and a hand-written XML state.
 */
#include "ModuleReport.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstring>

// The state as the host stores it: IComponent::getState and setState, with JUCE's private
// trailer (the bypass state) behind the plug-in's own chunk.

using namespace host;

namespace
{
    // Whatever parse cannot read keeps its default (magic 0, empty XML, not terminated, invalid
    // tree), so tests check these fields instead of an error flag.
    struct ParsedState
    {
        uint32_t magic = 0;
        std::string xml;
        bool terminated = false;
        juce::ValueTree privateData;
    };

    ParsedState parse (const std::vector<uint8_t>& state)
    {
        ParsedState parsed;

        // Nine bytes is the smallest usable chunk: the magic, the length and at least the
        // terminator byte.
        if (state.size() < 9)
            return parsed;

        uint32_t length = 0;
        std::memcpy (&parsed.magic, state.data(), 4);
        // The length is copied in the machine's own byte order, with no conversion.
        std::memcpy (&length, state.data() + 4, 4);

        // The length plus nine must fit: for a length of 5 the terminator sits at byte 13, so the
        // chunk needs at least 14 bytes.
        if ((size_t) length + 9 > state.size())
            return parsed;

        parsed.xml.assign (reinterpret_cast<const char*> (state.data()) + 8, length);
        // terminated is true only when the byte right after the XML is zero.
        parsed.terminated = state[8 + length] == 0;

        // JUCE's trailer: 8 zero bytes, the private data, its size as 8 bytes, the identifier.
        const std::string identifier = "JUCEPrivateData";
        const auto end = state.size();

        // The trailer is read backwards from the end: the last bytes must spell the identifier,
        // the 8 bytes before them hold the data size, and the data ends where the size begins. A
        // chunk without the identifier leaves privateData invalid.
        if (end >= identifier.size() + 8
            && std::memcmp (state.data() + end - identifier.size(), identifier.data(), identifier.size()) == 0)
        {
            uint64_t privateSize = 0;
            std::memcpy (&privateSize, state.data() + end - identifier.size() - 8, 8);
            const auto privateStart = end - identifier.size() - 8 - (size_t) privateSize;
            parsed.privateData = juce::ValueTree::readFromData (state.data() + privateStart, (size_t) privateSize);
        }

        return parsed;
    }
}

TEST (HostState, ChunkHoldsTheSettingsElementFollowedByJucesBypassTrailer)
{
    HostedPlugin plugin;
    // The instance is started at 48 kHz, and the XML's samplerate attribute is expected to read
    // 48000.
    ASSERT_TRUE (plugin.start (48000.0, 512, 2));
    const auto state = plugin.getState();

    ASSERT_GE (state.size(), 9u);
    EXPECT_EQ (state[0], 0x56);
    EXPECT_EQ (state[1], 0x43);
    EXPECT_EQ (state[2], 0x32);
    EXPECT_EQ (state[3], 0x21);

    const auto parsed = parse (state);
    EXPECT_TRUE (parsed.terminated);

    const std::string prefix = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings amount=\"0.5000\" center=\"0.3920\" algo=\"0.0000\" date_modified=\"";
    // The prefix stops at the opening quote of date_modified, and the find skips the username
    // value, so facts recorded at save time do not affect the checks. amount, center and algo
    // appear with four decimals.
    EXPECT_EQ (parsed.xml.compare (0, prefix.size(), prefix), 0) << parsed.xml;
    EXPECT_NE (parsed.xml.find ("plugin=\"Quelvar Brenmark\" pluginversion=\"242\" samplerate=\"48000\" username=\""), std::string::npos) << parsed.xml;
    EXPECT_EQ (parsed.xml.substr (parsed.xml.size() - 2), "/>");

    ASSERT_TRUE (parsed.privateData.isValid());
    // The fallback of true makes a missing Bypass property fail the check.
    EXPECT_FALSE ((bool) parsed.privateData.getProperty ("Bypass", true));
}

TEST (HostState, RoundTripRestoresEveryParameterAndBypass)
{
    struct Row
    {
        std::vector<ParameterChange> values;
        std::vector<double> restored;   // amount, center, algo, bypass
    };

    // Saved values have four decimals and come back as single precision.
    const Row rows[] =
    {
        { fixedStateValues(), { (double) 0.8f, 0.25, 0.25, 1.0 } },
        { { { amountID, 0.123456 }, { centerID, 0.99996 }, { algoID, 0.0 }, { bypassID, 0.0 } },
          { (double) 0.1235f, 1.0, 0.0, 0.0 } },
    };

    // In the second row 0.123456 is saved as 0.1235 and read back as the float 0.1235f. 0.99996
    // rounds to 1.0000, so center comes back as exactly 1.0.
    for (const auto& row : rows)
    {
        HostedPlugin saving;
        ASSERT_TRUE (saving.start (48000.0, 512, 2));
        ASSERT_TRUE (saving.flushParameters (row.values));
        const auto state = saving.getState();

        const auto parsed = parse (state);
        ASSERT_TRUE (parsed.privateData.isValid());
        // Here the fallback is false, so a missing property counts as not bypassed.
        EXPECT_EQ ((bool) parsed.privateData.getProperty ("Bypass", false), row.restored[3] == 1.0);

        HostedPlugin loading;
        // A fresh, unstarted instance loads the chunk, so the restored values come from setState
        // alone.
        ASSERT_TRUE (loading.setState (state));

        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (loading.getParamNormalized (allParameterIDs[i]), row.restored[i]) << "parameter " << allParameterIDs[i];

        // Saving again gives the same chunk, save facts aside.
        ASSERT_TRUE (loading.start (48000.0, 512, 2));
        // The instance is started at the saving instance's rate because the chunk carries a
        // samplerate attribute.
        EXPECT_EQ (normaliseState (loading.getState()), normaliseState (state));

        // The restored bypass acts on the audio.
        std::vector<float> left (256), right (256), outLeft (256), outRight (256);

        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.5f * (float) std::sin (0.05 * (double) i);
            right[i] = 0.25f * (float) std::cos (0.3 * (double) i);
        }

        const float* in[] = { left.data(), right.data() };
        float* out[] = { outLeft.data(), outRight.data() };
        ASSERT_TRUE (loading.process (in, out, 256));
        // When bypassed, both output channels must equal the input exactly; otherwise at least one
        // must differ.
        EXPECT_EQ (outLeft == left && outRight == right, row.restored[3] == 1.0);
    }
}

TEST (HostState, ForeignDataChangesNoParameter)
{
    HostedPlugin plugin;
    // amount is set first so that any state that changed it would show up. center is never set and
    // must stay at its default of 0.392f.
    ASSERT_TRUE (plugin.flushParameters ({ { amountID, 0.7 } }));

    // Three chunks that parse cannot use: one too short, one with the right magic but a length far
    // beyond its nine bytes, and one of 100 zero bytes.
    const std::vector<std::vector<uint8_t>> foreign =
    {
        { 1, 2, 3 },
        { 0x56, 0x43, 0x32, 0x21, 0xff, 0xff, 0xff, 0x7f, '<' },
        std::vector<uint8_t> (100, 0),
    };

    for (const auto& data : foreign)
    {
        // The return value is ignored because only the parameters are checked.
        plugin.setState (data);
        EXPECT_EQ (plugin.getParamNormalized (amountID), (double) 0.7f);
        EXPECT_EQ (plugin.getParamNormalized (centerID), (double) 0.392f);
    }
}

TEST (HostState, HandEditedStatesRestoreTheirParameters)
{
    // As a hand edit may leave a state: a comment holding "&", and a Latin-1 "é" (byte E9)
    // in a carried-over value, which comes back as U+FFFD.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <!-- Tom & Jerry --> "
                             "<settings amount=\"0.3000\" center=\"0.6000\" comment=\"Jos\xE9\"/>";

    std::vector<uint8_t> state { 0x56, 0x43, 0x32, 0x21 };

    // The length is written least significant byte first, followed by the text and a zero
    // terminator: the layout parse reads.
    for (int i = 0; i < 4; ++i)
        state.push_back ((uint8_t) (text.size() >> (8 * i)));

    state.insert (state.end(), text.begin(), text.end());
    state.push_back (0);

    HostedPlugin plugin;
    // Setting amount to 0.7 first shows that the restored 0.3 overwrites it.
    ASSERT_TRUE (plugin.flushParameters ({ { amountID, 0.7 } }));
    ASSERT_TRUE (plugin.setState (state));

    EXPECT_EQ (plugin.getParamNormalized (amountID), (double) 0.3f);
    EXPECT_EQ (plugin.getParamNormalized (centerID), (double) 0.6f);

    const auto parsed = parse (plugin.getState());
    // Saving again keeps the extra comment attribute, with the replacement character written as a
    // numeric character reference.
    EXPECT_NE (parsed.xml.find (" comment=\"Jos&#65533;\" "), std::string::npos) << parsed.xml;
}
