#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace brenmark_test
{

/** A new, empty folder in the temporary directory, deleted with everything in it.

    mkdtemp picks the name and creates the folder in one step, so test processes that run
    side by side (the suites of several builds, or the cases of one) never share a folder.
*/
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& prefix)
        : folder (make (prefix))
    {
        EXPECT_TRUE (folder.isDirectory()) << "no temporary folder for " << prefix;
    }

    ~TemporaryFolder()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& getFolder() const noexcept    { return folder; }

private:
    static juce::File make (const juce::String& prefix)
    {
        auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();

        if (::mkdtemp (path.data()) == nullptr)
            return {};

        return juce::File (juce::String (path));
    }

    const juce::File folder;
};

} // namespace brenmark_test
