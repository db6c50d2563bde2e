/*
 * Tests how the processor saves and loads its state. A save writes one settings element as XML
 * text behind an 8-byte header, followed by a terminating zero. The three parameters come first at
 * four decimals, then every other attribute in byte-wise name order. A load reads the element's
 * attributes, limits parameter values to 0..1 and keeps non-empty unknown attributes for the next
 * save, while the date, host path, user and sample rate always come from the processor's current
 * facts. Most tests build a processor with the worked example's fixed facts through the support
 * helpers, load a text or chunk, then compare parameter values or the saved text. Malformed input
 * must leave the processor unchanged.
 */
#include <gtest/gtest.h>

#include "ScopedDecimalCommaLocale.h"
#include "StateTestSupport.h"

#include <clocale>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

using namespace statetest;

//==============================================================================
TEST (StateSave, WorkedExampleIsByteExact)
{
    // With no arguments makeProcessor gives the facts and sample rate of workedExampleAttributes,
    // which the last check of this test confirms.
    auto p = makeProcessor();
    const auto block = save (*p);

    // The three parameters come first in fixed order. The rest follow in name order:
    // date_modified, daw, plugin, pluginversion, samplerate, username.
    const std::string expectedText =
        R"(<?xml version="1.0" encoding="UTF-8"?> <settings amount="0.5000" center="0.3920" algo="0.0000" )"
        R"(date_modified="2026-03-14T09:26:53Z" daw="Vendor/Host/host.exe" plugin="Quelvar Brenmark" )"
        R"(pluginversion="242" samplerate="48000" username="musician"/>)";
    ASSERT_EQ (expectedText.size(), 245u);

    // The 8-byte header that precedes the text, given as raw bytes so that the whole chunk is
    // compared byte for byte.
    std::string expectedChunk ("\x56\x43\x32\x21\xF5\x00\x00\x00", 8);
    expectedChunk += expectedText;
    expectedChunk += '\0';
    // 8 header bytes plus 245 bytes of text plus the terminating zero make 254.
    ASSERT_EQ (expectedChunk.size(), 254u);

    EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()), expectedChunk);
    // xmlText rebuilds exactly the saved text from an attribute list, so the later tests can state
    // their expectations as attribute lists.
    EXPECT_EQ (expectedText, xmlText (workedExampleAttributes));
}

TEST (StateSave, SavesWithinOneSecondAreIdentical)
{
    auto p = makeProcessor();
    // A carried-over attribute is loaded first, so both saves also have to write it in the same
    // way.
    load (*p, xmlText ({ { "amount", "0.1234" }, { "comment", "kept" } }));

    EXPECT_EQ (save (*p), save (*p));
}

TEST (StateSave, SampleRateIsTruncatedTowardZero)
{
    // The rate is cut, not rounded: 44100.9 gives "44100" and 0.5 gives "0".
    const std::pair<double, std::string> cases[] = {
        { 44100.9, "44100" }, { 48000.0, "48000" }, { 88199.999, "88199" }, { 192000.0, "192000" }, { 0.5, "0" }
    };

    for (const auto& [rate, expected] : cases)
    {
        SCOPED_TRACE (rate);
        auto p = makeProcessor (workedExampleFacts, rate);
        // The space before and the space and quote after make only the whole value match, so
        // "4410" would not pass for "44100".
        EXPECT_NE (savedText (*p).find (" samplerate=\"" + expected + "\" "), std::string::npos);
    }
}

TEST (StateSave, ParameterValuesHaveFourDecimals)
{
    // Values are rounded to four decimals. The float nearest 0.12345 lies just above it and gives
    // "0.1235". 0.99996 rounds up to "1.0000".
    const std::pair<float, std::string> cases[] = {
        { 0.0f, "0.0000" }, { 1.0f, "1.0000" }, { 0.12345f, "0.1235" }, { 0.99996f, "1.0000" }, { 0.00004f, "0.0000" }
    };

    for (const auto& [value, expected] : cases)
    {
        SCOPED_TRACE (value);
        auto p = makeProcessor();
        hostView (*p->amountParam).setValue (value);

        auto attributes = workedExampleAttributes;
        // Entry 0 is amount, so only that value differs from the worked example.
        attributes[0].second = expected;
        EXPECT_EQ (savedText (*p), xmlText (attributes));
    }
}

