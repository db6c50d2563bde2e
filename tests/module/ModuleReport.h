#pragma once

// What a module tells a host and what it outputs, in a form that a second run of the host
// (the i386 build, under qemu-i386) can write to files and the x86_64 suite can compare.

#include "AudioCases.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace host
{

/** The parameter values that the state comparisons save and load. */
std::vector<ParameterChange> fixedStateValues();

struct Report
{
    /** Identity, bus, parameter and parameter-text lines, tab separated, in a fixed order. */
    std::vector<std::string> identity;

    /** The state saved with fixedStateValues(), with the save facts that name the time, the
        host and the user replaced by "*".
    */
    std::string normalisedState;

    /** The raw state saved with fixedStateValues(). */
    std::vector<uint8_t> savedState;

    /** Parameter values after loading a given state ("<id>\t<value>"), if one was given. */
    std::vector<std::string> loadedValues;

    /** The outputs of crossArchitectureCases(), case after case, channel after channel. */
    std::vector<float> audio;

    /** The editor of a fresh instance as its window shows it (see captureEditor()); invalid
        when no X server could be reached.
    */
    juce::Image editor;
};

Report makeReport (const std::vector<uint8_t>* stateToLoad);

/** The state with the values of date_modified, daw and username replaced by "*", and the
    trailer that JUCE appends shown as hex.
*/
std::string normaliseState (const std::vector<uint8_t>& state);

/** The normalised values of the four parameters, as "<id>\t<value>" lines. */
std::vector<std::string> describeValues (HostedPlugin& plugin);

bool writeReport (const Report& report, const std::string& directory);
bool readReport (Report& report, const std::string& directory);

/** vst3_test_host --dump <directory> [--bundle <path>] [--load-state <file>] */
int runReportMode (int argc, char** argv);

} // namespace host
