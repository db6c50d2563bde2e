#pragma once

namespace juce
{

/** True when JUCE's parseXML can read the text: it neither steps past the end of a text
    it reads nor runs without end (or nearly so), and its stack stays shallow. Whether the
    parse then finds an element is left to parseXML.

    The answer comes from walking the text the way JUCE's XmlDocument reads it, so markup
    that the reader skips (comments, CDATA sections, processing instructions, anything
    after the document element) is not held against it.
*/
bool isSafeToParseXML (const String& text);

} // namespace juce