//==============================================================================
TEST (StateRoundTrip, LoadThenSaveKeepsTheNineAttributesWithFreshFacts)
{
    // Facts and sample rate differ from those in the loaded text, so the save must show the new
    // ones instead of the loaded ones.
    auto p = makeProcessor (laterFacts, 44100.0);
    // The marker values (saved as 0.2500, 0.7500 and 0.5000) show any parameter that a load leaves
    // alone.
    setParameterValues (*p, marker);

    // chunk puts the header in front of the text. load also accepts a bare text, as elsewhere in
    // this file.
    load (*p, chunk (xmlText (workedExampleAttributes)));
    EXPECT_EQ (parameterValues (*p), (Values { 0.5f, 0.392f, 0.0f }));

    // withLaterFacts swaps the fact attributes for those of laterFacts, while the parameters keep
    // the loaded values.
    EXPECT_EQ (savedText (*p), xmlText (withLaterFacts (workedExampleAttributes)));
}

TEST (StateRoundTrip, CarriedOverAttributesAreWrittenInNameOrderAtEverySave)
{
    auto p = makeProcessor (laterFacts, 44100.0);
    setParameterValues (*p, marker);

    load (*p, xmlText ({ { "zeta", "4" }, { "comment", "hello" }, { "plugins", "3" }, { "_x", "2" },
                         { "Amount", "0.1" }, { "Zed", "1" } }));

    // "Amount" is not "amount": the parameter keeps its value.
    EXPECT_EQ (parameterValues (*p), marker);

    // Names are compared byte by byte: "Amount" < "Zed" < "_x" < "comment" because 'A' (65) < 'Z'
    // (90) < '_' (95) < 'c' (99). A prefix sorts first, giving "plugin" < "plugins" <
    // "pluginversion".
    const auto expected = xmlText ({
        { "amount", "0.2500" }, { "center", "0.7500" }, { "algo", "0.5000" },
        { "Amount", "0.1" }, { "Zed", "1" }, { "_x", "2" }, { "comment", "hello" },
        { "date_modified", "2026-03-15T10:26:53Z" }, { "daw", "Other Host/bin/other-host" },
        { "plugin", "Quelvar Brenmark" }, { "plugins", "3" }, { "pluginversion", "242" },
        { "samplerate", "44100" }, { "username", "engineer" }, { "zeta", "4" }
    });

    EXPECT_EQ (savedText (*p), expected);
    // The second save matches the first, so a save does not use up the carried-over attributes.
    EXPECT_EQ (savedText (*p), expected);

    // And once more through a load of the saved state into another instance.
    auto other = makeProcessor (laterFacts, 44100.0);
    load (*other, save (*p));
    // The saved chunk goes through a second load and save unchanged.
    EXPECT_EQ (savedText (*other), expected);
}

TEST (StateRoundTrip, ParameterIdsAreNeverWrittenTwice)
{
    auto p = makeProcessor();
    load (*p, xmlText ({ { "amount", "0.7" }, { "center", "0.1" }, { "comment", "x" } }));
    // algo is absent from the text and keeps the default 0 of a new processor.
    EXPECT_EQ (parameterValues (*p), (Values { 0.7f, 0.1f, 0.0f }));

    // The loaded entries under the parameters' IDs must give way to the current values.
    setParameterValues (*p, marker);
    const auto text = savedText (*p);

    for (const std::string name : { "amount", "center", "algo" })
    {
        SCOPED_TRACE (name);
        // The leading space keeps "amount=" from matching inside a longer name.
        const auto first = text.find (" " + name + "=");
        ASSERT_NE (first, std::string::npos);
        EXPECT_EQ (text.find (" " + name + "=", first + 1), std::string::npos);
    }

    auto expected = workedExampleAttributes;
    expected[0].second = "0.2500";
    expected[1].second = "0.7500";
    expected[2].second = "0.5000";
    // "comment" goes right after the parameters because it sorts before "date_modified".
    expected.insert (expected.begin() + 3, { "comment", "x" });
    EXPECT_EQ (text, xmlText (expected));
}

