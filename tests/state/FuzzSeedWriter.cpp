#include "StateTestSupport.h"

#include <iostream>
#include <string>

// Writes the state fuzzer's seed corpus into a folder (tests/fuzz/corpus in the source tree):
// states as the plug-in saves them, damaged ones, markup that JUCE's XML reader skips, and the
// texts that once made it overrun, loop or recurse. The fuzzer starts from these.
//
//   write_state_fuzz_seeds FOLDER

using namespace statetest;

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    bool ok = true;

    auto write = [&] (const char* name, const MemoryBlock& data)
    {
        // Seeds stay small, so that the fuzzer's length limit leaves room to grow them.
        if (data.getSize() >= 1024 || ! folder.getChildFile (name).replaceWithData (data.getData(), data.getSize()))
        {
            std::cerr << "could not write the seed " << name << "\n";
            ok = false;
        }
    };

    auto plain = makeProcessor();
    const auto workedExample = save (*plain);
    write ("worked-example", workedExample);

    auto carried = makeProcessor ({ workedExampleTime, String::fromUTF8 ("C:\\Users\\Zo\xc3\xab\\host.exe"), "musician" });
    load (*carried, header + "<settings amount=\"0.1234\" center=\"1\" algo=\"0.25\" Amount=\"0.1\" "
                             "comment=\"a&amp;b &quot;q&quot; &lt;t&gt; Zo&#235; &#128512;\"/>");
    write ("carried-over", save (*carried));

    const auto text = std::string (static_cast<const char*> (workedExample.getData()) + 8, workedExample.getSize() - 9);
    write ("other-magic", rawChunk (magic + 1, (juce::uint32) text.size(), text + '\0'));
    write ("short-length", rawChunk (magic, (juce::uint32) text.find (" daw="), text + '\0'));
    write ("long-length", rawChunk (magic, (juce::uint32) text.size() + 100, text));
    write ("upper-case-tag-and-children",
           chunk (R"(<SETTINGS amount="nan" center="inf" algo=" -3"><child a="1"/>text</SETTINGS>)"));
    write ("cut-utf8-sequence", rawChunk (magic, (juce::uint32) text.size() + 2, text + "\xf0\x9f"));

    // Markup that JUCE's reader skips, with "&" in it, and references it reads.
    write ("markup-with-ampersands",
           chunk (header + "<?note a & b?><!-- Tom & Jerry --><settings amount=\"0.3\" comment=\"&#x41 Tom & Jerry;\">"
                           "<!-- & --><![CDATA[& &#x12]]><?x?> <?y?></settings><?trailer?>text &#x12"));
    write ("entities", chunk (R"(<!DOCTYPE s [<!ENTITY % p "<!ENTITY v '0.3'>"> %p; <!ENTITY c "<c a='&amp;'>x</c>">]>)"
                              R"(<settings amount="&v;" comment="a&amp;b&#233;">&c;&<d/>;</settings>)"));
    write ("latin1-and-malformed-utf8",
           chunk (header + "<settings amount=\"0.3\" comment=\"Jos\xe9 \xf1\x80\x80\xe1\x80\xc2 \xc0\xbc \xed\xa0\x80 \xf4\x90\x80\x80\"/>"));

    // Texts on which JUCE's reader would overrun, loop, or recurse without end.
    write ("entity-rewritten-into-cut-reference",
           chunk (R"(<!DOCTYPE s [<!ENTITY e "<a>&#x41;">]><settings>&e;</settings>)"));
    write ("entity-built-into-instruction",
           chunk (R"(<!DOCTYPE s [x y < <!ENTITY e "<ab>&#60;?x?>t</ab>">]><settings>&e;</settings>)"));
    write ("entity-growing", chunk (R"(<!DOCTYPE s [<!ENTITY e "ab;x&c;">]><settings amount="&e;"/>)"));
    write ("ampersands-in-content", chunk (header + "<settings amount=\"0.3\">Tom & Jerry & Tom</settings>"));
    write ("entity-referring-to-itself",
           chunk (R"(<!DOCTYPE s [<!ENTITY a "&xa;"><!ENTITY e "<a>&e;;</a>">]><settings amount="&a;">&e;</settings>)"));

    std::string nested = "<settings amount=\"0.3\">";

    for (int i = 0; i < 300; ++i)
        nested += "<a>";

    write ("deep-nesting", chunk (nested));

    return ok ? 0 : 1;
}
