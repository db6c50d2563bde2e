#pragma once

namespace juce
{

/** Makes printf-style number formatting on this thread use "." as the decimal point
    whatever locale the host has chosen, for as long as the object lives.
*/
class ScopedCNumericLocale
{
public:
    ScopedCNumericLocale();
    ~ScopedCNumericLocale();

private:
    void* previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedCNumericLocale)
};

} // namespace juce