//==============================================================================
TEST (StateLoad, ParameterValuesAreParsedAndLimited)
{
    struct Case { const char* text; float expected; };

    // A present attribute is always parsed. Text without a number, an empty text or NaN gives 0.
    // Infinities and overflow end at the limits. "0.3x" reads the leading number and stops.
    const Case cases[] = {
        { "1.5", 1.0f }, { "-3", 0.0f }, { "abc", 0.0f }, { "", 0.0f }, { "nan", 0.0f }, { "NaN", 0.0f },
        { "inf", 1.0f }, { "INF", 1.0f }, { "-inf", 0.0f }, { "1e300", 1.0f }, { "  0.375", 0.375f },
        { "0.12345", (float) 0.12345 }, { "0.3x", 0.3f }, { "1", 1.0f }, { "0", 0.0f },
        { "1e400", 1.0f }, { "1e-400", 0.0f }, { "5e-0000000000001", 0.5f },
        // Exponents too long for an int
        { "1e12345678901", 1.0f }, { "1e-12345678901", 0.0f }, { "-2e99999999999999999999", 0.0f },
        { "0.000e+77777777777777e", 1.0f }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("value \"") + c.text + "\"");
        auto p = makeProcessor();
        setParameterValues (*p, marker);

        // The same text goes into all three attributes, so each parameter's reading is checked
        // against the one expected value.
        load (*p, xmlText ({ { "amount", c.text }, { "center", c.text }, { "algo", c.text } }));
        EXPECT_EQ (parameterValues (*p), (Values { c.expected, c.expected, c.expected }));
    }
}

TEST (StateLoad, EachParameterReadsItsOwnAttributeAndMissingOnesStay)
{
    struct Case { Attributes attributes; Values expected; };

    // Attribute order in the text does not matter. Names must match exactly and with case, so
    // "CENTER", "Amount" and "amounts" are ignored and the marker values stay.
    const Case cases[] = {
        { { { "algo", "0.1" }, { "center", "0.2" }, { "amount", "0.3" } }, { 0.3f, 0.2f, 0.1f } },
        { { { "center", "0.2" } },                                          { marker[0], 0.2f, marker[2] } },
        { { { "CENTER", "0.2" }, { "Amount", "0.3" }, { "amounts", "0.3" } }, marker },
        { {},                                                               marker }
    };

    for (const auto& c : cases)
    {
        const auto text = xmlText (c.attributes);
        SCOPED_TRACE (text);
        auto p = makeProcessor();
        setParameterValues (*p, marker);

        load (*p, text);
        EXPECT_EQ (parameterValues (*p), c.expected);
    }
}

TEST (StateLoad, EmptyValuesAreNotCarriedOver)
{
    auto p = makeProcessor();
    load (*p, xmlText ({ { "comment", "" }, { "note", "kept" }, { "amount", "" } }));

    // An empty carried-over value is dropped, but an empty "amount" still sets the parameter, to
    // 0. "note" is kept, and by name order it sits between daw and plugin.
    EXPECT_EQ (savedText (*p), xmlText ({
        { "amount", "0.0000" }, { "center", "0.3920" }, { "algo", "0.0000" },
        { "date_modified", "2026-03-14T09:26:53Z" }, { "daw", "Vendor/Host/host.exe" }, { "note", "kept" },
        { "plugin", "Quelvar Brenmark" }, { "pluginversion", "242" },
        { "samplerate", "48000" }, { "username", "musician" } }));
}

