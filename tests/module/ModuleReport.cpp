/*
 * Builds a Report of the loaded module and stores it as files. describeFactory and
 * describeInstance fill the identity lines from the factory and from a fresh instance. makeReport
 * then saves a state holding fixed values, optionally loads a given state, runs the
 * cross-architecture audio cases and captures the editor. Each of these steps uses its own
 * HostedPlugin. writeReport puts the text lines in report.txt and the binary parts in state.bin,
 * audio.f32 and editor.png, and readReport reads that layout back. runReportMode ties parsing,
 * makeReport and writeReport together.
 */
#include "ModuleReport.h"
#include "EditorCapture.h"

#include <pluginterfaces/base/funknownimpl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace host
{

using namespace Steinberg;

namespace
{
    // Two lowercase digits per byte, high nibble first, so the byte 0xA3 gives "a3".
    std::string hex (const uint8_t* data, size_t size)
    {
        static const char digits[] = "0123456789abcdef";
        std::string text;

        for (size_t i = 0; i < size; ++i)
        {
            text += digits[data[i] >> 4];
            text += digits[data[i] & 15];
        }

        return text;
    }

    // Seventeen significant digits are enough for a double to read back unchanged, so the lines
    // from the two builds compare exactly.
    std::string number (double value)
    {
        char text[40];
        std::snprintf (text, sizeof (text), "%.17g", value);
        return text;
    }

    std::string join (std::initializer_list<std::string> fields)
    {
        std::string line;

        for (const auto& field : fields)
            line += (line.empty() ? "" : "\t") + field;

        return line;
    }

    // Every class is read through IPluginFactory2, so its category, subcategories, vendor and
    // versions reach the report as well.
    void describeFactory (std::vector<std::string>& lines)
    {
        auto factory = loadedModule()->getFactory().get();
        PFactoryInfo info {};
        factory->getFactoryInfo (&info);
        lines.push_back (join ({ "factory", info.vendor, info.url, info.email, std::to_string (info.flags) }));

        auto factory2 = U::cast<IPluginFactory2> (factory);

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo2 c {};
            factory2->getClassInfo2 (i, &c);
            // The 16-byte class ID is written as 32 hex digits.
            lines.push_back (join ({ "class", std::to_string (i), hex (reinterpret_cast<const uint8_t*> (c.cid), sizeof (c.cid)),
                                     std::to_string (c.cardinality), c.category, c.name, std::to_string (c.classFlags),
                                     c.subCategories, c.vendor, c.version, c.sdkVersion }));
        }
    }

    void describeInstance (HostedPlugin& plugin, std::vector<std::string>& lines)
    {
        // For each direction and bus type there is a "buses" line with the count, then one "bus"
        // line per bus. Type and direction are written as their enum numbers.
        for (auto direction : { Vst::kInput, Vst::kOutput })
        {
            for (auto type : { Vst::kAudio, Vst::kEvent })
            {
                const auto count = plugin.component->getBusCount (type, direction);
                lines.push_back (join ({ "buses", std::to_string (type), std::to_string (direction), std::to_string (count) }));

                for (int32 i = 0; i < count; ++i)
                {
                    Vst::BusInfo bus {};
                    plugin.component->getBusInfo (type, direction, i, bus);
                    lines.push_back (join ({ "bus", toUtf8 (bus.name), std::to_string (bus.channelCount),
                                             std::to_string (bus.busType), std::to_string (bus.flags) }));
                }
            }
        }

        for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo p {};
            plugin.controller->getParameterInfo (i, p);
            lines.push_back (join ({ "parameter", std::to_string (p.id), toUtf8 (p.title), toUtf8 (p.shortTitle),
                                     toUtf8 (p.units), std::to_string (p.stepCount), number (p.defaultNormalizedValue),
                                     std::to_string (p.unitId), std::to_string (p.flags) }));
        }

        std::vector<double> values;

        // 41 evenly spaced values (0, 0.025, ... 1) plus the ten below make 51 values. Each value
        // is asked of every parameter in allParameterIDs.
        for (int i = 0; i <= 40; ++i)
            values.push_back (i / 40.0);

        for (double v : { 0.0001, 0.3919999897480011, 0.4999, 0.5001, 0.124, 0.125, 0.374, 0.375, 0.9999, 0.123456789 })
            values.push_back (v);

        for (const auto id : allParameterIDs)
            for (const auto v : values)
                lines.push_back (join ({ "text", std::to_string (id), number (v), plugin.getParamText (id, v) }));
    }
}

std::vector<ParameterChange> fixedStateValues()
{
    return { { amountID, 0.8 }, { centerID, 0.25 }, { algoID, 0.25 }, { bypassID, 1.0 } };
}

std::string normaliseState (const std::vector<uint8_t>& state)
{
    // The layout read here is a 4-byte header, then a 4-byte length in host byte order, then that
    // many bytes of XML, then a trailer. Nine bytes is the least that holds all three with a
    // trailer of at least one byte.
    if (state.size() < 9)
        return "short state " + hex (state.data(), state.size());

    uint32_t length = 0;
    std::memcpy (&length, state.data() + 4, 4);

    // A length of 20 in a 30-byte state passes (29 ≤ 30). The XML is then bytes 8 to 27 and the
    // trailer is bytes 28 and 29.
    if ((size_t) length + 9 > state.size())
        return "bad length " + hex (state.data(), state.size());

    std::string xml (reinterpret_cast<const char*> (state.data()) + 8, length);

    // Only the first occurrence of each attribute is changed. Its value, up to the next quote,
    // becomes "*", so daw="X" reads daw="*".
    for (const char* name : { " date_modified=\"", " daw=\"", " username=\"" })
    {
        const auto start = xml.find (name);

        if (start == std::string::npos)
            continue;

        const auto valueStart = start + std::strlen (name);
        const auto valueEnd = xml.find ('"', valueStart);

        if (valueEnd != std::string::npos)
            xml.replace (valueStart, valueEnd - valueStart, "*");
    }

    const auto trailerStart = (size_t) length + 8;
    return hex (state.data(), 4) + " " + xml + " " + hex (state.data() + trailerStart, state.size() - trailerStart);
}

