#ifdef QUELVAR_FRAMEWORK_H_INCLUDED
 /* When you add this cpp file to your project, you mustn't include it in a file where you've
    already included any other headers - just put it inside a file on its own, possibly with your config
    flags preceding it, but don't include anything else. That also includes avoiding any automatic prefix
    header files that the compiler may be using.
 */
 #error "Incorrect use of JUCE cpp file"
#endif

#include "quelvar_framework.h"

#include "text/juce_ScopedCNumericLocale.cpp"
#include "text/juce_StoredTextDecoding.cpp"
#include "text/juce_XmlParseSafety.cpp"
#include "parameters/juce_AudioParameterFloatQuelvar.cpp"
#include "parameters/juce_AudioParameterFloatQuelvarText.cpp"
#include "processors/juce_UtcClock.cpp"
#include "processors/juce_SaveFacts.cpp"
#include "processors/juce_AudioProcessorQuelvar.cpp"
#include "processors/juce_AudioProcessorQuelvarState.cpp"