TEST (StateLoad, TagIsComparedIgnoringCase)
{
    // Case does not matter, but the name must be exactly "settings": a longer name, a shorter one
    // or a prefixed one is refused.
    const std::pair<std::string, bool> cases[] = {
        { "settings", true }, { "Settings", true }, { "SETTINGS", true }, { "sEtTiNgS", true },
        { "state", false }, { "setting", false }, { "settings2", false }, { "my:settings", false }
    };

    for (const auto& [tag, accepted] : cases)
    {
        SCOPED_TRACE (tag);
        // The processor already holds a loaded state, so a refused load, which changes nothing,
        // can be told apart from one that takes secondState.
        auto p = makeLoadedProcessor();
        load (*p, xmlText (secondState, tag));

        if (accepted)
            expectAccepted (*p);
        else
            expectRejected (*p);
    }
}

TEST (StateLoad, MalformedChunksChangeNothing)
{
    const auto good = xmlText (secondState);
    const auto goodChunk = chunk (good);

    // Builds a chunk from the good text and its zero behind a header with the magic and length
    // fields given here, so each case can spoil just one field.
    auto goodWithHeader = [&] (juce::uint32 magicField, juce::uint32 lengthField)
    {
        return rawChunk (magicField, lengthField, good + '\0');
    };

    // Lengths of 0, 0xffffffff and 0x80000000 are refused. So are texts that hold no complete
    // settings element, whether from bad markup or from a length that ends before the tag name.
    const std::pair<const char*, MemoryBlock> cases[] = {
        { "no bytes",                  MemoryBlock() },
        { "one byte",                  MemoryBlock (goodChunk.getData(), 1) },
        { "header only",               MemoryBlock (goodChunk.getData(), 8) },
        { "other magic",               goodWithHeader (magic + 1, (juce::uint32) good.size()) },
        { "big-endian magic",          goodWithHeader (0x56433221, (juce::uint32) good.size()) },
        { "length 0",                  goodWithHeader (magic, 0) },
        { "length -1",                 goodWithHeader (magic, 0xffffffff) },
        { "length -2^31",              goodWithHeader (magic, 0x80000000) },
        { "empty text",                rawChunk (magic, 1, std::string (1, '\0')) },
        { "no XML",                    chunk ("amount=0.125 comment=after") },
        { "white space only",          chunk ("  \n ") },
        { "header without element",    chunk (header) },
        { "unclosed value",            chunk (header + "<settings amount=\"0.125\" comment=\"after") },
        { "missing equals sign",       chunk (header + "<settings amount=\"0.125\" comment/>") },
        { "illegal character",         chunk (header + "<settings amount=\"0.125\" ?/>") },
        { "unmatched tags",            chunk (header + "<settings amount=\"0.125\"><a></settings>") },
        { "cut before the tag name",   rawChunk (magic, (juce::uint32) header.size() + 1, good + '\0') },
        { "text cut to the header",    rawChunk (magic, 5, good + '\0') },
    };

    for (const auto& [name, data] : cases)
    {
        SCOPED_TRACE (name);
        auto p = makeLoadedProcessor();
        load (*p, data);
        expectRejected (*p);
    }

    // No data at all, as a host might pass for an empty state.
    auto p = makeLoadedProcessor();
    // needsUpdate is cleared first, so the check proves that even a call with no data sets it.
    p->needsUpdate = false;
    p->setStateInformation (nullptr, 0);
    EXPECT_TRUE (p->needsUpdate);
    expectRejected (*p);
}

