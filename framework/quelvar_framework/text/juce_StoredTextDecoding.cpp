namespace juce
{

// JUCE keeps a string's bytes as they are and decodes them by trusting each lead byte:
// a Latin-1 "é" (E9) would read as a tab, an overlong C0 BC as "<", a stray continuation
// byte as the end of the text, and a sequence cut off at the end would step over the
// terminator. Stored states are therefore decoded here, by the rules of Unicode's table
// of well-formed byte sequences, and handed on as well-formed text.
String decodeStoredUtf8 (const char* bytes, size_t numBytes)
{
    constexpr juce_wchar replacement = 0xfffd;

    std::vector<juce_wchar> codePoints;
    codePoints.reserve (numBytes + 1);

    const auto* p = reinterpret_cast<const uint8*> (bytes);
    const auto* const end = p + numBytes;

    while (p < end && *p != 0)
    {
        const auto lead = *p++;

        if (lead < 0x80)
        {
            codePoints.push_back (lead);
            continue;
        }

        // The lead byte gives the number of continuation bytes, and the first of them may
        // have a narrower range: that rules out overlong forms (E0, F0), surrogates (ED)
        // and code points above U+10FFFF (F4).
        int numContinuationBytes = 0;
        uint8 low = 0x80, high = 0xbf;
        juce_wchar c = 0;

        if (lead >= 0xc2 && lead <= 0xdf)
        {
            numContinuationBytes = 1;
            c = lead & 0x1f;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            numContinuationBytes = 2;
            c = lead & 0x0f;
            low  = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            numContinuationBytes = 3;
            c = lead & 0x07;
            low  = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
        {
            codePoints.push_back (replacement);   // 80..C1, F5..FF begin no sequence
            continue;
        }

        // A byte out of range ends the malformed part without being part of it.
        for (; numContinuationBytes > 0 && p < end && *p >= low && *p <= high; --numContinuationBytes)
        {
            c = (c << 6) | (*p++ & 0x3f);
            low = 0x80;
            high = 0xbf;
        }

        codePoints.push_back (numContinuationBytes == 0 ? c : replacement);
    }

    codePoints.push_back (0);
    return String (CharPointer_UTF32 (codePoints.data()));
}

} // namespace juce
