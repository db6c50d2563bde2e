namespace juce
{

namespace
{
    constexpr uint32 xmlChunkMagic = 0x21324356;
    const char* const settingsTag = "settings";

    String formatParameterValue (float value)
    {
        ScopedCNumericLocale cLocale;
        char text[32] = {};
        std::snprintf (text, sizeof (text), "%.4f", (double) value);
        return text;
    }

    String formatSampleRate (double rate)
    {
        // Truncated toward zero; a rate that is no number or out of range is written as 0.
        if (! std::isfinite (rate) || std::abs (rate) >= 9.0e18)
            return "0";

        return String ((int64) rate);
    }

    // String::getDoubleValue, made safe for exponents of any length: JUCE accumulates the
    // exponent in an int, so more than nine significant exponent digits would overflow.
    // Every such exponent lies far beyond the double range either way, so it is replaced
    // by 999999999, which gives the same infinity or zero without the overflow.
    double readStoredNumber (const String& text)
    {
        constexpr int maxExponentDigits = 9;

        auto p = text.getCharPointer().findEndOfWhitespace();
        int index = (int) text.getCharPointer().lengthUpTo (p);

        auto skip = [&p, &index] { ++p; ++index; };

        if (*p == '-' || *p == '+')
            skip();

        for (bool pointFound = false; p.isDigit() || (! pointFound && *p == '.'); skip())
            pointFound = pointFound || *p == '.';

        if (*p != 'e' && *p != 'E')
            return text.getDoubleValue();

        skip();

        if (*p == '-' || *p == '+')
            skip();

        while (*p == '0')
            skip();

        const auto firstDigit = index;

        while (p.isDigit())
            skip();

        if (index - firstDigit <= maxExponentDigits)
            return text.getDoubleValue();

        return (text.substring (0, firstDigit) + String (std::string (maxExponentDigits, '9')) + text.substring (index))
                   .getDoubleValue();
    }
}

//==============================================================================
void AudioProcessorQuelvar::setSetting (const String& name, const String& value)
{
    settingsMap[name] = value;
}

void AudioProcessorQuelvar::setSaveFacts (std::unique_ptr<SaveFacts> newFacts)
{
    if (newFacts != nullptr)
        saveFacts = std::move (newFacts);
}

std::vector<std::string> AudioProcessorQuelvar::splitString (const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;

    while (start < text.size())
    {
        const auto separator = text.find ('/', start);

        if (separator == std::string::npos)
        {
            parts.push_back (text.substr (start));
            break;
        }

        parts.push_back (text.substr (start, separator - start));
        start = separator + 1;
    }

    return parts;
}

String AudioProcessorQuelvar::hostPathTail (const String& hostPath)
{
    const auto parts = splitString (hostPath.replaceCharacter ('\\', '/').toStdString());
    const auto n = parts.size();

    // The last ceil(n / 2) parts, and never the first one.
    const auto start = jmax ((size_t) 1, jmin (n / 2, n > 0 ? n - 1 : 0));

    std::string tail;

    for (auto i = start; i < n; ++i)
    {
        if (i > start)
            tail += '/';

        tail += parts[i];
    }

    return String::fromUTF8 (tail.data(), (int) tail.size());
}

//==============================================================================
void AudioProcessorQuelvar::getStateInformation (MemoryBlock& destData)
{
    XmlElement xml (settingsTag);

    setSetting ("plugin", getName());
    setSetting ("pluginversion", stateFormatVersion);
    setSetting ("date_modified", SaveFacts::formatUtcTime (saveFacts->currentTime()));
    setSetting ("daw", hostPathTail (saveFacts->hostApplicationPath()));
    setSetting ("samplerate", formatSampleRate (getSampleRate()));
    setSetting ("username", saveFacts->loginName());

    for (auto* parameter : getParameters())
    {
        if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            xml.setAttribute (withID->getParameterID(), formatParameterValue (withID->getValue()));
            settingsMap.erase (withID->getParameterID());
        }
    }

    for (const auto& [name, value] : settingsMap)
        xml.setAttribute (name, value);

    copyXmlToBinary (xml, destData);
}

void AudioProcessorQuelvar::setStateInformation (const void* data, int sizeInBytes)
{
    readState (data, sizeInBytes);

    // Whatever the data held, the next sample recomputes the filters.
    needsUpdate = true;
}

void AudioProcessorQuelvar::readState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const char*> (data);

    if (ByteOrder::littleEndianInt (bytes) != xmlChunkMagic)
        return;

    const auto textLength = (int32) ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return;

    const auto text = decodeStoredUtf8 (bytes + 8, (size_t) jmin (sizeInBytes - 8, (int) textLength));

    // A text that would make JUCE's reader run past its end, never return or exhaust the
    // stack is unreadable.
    if (! isSafeToParseXML (text))
        return;

    const auto xml = parseXML (text);

    // The tag is compared ignoring case, so "Settings" is accepted as well.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (settingsTag))
        return;

    for (auto* parameter : getParameters())
    {
        if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            // The first attribute of that name; without one the parameter keeps its value.
            const auto& id = withID->getParameterID();
            const auto loaded = (float) (xml->hasAttribute (id) ? readStoredNumber (xml->getStringAttribute (id))
                                                                : (double) withID->getValue());
            withID->setValue (std::min (1.0f, std::max (0.0f, loaded)));
        }
    }

    settingsMap.clear();

    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        const auto name = xml->getAttributeName (i);
        const auto value = xml->getAttributeValue (i);

        if (name.isNotEmpty() && value.isNotEmpty())
            setSetting (name, value);
    }
}

} // namespace juce