TEST (StateLoad, LengthFieldDecidesHowMuchTextIsRead)
{
    const auto good = xmlText (secondState);
    // The text up to just before " comment", so its length ends inside the element after the
    // complete amount attribute.
    const auto cutAfterAmount = good.substr (0, good.find (" comment"));

    // A length past the end of the data is accepted, as is the largest positive length. Bytes
    // beyond the length are never read, so garbage there does no harm.
    const std::pair<const char*, MemoryBlock> accepted[] = {
        { "length larger than the data",       rawChunk (magic, (juce::uint32) good.size() + 1000, good) },
        { "length of the text plus its zero",  rawChunk (magic, (juce::uint32) good.size() + 1, good + '\0') },
        { "largest length",                    rawChunk (magic, 0x7fffffff, good + '\0') },
        { "garbage behind the length",         rawChunk (magic, (juce::uint32) good.size(), good + "\xff\xfe<x") },
    };

    for (const auto& [name, data] : accepted)
    {
        SCOPED_TRACE (name);
        auto p = makeLoadedProcessor();
        load (*p, data);
        expectAccepted (*p);
    }

    // A length that ends inside the element: the attributes before the cut are read, the
    // rest of the text is not.
    auto p = makeLoadedProcessor();
    // The cut element is still read: amount becomes 0.125, center and algo keep their markers, and
    // comment is lost. Unlike the "unclosed value" case, the cut falls between attributes.
    load (*p, rawChunk (magic, (juce::uint32) cutAfterAmount.size(), good + '\0'));
    EXPECT_EQ (parameterValues (*p), (Values { 0.125f, 0.75f, 0.5f }));
    EXPECT_EQ (savedText (*p), xmlText ({
        { "amount", "0.1250" }, { "center", "0.7500" }, { "algo", "0.5000" },
        { "date_modified", "2026-03-14T09:26:53Z" }, { "daw", "Vendor/Host/host.exe" },
        { "plugin", "Quelvar Brenmark" }, { "pluginversion", "242" },
        { "samplerate", "48000" }, { "username", "musician" } }));
}

TEST (StateLoad, TextEndsAtTheFirstZeroByte)
{
    const auto good = xmlText (secondState);
    const auto cut = good.find (" comment");

    auto p = makeLoadedProcessor();
    // A zero byte ends the text even though the length field covers the rest, with the same
    // outcome as the cut by length above.
    load (*p, chunk (good.substr (0, cut) + '\0' + good.substr (cut)));
    EXPECT_EQ (parameterValues (*p), (Values { 0.125f, 0.75f, 0.5f }));
    EXPECT_EQ (savedText (*p).find ("comment"), std::string::npos);
}

TEST (StateLoad, MalformedUtf8IsReadSafely)
{
    // Cut-off and malformed sequences, at the end of the data and inside values. Under the
    // sanitizers this is also a bounds check of the reader.
    const auto good = xmlText (secondState);

    // Malformed bytes after the complete element, at the end of the data, do not stop the load.
    const std::pair<const char*, MemoryBlock> accepted[] = {
        { "lead byte after the text",              rawChunk (magic, (juce::uint32) good.size() + 1, good + "\xf0") },
        { "cut four-byte sequence after the text", rawChunk (magic, (juce::uint32) good.size() + 3, good + "\xf0\x9f\x98") },
        { "cut sequence before the terminator",    rawChunk (magic, (juce::uint32) good.size() + 2, good + "\xe2\x82" + '\0') },
    };

    for (const auto& [name, data] : accepted)
    {
        SCOPED_TRACE (name);
        auto p = makeLoadedProcessor();
        load (*p, data);
        expectAccepted (*p);
    }

    const auto open = header + "<settings amount=\"0.125\" comment=\"";
    const auto withContent = header + "<settings amount=\"0.125\" comment=\"after\">";

    // The data ends inside a value or an element, which JUCE's reader does not accept.
    const std::string rejected[] = {
        open + "\xc3",                   // value cut off by the end of the data inside a sequence
        open + "\xf0\x9f",
        open + "abc\xff",
        open + "abc\x80",                // a stray continuation byte
        withContent + "t/" + std::string (32, '\xff'),
        withContent + "<a>\xe2\x82",
    };

    for (const auto& text : rejected)
    {
        // The trace shows in hex the bytes from the opening quote onward, where the cases differ.
        SCOPED_TRACE (juce::String::toHexString (text.data() + open.size() - 1, (int) (text.size() - open.size() + 1)));

        auto p = makeLoadedProcessor();
        load (*p, rawChunk (magic, (juce::uint32) text.size(), text));
        expectRejected (*p);
    }

    // Inside a value, a sequence that a quote cuts short becomes U+FFFD, written back as a
    // character reference like any other non-ASCII character.
    auto p = makeProcessor();
    load (*p, header + "<settings comment=\"a\xc3\xa9z\xe9\"/>");
    EXPECT_NE (savedText (*p).find (" comment=\"a&#233;z&#65533;\" "), std::string::npos);
}

