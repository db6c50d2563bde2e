#pragma once

namespace juce
{

/** Decodes stored bytes as UTF-8 text, up to the first 0 byte or numBytes.

    Well-formed UTF-8 decodes to its code points. Each malformed part (a byte that can
    begin no sequence, or the longest start of a sequence that is cut short or breaks the
    rules: overlong forms, surrogates, code points above U+10FFFF) becomes one U+FFFD,
    Unicode's "maximal subpart" substitution. The result is always well-formed.
*/
String decodeStoredUtf8 (const char* bytes, size_t numBytes);

} // namespace juce
