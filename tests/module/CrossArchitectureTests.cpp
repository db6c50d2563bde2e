#include "ModuleReport.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

// The 32-bit module against this one: the i386 build of this host (BRENMARK_I386_HOST) loads
// the i386 module of the same bundle and writes its report, which is compared here with the
// report of the module this process loads. States saved by either module are loaded into the
// other, and the two editors' windows are compared pixel by pixel.

using namespace host;

namespace
{
    struct ChildRun
    {
        bool started = false;
        int exitCode = -1;
        std::string output;
    };

    ChildRun run (const juce::StringArray& arguments, int timeoutMs)
    {
        ChildRun result;
        juce::ChildProcess child;

        if (! child.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.started = true;
        result.output = child.readAllProcessOutput().toStdString();

        if (child.waitForProcessToFinish (timeoutMs))
            result.exitCode = (int) child.getExitCode();
        else
            child.kill();

        return result;
    }

    /** How to start the i386 host: through the emulator that scripts/test found
        (BRENMARK_I386_EMULATOR), or directly where that is empty because the kernel runs
        32-bit programs itself.
    */
    juce::StringArray i386Launcher (const std::string& hostPath)
    {
        const char* emulator = std::getenv ("BRENMARK_I386_EMULATOR");

        if (emulator != nullptr && *emulator != 0)
            return { emulator, hostPath };

        return { hostPath };
    }

    /** How far two pictures of the same size are apart: the pixels whose colours differ by
        more than a tolerance in some channel, and the largest channel difference.
    */
    struct PictureDifference
    {
        int pixels = 0;
        int largest = 0;
    };

    PictureDifference compare (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        PictureDifference difference;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto d = std::max ({ std::abs ((int) p.getRed()   - (int) q.getRed()),
                                           std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                           std::abs ((int) p.getBlue()  - (int) q.getBlue()) });
                difference.largest = std::max (difference.largest, d);

                if (d > tolerance)
                    ++difference.pixels;
            }
        }

        return difference;
    }

    /** Leaves a picture in the test's working directory, for a person to look at. */
    juce::String keepPicture (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (stream.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, stream);

        return file.getFullPathName();
    }
}

TEST (CrossArchitecture, I386ModuleMatchesThisModule)
{
   #if ! defined (__x86_64__)
    GTEST_SKIP() << "the x86_64 suite runs this comparison";
   #else
    const char* i386Host = std::getenv ("BRENMARK_I386_HOST");

    if (i386Host == nullptr || *i386Host == 0)
        GTEST_SKIP() << "BRENMARK_I386_HOST is not set: it names the i386 build of vst3_test_host (scripts/test sets it)";

    ASSERT_TRUE (juce::File (i386Host).existsAsFile()) << i386Host;

    const auto launcher = i386Launcher (i386Host);
    auto probeArguments = launcher;
    probeArguments.add ("--probe");
    const auto probe = run (probeArguments, 60000);
    ASSERT_EQ (probe.exitCode, 0) << launcher.joinIntoString (" ") << ": " << probe.output
                                  << "\n(BRENMARK_I386_EMULATOR names the emulator for 32-bit programs; scripts/test sets it)";
    ASSERT_NE (probe.output.find ("32-bit"), std::string::npos) << probe.output;

    const brenmark_test::TemporaryFolder temporary ("brenmark-cross-architecture");
    const auto& directory = temporary.getFolder();
    ASSERT_TRUE (directory.isDirectory());

    // This module's report, and the state it saves, for the i386 module to load.
    const auto own = makeReport (nullptr);
    const auto ownStateFile = directory.getChildFile ("x86_64.state").getFullPathName().toStdString();
    ASSERT_TRUE (writeFile (ownStateFile, own.savedState.data(), own.savedState.size()));

    auto arguments = launcher;
    arguments.addArray ({ "--dump", directory.getFullPathName(), "--load-state", juce::String (ownStateFile) });

    // The same bundle when it holds both modules; a single-architecture bundle (such as an
    // instrumented build's) leaves the i386 host with the bundle it was built for.
    if (juce::File (bundlePath()).getChildFile ("Contents/i686-linux").isDirectory())
        arguments.addArray ({ "--bundle", juce::String (bundlePath()) });

    const auto started = std::chrono::steady_clock::now();
    const auto i386Run = run (arguments, 1200000);
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::cout << "i386 report (" << arguments[0] << "): " << seconds << " s\n";

    ASSERT_EQ (i386Run.exitCode, 0) << i386Run.output;

    Report other;
    ASSERT_TRUE (readReport (other, directory.getFullPathName().toStdString()));

    // Identity, buses, parameters and every parameter text.
    EXPECT_GT (own.identity.size(), 200u);
    EXPECT_EQ (other.identity.size(), own.identity.size());

    for (size_t i = 0; i < std::min (own.identity.size(), other.identity.size()); ++i)
        EXPECT_EQ (other.identity[i], own.identity[i]);

    // The same chunk for the same values, save facts aside.
    EXPECT_EQ (other.normalisedState, own.normalisedState);

    // Each module loads the other's state.
    HostedPlugin reference;
    ASSERT_TRUE (reference.setState (own.savedState));
    const auto expectedValues = describeValues (reference);
    EXPECT_EQ (other.loadedValues, expectedValues) << "the i386 module loading the x86_64 state";

    HostedPlugin loadingOther;
    ASSERT_TRUE (loadingOther.setState (other.savedState));
    EXPECT_EQ (describeValues (loadingOther), expectedValues) << "this module loading the i386 state";

    // Audio: the C library's transcendental functions may round differently in the last
    // bit on the two architectures, which the filter coefficients carry into the output.
    ASSERT_EQ (other.audio.size(), own.audio.size());
    double largest = 0.0;
    size_t where = 0;

    for (size_t i = 0; i < own.audio.size(); ++i)
    {
        const double difference = std::abs ((double) own.audio[i] - (double) other.audio[i]);

        if (! (difference <= largest))
        {
            largest = difference;
            where = i;
        }
    }

    std::cout << "largest i386/x86_64 audio difference: " << largest << " of full scale (at output sample " << where << " of " << own.audio.size() << ")\n";
    EXPECT_LE (largest, 1.0e-6);

    // The editors: the same picture, texts included.
    if (! own.editor.isValid())
        GTEST_SKIP() << "no X server: the editors were not compared (set DISPLAY, for example to an Xvfb server)";

    ASSERT_TRUE (other.editor.isValid()) << "the i386 editor did not paint its window\n" << i386Run.output;
    ASSERT_EQ (other.editor.getBounds(), own.editor.getBounds());

    // Anti-aliased edges may differ by a level or two out of 255: on either architecture one
    // edge pixel of the Amount knob comes out one level apart depending on whether the first
    // paint comes before or after the first refresh tick. Eight levels leave room for such
    // coverage differences; a text that is missing or drawn elsewhere differs by far more (the
    // editor of a module that finds no fonts: 2648 pixels by more than eight levels).
    constexpr int antiAliasingTolerance = 8;
    const auto editorDifference = compare (own.editor, other.editor, antiAliasingTolerance);
    std::cout << "i386/x86_64 editor: " << editorDifference.pixels << " pixels differ by more than "
              << antiAliasingTolerance << " levels; largest difference " << editorDifference.largest << "\n";
    EXPECT_EQ (editorDifference.pixels, 0)
        << "pictures: " << keepPicture (own.editor, "editor-x86_64.png") << ", " << keepPicture (other.editor, "editor-i386.png");
   #endif
}
