#include "StateTestSupport.h"

#include <cstdio>
#include <map>

// Which stored texts the state reader reads, checked against JUCE's own reader: each text
// goes to AudioProcessor::getXmlFromBinary, and the reading steps applied to the element
// it finds give the parameters and the saved state that a load must leave. JUCE's reader
// is only called where that is safe: on a text that would make it run past the end of a
// text or never return, the state reader must refuse, and nothing changes.

using namespace statetest;

namespace
{
enum class Reading
{
    settings,     // JUCE's reader finds a settings element, which the load takes
    noSettings,   // JUCE's reader finds no element, or another one: nothing changes
    refused       // JUCE's reader would overrun or hang and is not called: nothing changes
};

struct TextCase
{
    const char* name;
    std::string text;
    Reading reading;

    // Where the text is not well-formed UTF-8: the same text with U+FFFD (EF BF BD) in
    // place of each malformed part, which is what JUCE's reader must be given.
    std::string decoded = {};
};

std::string repeated (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

const std::string emptyElement = R"(<settings amount="0.3000"/>)";
const std::string openElement = R"(<settings amount="0.3000">)";

std::string withComment (const std::string& value)
{
    return header + R"(<settings amount="0.3000" comment=")" + value + R"("/>)";
}

// U+FFFD in UTF-8
const std::string fffd = "\xEF\xBF\xBD";

const TextCase cases[] = {
    // Markup that JUCE's reader skips: an "&" in it is plain text.
    { "comment with & before the element",
      header + "<!-- Tom & Jerry --> " + emptyElement, Reading::settings },
    { "comment with & inside the element",
      header + openElement + "<!-- bass & drums --></settings>", Reading::settings },
    { "comment with & after the element",
      header + emptyElement + "<!-- a & b -->", Reading::settings },
    { "CDATA section with & inside the element",
      header + openElement + "<![CDATA[a & b &#x12]]></settings>", Reading::settings },
    { "CDATA section with & after the element",
      header + emptyElement + "<![CDATA[&]]>", Reading::settings },
    { "CDATA section before the element",
      "<![CDATA[a & b]]>" + emptyElement, Reading::noSettings },
    { "instruction with & in the prolog",
      header + "<?note a & b?>" + emptyElement, Reading::settings },
    { "instruction with & inside the element",
      openElement + "<?note a & b?></settings>", Reading::settings },
    { "instruction with nothing after it",
      header + openElement + "<?note hi?></settings>", Reading::settings },
    { "instruction before a child element",
      openElement + "<?note?> <!-- c --> <child/>text</settings>", Reading::settings },
    { "instruction after the element",
      header + emptyElement + "<?trailer?>", Reading::settings },
    { "instruction and text after the element",
      header + emptyElement + "<?trailer?>text", Reading::settings },
    { "instruction and text in a comment",
      openElement + "<!-- <?x?>text --></settings>", Reading::settings },
    { "instruction and text in a value",
      withComment ("<?x?>t"), Reading::settings },
    { "& and a cut reference after the element",
      header + emptyElement + " Tom & Jerry &#x12", Reading::settings },

    // References that JUCE's reader reads, well-formed or not.
    { "predefined and character references",
      header + R"(<settings amount="0.3000" comment="&amp;&lt;&gt;&quot;&apos;&#233;&#x1F600;&#X41;">)"
             + "&amp;&#x41;&#65;</settings>", Reading::settings },
    { "reference without semicolon",
      withComment ("&#x41 "), Reading::settings },
    { "& read as an unknown entity up to the next semicolon",
      withComment ("Tom & Jerry;"), Reading::settings },
    { "unknown entity read as markup",
      openElement + "&<child/>;</settings>", Reading::settings },
    { "entity from the DTD in a value",
      R"(<!DOCTYPE s [<!ENTITY v "0.3000">]><settings amount="&v;"/>)", Reading::settings },
    { "entity from the DTD with a reference",
      R"(<!DOCTYPE s [<!ENTITY v "a&amp;b">]><settings amount="0.3000" comment="&v;"/>)", Reading::settings },
    { "entity from the DTD read as markup",
      R"(<!DOCTYPE s [<!ENTITY c "<child a='1'>x</child>">]>)" + openElement + "&c;</settings>", Reading::settings },
    { "parameter entity in the DTD",
      R"(<!DOCTYPE s [<!ENTITY % p "<!ENTITY v '0.3000'>"> %p; ]><settings amount="&v;"/>)", Reading::settings },
    { "entity from an external DTD",
      R"(<!DOCTYPE s SYSTEM "s.dtd"><settings amount="&v;"/>)", Reading::settings },
    { "stray & in a value",
      withComment ("a & b"), Reading::noSettings },
    { "stray & in content",
      openElement + "Tom & Jerry</settings>", Reading::noSettings },
    { "stray & in an unknown entity read as markup, then another unknown entity",
      openElement + "&<a>Tom & Jerry;&x;</settings>", Reading::settings },
    { "decimal reference cut off by the end of the text",
      header + "<settings>text &#12841", Reading::noSettings },
    { "nesting that the stack allows",
      openElement + repeated ("<a>", 200) + repeated ("</a>", 200) + "</settings>", Reading::settings },

    // JUCE's reader steps past the end of a text: it steps over whatever ends the digits
    // of a hexadecimal reference, the terminator included.
    { "hex reference cut off by the end of content",
      header + "<settings>text &#x12841", Reading::refused },
    { "hex reference cut off by the end of a value",
      header + R"(<settings amount="0.3000" comment="&#x41)", Reading::refused },
    { "hex reference without digits at the end",
      openElement + "&#x", Reading::refused },
    { "unknown entity running into markup with a cut reference",
      header + R"(<settings amount="0.125">&<a b="1"><c &#x41;</settings>)", Reading::refused },
    { "entity that JUCE's reader rewrites into a cut reference",
      R"(<!DOCTYPE s [<!ENTITY e "<a>&#x41;">]>)" + openElement + "&e;</settings>", Reading::refused },

    // JUCE's reader never returns: it skips the instruction to find text, goes back to
    // read the text from before the instruction and stops at the instruction again.
    { "instruction and text inside the element",
      header + openElement + "<?x?>text</settings>", Reading::refused },
    { "instruction, comment and text in a child",
      openElement + "<child> <?x?><!-- c -->text</child></settings>", Reading::refused },
    { "entity expanding to an instruction and text",
      R"(<!DOCTYPE s [<!ENTITY e "<a><?x?>t</a>">]>)" + openElement + "&e;</settings>", Reading::refused },
    { "entity that JUCE's reader builds into an instruction and text",
      R"(<!DOCTYPE s [x y < <!ENTITY e "<ab>&#60;?x?>t</ab>">]>)" + openElement + "&e;</settings>", Reading::refused },
    { "entity whose expansion grows without end",
      R"(<!DOCTYPE s [<!ENTITY e "ab;x&c;">]><settings amount="&e;"/>)", Reading::refused },

    // At every "&" in content with no semicolon after it, JUCE's reader searches the rest
    // of the text for one: for this text of 400 kB, half a minute (to read no element).
    { "& with no semicolon after it in long content",
      openElement + repeated ("& ", 200000) + "</settings>", Reading::refused },

    // JUCE's reader recurses until the stack runs out.
    { "entity that refers to itself",
      R"(<!DOCTYPE s [<!ENTITY a "&xa;">]><settings amount="&a;"/>)", Reading::refused },
    { "entity read as markup that holds itself",
      R"(<!DOCTYPE s [<!ENTITY e "<a>&e;;</a>">]>)" + openElement + "&e;</settings>", Reading::refused },
    { "elements nested too deep",
      openElement + repeated ("<a>", 100000), Reading::refused },

    // Malformed UTF-8: each malformed part becomes one U+FFFD.
    { "Latin-1 byte",
      withComment ("Jos\xE9"), Reading::settings,
      withComment ("Jos" + fffd) },
    { "lone continuation bytes",
      withComment ("a\x80" "b\xBF\x80" "c"), Reading::settings,
      withComment ("a" + fffd + "b" + fffd + fffd + "c") },
    { "two-byte sequence cut short",
      withComment ("a\xC3" "b"), Reading::settings,
      withComment ("a" + fffd + "b") },
    { "three-byte sequence cut short",
      withComment ("a\xE2\x82" "b"), Reading::settings,
      withComment ("a" + fffd + "b") },
    { "four-byte sequence cut short",
      withComment ("a\xF0\x9F\x98" "b"), Reading::settings,
      withComment ("a" + fffd + "b") },
    { "sequence cut short by the quote",
      withComment ("a\xE2\x82"), Reading::settings,
      withComment ("a" + fffd) },
    { "overlong forms",
      withComment ("\xC0\xBC" "\xC1\xBF" "\xE0\x80\xAF" "\xF0\x80\x80\xAF"), Reading::settings,
      withComment (repeated (fffd, 11)) },
    { "surrogates",
      withComment ("\xED\xA0\x80" "\xED\xBF\xBF"), Reading::settings,
      withComment (repeated (fffd, 6)) },
    { "beyond U+10FFFF",
      withComment ("\xF4\x90\x80\x80" "\xF5\x80" "\xFF"), Reading::settings,
      withComment (repeated (fffd, 7)) },
    { "Unicode's example of maximal subparts",
      withComment ("\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"), Reading::settings,
      withComment ("a" + repeated (fffd, 3) + "b" + fffd + "c" + fffd + fffd + "d") },
    { "well-formed sequences at the limits",
      withComment ("\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                   "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"), Reading::settings },
    { "overlong < in content",
      openElement + "a\xC0\xBC" "b</settings>", Reading::settings,
      openElement + "a" + fffd + fffd + "b</settings>" },
    { "sequence cut short by the end of the text",
      header + emptyElement + "\xE2\x82", Reading::settings,
      header + emptyElement + fffd },
    { "sequence cut short by a 0 byte",
      header + emptyElement + "\xF0\x9F" + '\0' + "x", Reading::settings,
      header + emptyElement + fffd },
    { "malformed part before the element",
      "\xFF" + emptyElement, Reading::noSettings,
      fffd + emptyElement },
};

struct ByStringCompare
{
    bool operator() (const String& a, const String& b) const   { return a.compare (b) < 0; }
};

std::string fourDecimals (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.4f", (double) value);
    return text;
}

struct Outcome
{
    Values parameters;
    std::string savedText;
};

// The reading steps on the element that JUCE's reader found, after a processor with the
// given parameter values saved with the worked example's facts.
Outcome outcomeOfLoading (const juce::XmlElement& xml, Values before)
{
    const char* const ids[] = { "amount", "center", "algo" };
    Values values = before;

    for (size_t i = 0; i < values.size(); ++i)
        if (xml.hasAttribute (ids[i]))
            values[i] = std::min (1.0f, std::max (0.0f, (float) xml.getDoubleAttribute (ids[i])));

    std::map<String, String, ByStringCompare> carriedOver;

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (xml.getAttributeName (i).isNotEmpty() && xml.getAttributeValue (i).isNotEmpty())
            carriedOver[xml.getAttributeName (i)] = xml.getAttributeValue (i);

    for (size_t i = 3; i < workedExampleAttributes.size(); ++i)
        carriedOver[workedExampleAttributes[i].first] = workedExampleAttributes[i].second;

    juce::XmlElement saved ("settings");

    for (size_t i = 0; i < values.size(); ++i)
    {
        saved.setAttribute (ids[i], String (fourDecimals (values[i])));
        carriedOver.erase (ids[i]);
    }

    for (const auto& [name, value] : carriedOver)
        saved.setAttribute (name, value);

    MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (saved, block);
    return { values, std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9) };
}
} // namespace

TEST (StateText, LoadsAsJucesOwnReaderReadsTheText)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeLoadedProcessor();
        load (*p, chunk (c.text));

        if (c.reading == Reading::refused)
        {
            expectRejected (*p);
            continue;
        }

        const auto decoded = chunk (c.decoded.empty() ? c.text : c.decoded);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (decoded.getData(), (int) decoded.getSize());
        const auto isSettings = xml != nullptr && xml->getTagName().equalsIgnoreCase ("settings");
        ASSERT_EQ (isSettings, c.reading == Reading::settings) << "JUCE's reader reads the text otherwise";

        if (! isSettings)
        {
            expectRejected (*p);
            continue;
        }

        const auto expected = outcomeOfLoading (*xml, marker);
        EXPECT_EQ (parameterValues (*p), expected.parameters);
        EXPECT_EQ (savedText (*p), expected.savedText);

        // What was saved reads back to the same save.
        auto other = makeProcessor();
        load (*other, save (*p));
        EXPECT_EQ (savedText (*other), expected.savedText);
    }
}