std::vector<std::string> describeValues (HostedPlugin& plugin)
{
    std::vector<std::string> lines;

    for (const auto id : allParameterIDs)
        lines.push_back (std::to_string (id) + "\t" + number (plugin.getParamNormalized (id)));

    return lines;
}

Report makeReport (const std::vector<uint8_t>* stateToLoad)
{
    Report report;
    describeFactory (report.identity);

    {
        HostedPlugin plugin;
        describeInstance (plugin, report.identity);

        plugin.start (48000.0, AudioCase::maxBlockSize, 2);
        plugin.flushParameters (fixedStateValues());
        report.savedState = plugin.getState();
        report.normalisedState = normaliseState (report.savedState);
    }

    // With no state given, loadedValues stays empty and report.txt gets no "loaded" lines.
    if (stateToLoad != nullptr)
    {
        HostedPlugin plugin;
        plugin.setState (*stateToLoad);
        report.loadedValues = describeValues (plugin);
    }

    // Outputs are appended case after case and channel after channel into one flat buffer.
    for (const auto& c : crossArchitectureCases())
        for (const auto& channel : runThroughModule (c))
            report.audio.insert (report.audio.end(), channel.begin(), channel.end());

    {
        HostedPlugin plugin;
        report.editor = captureEditor (plugin);
    }

    return report;
}

bool writeReport (const Report& report, const std::string& directory)
{
    // The text file is finished and closed before the binary files are written. The editor PNG is
    // only written when an image was captured.
    std::ofstream text (directory + "/report.txt", std::ios::binary);

    for (const auto& line : report.identity)
        text << "identity\t" << line << "\n";

    text << "state\t" << report.normalisedState << "\n";

    for (const auto& line : report.loadedValues)
        text << "loaded\t" << line << "\n";

    text.close();

    if (report.editor.isValid())
    {
        juce::MemoryOutputStream png;

        if (! juce::PNGImageFormat().writeImageToStream (report.editor, png)
            || ! writeFile (directory + "/editor.png", png.getData(), png.getDataSize()))
            return false;
    }

    // text.good() after close() also reports a failed write. A failure anywhere returns false,
    // which may leave some files written and others not.
    return text.good()
        && writeFile (directory + "/state.bin", report.savedState.data(), report.savedState.size())
        && writeFile (directory + "/audio.f32", report.audio.data(), report.audio.size() * sizeof (float));
}

// Returns false only when report.txt cannot be opened. Missing binary files leave empty members.
// Lines are appended, so the Report passed in should be empty.
bool readReport (Report& report, const std::string& directory)
{
    std::ifstream text (directory + "/report.txt", std::ios::binary);

    if (! text)
        return false;

    for (std::string line; std::getline (text, line);)
    {
        // The kind is the text before the first tab. A line with no tab has the whole line as its
        // kind and an empty rest, and unknown kinds are skipped.
        const auto tab = line.find ('\t');
        const auto kind = line.substr (0, tab);
        const auto rest = tab == std::string::npos ? std::string() : line.substr (tab + 1);

        if (kind == "identity")     report.identity.push_back (rest);
        else if (kind == "state")   report.normalisedState = rest;
        else if (kind == "loaded")  report.loadedValues.push_back (rest);
    }

    report.savedState = readFile (directory + "/state.bin");

    const auto audio = readFile (directory + "/audio.f32");
    // Trailing bytes that do not fill a whole float are dropped, so a 10-byte file gives two
    // floats.
    report.audio.resize (audio.size() / sizeof (float));
    std::memcpy (report.audio.data(), audio.data(), report.audio.size() * sizeof (float));

    const auto editor = readFile (directory + "/editor.png");

    if (! editor.empty())
        report.editor = juce::ImageFileFormat::loadFrom (editor.data(), editor.size());

    return true;
}

int runReportMode (int argc, char** argv)
{
    std::string directory, stateFile;

    // Options are read in pairs from argv[1] on. A last option with no value after it is ignored,
    // and an unknown option returns 2 before anything is loaded.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option (argv[i]);

        if (option == "--dump")             directory = argv[i + 1];
        else if (option == "--bundle")      setBundlePath (argv[i + 1]);
        else if (option == "--load-state")  stateFile = argv[i + 1];
        else
        {
            std::cerr << "unknown option " << option << "\n";
            return 2;
        }
    }

    try
    {
        std::vector<uint8_t> state;

        if (! stateFile.empty())
        {
            state = readFile (stateFile);

            // An empty state file is treated the same as one that cannot be read.
            if (state.empty())
            {
                std::cerr << "cannot read " << stateFile << "\n";
                return 1;
            }
        }

        // Any failure here returns 1 with a message, exceptions from loading or hosting the module
        // included.
        const auto report = makeReport (stateFile.empty() ? nullptr : &state);

        if (! writeReport (report, directory))
        {
            std::cerr << "cannot write the report to " << directory << "\n";
            return 1;
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }

    return 0;
}

} // namespace host