TEST (StateLoad, DuplicateAttributes)
{
    auto p = makeProcessor();
    // amount is taken from its first occurrence. The carried-over comment keeps the last non-empty
    // value, so the trailing empty one does not erase "second".
    load (*p, xmlText ({ { "amount", "0.75" }, { "comment", "first" }, { "amount", "0.25" },
                         { "comment", "second" }, { "comment", "" } }));

    EXPECT_EQ (hostView (*p->amountParam).getValue(), 0.75f);
    const auto text = savedText (*p);
    EXPECT_NE (text.find (" amount=\"0.7500\" "), std::string::npos);
    EXPECT_NE (text.find (" comment=\"second\" "), std::string::npos);
    EXPECT_EQ (text.find ("first"), std::string::npos);
}

TEST (StateLoad, ChildElementsAndTextAreIgnored)
{
    auto p = makeProcessor();
    // Only the root element's attributes count. The nested settings with 0.25 and "extra", the
    // text and the comment are skipped.
    load (*p, header + R"(<settings amount="0.75">text<settings amount="0.25" extra="1"/><!-- c --></settings>)");

    EXPECT_EQ (hostView (*p->amountParam).getValue(), 0.75f);
    auto expected = workedExampleAttributes;
    expected[0].second = "0.7500";
    EXPECT_EQ (savedText (*p), xmlText (expected));
}

TEST (StateLoad, StatesWithoutHeaderOrWithOtherQuotesAreRead)
{
    // Accepted forms: no XML declaration, single quotes, white space around '=', instructions and
    // comments before the element, and a DTD entity that gives the amount.
    const std::string texts[] = {
        R"(<settings amount="0.125" comment="after"/>)",
        R"(<settings amount='0.125' comment='after'/>)",
        "\n<?xml version=\"1.0\"?>\n<settings\n  amount = \"0.125\"\n  comment=\"after\" />\n",
        R"(<?xml version="1.0"?> <?style a?><!-- <?b?> --> <settings amount="0.125" comment="after"><!-- c --></settings>)",
        R"(<!DOCTYPE s [<!ENTITY v "0.125">]><settings amount="&v;" comment="after"/>)",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        auto p = makeLoadedProcessor();
        load (*p, text);
        expectAccepted (*p);
    }
}

//==============================================================================
TEST (StateEscaping, CarriedOverValuesRoundTrip)
{
    // & " < > become entities; ^ ` DEL, control characters and everything beyond ASCII
    // become character references; ' and the rest of printable ASCII stand as they are.
    const std::string escaped = "a&amp;b &quot;q&quot; &lt;t&gt; it's ~|{}[]=%#@! &#94;&#96;&#127; "
                                "Zo&#235; &#10003; &#128512;&#10;&#9;&#13;";

    auto p = makeProcessor();
    load (*p, header + "<settings comment=\"" + escaped + "\"/>");
    const auto first = savedText (*p);
    // The escaped text comes back unchanged, so the escaping on save is the inverse of the reading
    // on load for these characters.
    EXPECT_NE (first.find (" comment=\"" + escaped + "\" "), std::string::npos) << first;

    auto other = makeProcessor();
    load (*other, save (*p));
    // The saved text read by another instance saves identically.
    EXPECT_EQ (savedText (*other), first);
}

