#include <gtest/gtest.h>
#include <PluginProcessor.h>

TEST (Smoke, ProcessorBuilds)
{
    BrenmarkAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Quelvar Brenmark"));
    EXPECT_EQ (p.centerParam->valueToText (p.centerParam->get()), "300 Hz");
}
