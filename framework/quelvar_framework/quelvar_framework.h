/*
  ==============================================================================

   BEGIN_JUCE_MODULE_DECLARATION

    ID:                 quelvar_framework
    vendor:             Quelvar
    version:            1.0.0
    name:               Quelvar plug-in framework
    description:        Per-sample processor base and float parameter class shared by Quelvar plug-ins
    license:            Proprietary
    minimumCppStandard: 17

    dependencies:       juce_audio_processors

   END_JUCE_MODULE_DECLARATION

  ==============================================================================
*/

#pragma once
#define QUELVAR_FRAMEWORK_H_INCLUDED

#include <juce_audio_processors/juce_audio_processors.h>

#include "text/juce_ScopedCNumericLocale.h"
#include "text/juce_StoredTextDecoding.h"
#include "text/juce_XmlParseSafety.h"
#include "parameters/juce_QuelvarNumbers.h"
#include "parameters/juce_AudioParameterFloatQuelvar.h"
#include "processors/juce_UtcClock.h"
#include "processors/juce_SaveFacts.h"
#include "processors/juce_AudioProcessorQuelvar.h"