TEST (StateEscaping, RawNonAsciiTextIsWrittenAsCharacterReferences)
{
    auto p = makeProcessor();
    load (*p, header + "<settings comment=\"Zo\xc3\xab \xe2\x9c\x93 \xf0\x9f\x98\x80\"/>");

    const auto text = savedText (*p);
    // Raw UTF-8 in a value is decoded on load and written as decimal character references.
    EXPECT_NE (text.find (" comment=\"Zo&#235; &#10003; &#128512;\" "), std::string::npos) << text;
}

//==============================================================================
TEST (StateHostPath, SplitStringCutsAtEverySlash)
{
    using Parts = std::vector<std::string>;

    // Cuts only at '/', never at backslash. A single empty part at the end is dropped ("a/" gives
    // {"a"}), but "a/b//" keeps one empty part. "" gives no parts and "/" gives one empty part.
    const std::pair<std::string, Parts> cases[] = {
        { "a//b", { "a", "", "b" } },
        { "/a", { "", "a" } },
        { "a/", { "a" } },
        { "", {} },
        { "a", { "a" } },
        { "/", { "" } },
        { "//", { "", "" } },
        { "a/b//", { "a", "b", "" } },
        { "C:\\x/y", { "C:\\x", "y" } },
        { "Zo\xc3\xab/\xe2\x9c\x93", { "Zo\xc3\xab", "\xe2\x9c\x93" } },
    };

    for (const auto& [text, parts] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (juce::AudioProcessorQuelvar::splitString (text), parts);
    }
}

TEST (StateHostPath, KeepsTheLastHalfOfThePath)
{
    // Backslashes count as slashes. Of n parts the last n - n/2 are kept: five parts keep three,
    // four keep two, seven keep four. A name with no separator gives an empty tail.
    const std::pair<std::string, std::string> cases[] = {
        { "C:/Program Files/Vendor/Host/host.exe",     "Vendor/Host/host.exe" },
        { "C:/Program Files/Host/host.exe",            "Host/host.exe" },
        { "C:/Host/host.exe",                          "Host/host.exe" },
        { "C:/host.exe",                               "host.exe" },
        { "D:/Audio/Apps/Studio/Bin/x64/host.exe",     "Studio/Bin/x64/host.exe" },
        { "//server/share/host.exe",                   "server/share/host.exe" },
        { "host.exe",                                  "" },
        { "",                                          "" },
        { "C:\\Program Files\\Vendor\\Host\\host.exe", "Vendor/Host/host.exe" },
        { "\\\\server\\share\\host.exe",               "server/share/host.exe" },
        { "C:\\Program Files/Vendor\\Host/host.exe",   "Vendor/Host/host.exe" },
        { "/usr/bin/host",                             "bin/host" },
        { "/opt/host/",                                "opt/host" },
        { "/",                                         "" },
        { "C:/Users/Zo\xc3\xab/Str\xc3\xb6me/host.exe", "Zo\xc3\xab/Str\xc3\xb6me/host.exe" },
    };

    for (const auto& [path, expected] : cases)
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (juce::AudioProcessorQuelvar::hostPathTail (String::fromUTF8 (path.c_str())),
                   String::fromUTF8 (expected.c_str()));
    }
}

TEST (StateHostPath, SaveRecordsTheTail)
{
    // The tail lands in the daw attribute, with non-ASCII characters written as character
    // references.
    const std::pair<String, std::string> cases[] = {
        { "D:\\Audio\\Apps\\Studio\\Bin\\x64\\host.exe", "Studio/Bin/x64/host.exe" },
        { String::fromUTF8 ("C:\\Users\\Zo\xc3\xab\\Str\xc3\xb6me\\host.exe"), "Zo&#235;/Str&#246;me/host.exe" },
        { "host.exe", "" },
        { "", "" },
    };

    for (const auto& [path, expected] : cases)
    {
        SCOPED_TRACE (path);
        // The facts are a time, the host path and the user name.
        auto p = makeProcessor ({ workedExampleTime, path, "musician" });
        EXPECT_NE (savedText (*p).find (" daw=\"" + expected + "\" "), std::string::npos);
    }
}

//==============================================================================
TEST (DefaultSaveFacts, LoginNameIsTheEffectiveUsersName)
{
    const auto* entry = getpwuid (geteuid());
    ASSERT_NE (entry, nullptr);

    // loginName must agree with the password entry of the effective user id.
    EXPECT_EQ (juce::SaveFacts().loginName(), String::fromUTF8 (entry->pw_name));
}

TEST (DefaultSaveFacts, FormatsUtcTime)
{
    // Covers negative times, one second before and after the 32-bit signed limit, and a leap day.
    const std::pair<juce::int64, String> cases[] = {
        { 0, "1970-01-01T00:00:00Z" },
        { workedExampleTime, "2026-03-14T09:26:53Z" },
        { 951782400, "2000-02-29T00:00:00Z" },
        { -1, "1969-12-31T23:59:59Z" },
        { 2147483647, "2038-01-19T03:14:07Z" },
        { 2147483648, "2038-01-19T03:14:08Z" },
        { 4102444800, "2100-01-01T00:00:00Z" },
    };

    for (const auto& [time, expected] : cases)
    {
        SCOPED_TRACE ((juce::int64) time);
        EXPECT_EQ (juce::SaveFacts::formatUtcTime (time), expected);
    }
}

TEST (DefaultSaveFacts, SaveRecordsTheUserAndTheTime)
{
    // A processor built directly uses the real facts, the system clock and the current user, not
    // fixed ones.
    BrenmarkAudioProcessor p;
    // The clock is read before and after the save, since the save may fall on either side of a
    // second boundary.
    const auto before = std::time (nullptr);
    const auto text = savedText (p);
    const auto after = std::time (nullptr);

    const auto* entry = getpwuid (geteuid());
    ASSERT_NE (entry, nullptr);
    // username is last by name order, so it must stand right before "/>".
    EXPECT_NE (text.find (std::string (" username=\"") + entry->pw_name + "\"/>"), std::string::npos) << text;

    const auto date = text.find (" date_modified=\"");
    ASSERT_NE (date, std::string::npos);
    // The 16 characters skipped are the space, "date_modified", '=' and the quote. The stamp
    // format is 20 characters long.
    const auto stamp = String (text.substr (date + 16, 20));
    EXPECT_TRUE (stamp == juce::SaveFacts::formatUtcTime (before) || stamp == juce::SaveFacts::formatUtcTime (after)) << stamp;
}

//==============================================================================

TEST (StateLocale, NumbersUseAPointUnderADecimalCommaLocale)
{
    auto p = makeProcessor();
    ScopedDecimalCommaLocale locale;

    // Without such a locale the point-versus-comma check would prove nothing, so the test is
    // skipped.
    if (locale.active.empty())
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    char probe[16];
    std::snprintf (probe, sizeof (probe), "%.1f", 0.5);
    // Confirms that the C library now formats with a comma, so the checks below really run under
    // that locale.
    ASSERT_STREQ (probe, "0,5") << locale.active;

    // The save still writes points.
    EXPECT_EQ (savedText (*p), xmlText (workedExampleAttributes));

    // "0,5" is read up to the comma, so center becomes 0, as a "0.3x"-like text would.
    load (*p, xmlText ({ { "amount", "0.375" }, { "center", "0,5" } }));
    EXPECT_EQ (hostView (*p->amountParam).getValue(), 0.375f);
    EXPECT_EQ (hostView (*p->centerParam).getValue(), 0.0f);
    EXPECT_NE (savedText (*p).find (" amount=\"0.3750\" center=\"0.0000\" "), std::string::npos);
}
