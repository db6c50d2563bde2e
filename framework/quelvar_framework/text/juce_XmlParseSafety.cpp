namespace juce
{

namespace
{

/*  Follows JUCE's XmlDocument (juce_core/xml/juce_XmlDocument.cpp) through a text without
    building anything. Each member mirrors the XmlDocument member of the same name and keeps
    what decides where the reader goes next, error paths included, because the reader
    carries on after most errors. The walk stops with Unsafe where the reader would

    - step past the end of its text: a hexadecimal character reference "&#x..." whose
      digits run into the end of an attribute value, of element content or of an entity's
      replacement text (readEntity's unconditional step after the digits);
    - loop for ever: inside an element, a processing instruction followed by text
      (readChildElements skips the instruction to find text, then rolls back in front of
      it to read that text, and stops at the instruction again);
    - recurse or loop without end, or nearly: entities whose expansion refers to itself or
      grows, element nesting deep enough to exhaust the stack, and "&"s in element content
      with no semicolon after them, each of which makes the reader search the rest of the
      text again.

    Everything else the reader skips without looking (comments, CDATA sections, processing
    instructions elsewhere, the text after the document element) stays readable, whatever
    it holds.
*/
class XmlReadWalk
{
public:
    explicit XmlReadWalk (const String& text)  : input (text.getCharPointer()) {}

    bool isSafe()
    {
        try
        {
            parseDocumentElement();
            return true;
        }
        catch (const Unsafe&)
        {
            return false;
        }
    }

private:
    struct Unsafe {};

    // The reader recurses for each element level, entity text read as markup and nested
    // entity expansion, at a few hundred bytes of stack each. A saved state has one level;
    // 256 are far more than any state needs and far less than a host's stack holds.
    static constexpr int maxDepth = 256;

    // The reader expands entities afresh at every reference and, through a quirk of its
    // own, may grow or repeat an expansion without end; and it searches the rest of the
    // text for a semicolon at every "&" in content that has none after it. This bounds the
    // characters and DTD tokens that it goes through for these: well beyond what a few
    // entities or a stray "&" take, and small enough that a value which expansion made
    // long is still read quickly once saved (the reader copies a value at each character
    // reference in it, and the writer writes every non-ASCII character as one).
    static constexpr int64 maxWork = 1 << 14;

    String::CharPointerType input;
    bool outOfData = false;
    String dtdText;
    StringArray tokenisedDTD;
    bool needToLoadDTD = true;
    int depth = 0;
    int64 work = 0;

    struct Nested
    {
        explicit Nested (int& d) : depth (d)    { if (++depth > maxDepth) throw Unsafe(); }
        ~Nested()                               { --depth; }
        int& depth;
    };

    void spendWork (int64 amount)
    {
        work += amount;

        if (work > maxWork)
            throw Unsafe();
    }

    //==============================================================================
    static bool isIdentifierChar (juce_wchar c) noexcept
    {
        static const uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

        return ((int) c < (int) numElementsInArray (legalChars) * 32) ? ((legalChars[c >> 5] & (uint32) (1 << (c & 31))) != 0)
                                                                      : (CharacterFunctions::isLetterOrDigit (c)
                                                                          || c == '_' || c == '-' || c == ':' || c == '.');
    }

    static String::CharPointerType findEndOfToken (String::CharPointerType p) noexcept
    {
        while (isIdentifierChar (*p))
            ++p;

        return p;
    }

    juce_wchar readNextChar() noexcept
    {
        const auto c = input.getAndAdvance();

        if (c == 0)
        {
            outOfData = true;
            --input;
        }

        return c;
    }

    //==============================================================================
    void parseDocumentElement()
    {
        if (input.isEmpty())
            return;

        // parseHeader: skipNextWhiteSpace passes the XML declaration unless it is unclosed.
        skipNextWhiteSpace();

        if (CharacterFunctions::compareUpTo (input, CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            const auto headerEnd = CharacterFunctions::find (input, CharPointer_ASCII ("?>"));

            if (headerEnd.isEmpty())
                return;

            input = headerEnd + 2;
            skipNextWhiteSpace();
        }

        // parseDTD: the DTD's text is only kept, for entities met later.
        if (CharacterFunctions::compareUpTo (input, CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
        {
            input += 9;
            const auto dtdStart = input;

            for (int n = 1; n > 0;)
            {
                const auto c = readNextChar();

                if (outOfData)
                    return;

                if (c == '<')
                    ++n;
                else if (c == '>')
                    --n;
            }

            dtdText = String (dtdStart, input - 1).trim();
        }

        readNextElement();   // the reader reads nothing after the document element
    }

    void skipNextWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();

            if (input.isEmpty())
            {
                outOfData = true;
                break;
            }

            if (*input == '<')
            {
                const auto isComment = input[1] == '!' && input[2] == '-' && input[3] == '-';

                if (isComment || input[1] == '?')
                {
                    input += isComment ? 4 : 2;
                    const auto close = input.indexOf (CharPointer_ASCII (isComment ? "-->" : "?>"));

                    if (close < 0)
                    {
                        outOfData = true;
                        break;
                    }

                    input += close + (isComment ? 3 : 2);
                    continue;
                }
            }

            break;
        }
    }

    bool readNextElement()
    {
        skipNextWhiteSpace();

        if (outOfData || *input != '<')
            return false;

        const Nested nested (depth);
        ++input;
        auto endOfToken = findEndOfToken (input);

        if (endOfToken == input)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfToken (input);

            if (endOfToken == input)
                return false;
        }

        input = endOfToken;

        // The attributes; any error ends the element where it stands.
        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = *input;

            if (c == '/' && input[1] == '>')
            {
                input += 2;
                break;
            }

            if (c == '>')
            {
                ++input;
                readChildElements();
                break;
            }

            if (! isIdentifierChar (c))
                break;

            input = findEndOfToken (input);
            skipNextWhiteSpace();

            if (readNextChar() != '=')
                break;

            skipNextWhiteSpace();

            if (*input != '"' && *input != '\'')
                break;

            readQuotedString();
        }

        return true;
    }

    void readQuotedString()
    {
        const auto quote = readNextChar();

        while (! outOfData)
        {
            const auto c = readNextChar();

            if (c == quote)
                break;

            --input;

            if (c == '&')
            {
                readEntity (false);   // an attribute value takes the expansion as plain text
                continue;
            }

            for (;;)
            {
                const auto character = *input;

                if (character == quote)
                {
                    ++input;
                    return;
                }

                if (character == '&')
                    break;

                if (character == 0)
                {
                    outOfData = true;
                    break;
                }

                ++input;
            }
        }
    }

    void readChildElements()
    {
        for (;;)
        {
            const auto preWhitespaceInput = input;
            skipNextWhiteSpace();

            if (outOfData)
                return;

            if (*input == '<')
            {
                const auto c1 = input[1];

                if (c1 == '/')
                {
                    const auto closeTag = input.indexOf ((juce_wchar) '>');

                    if (closeTag >= 0)
                        input += closeTag + 1;

                    return;
                }

                if (c1 == '!' && CharacterFunctions::compareUpTo (input + 2, CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    input += 9;
                    const auto close = input.indexOf (CharPointer_ASCII ("]]>"));

                    if (close < 0)
                    {
                        // The reader runs to the end and stops there.
                        input = input.findTerminatingNull();
                        outOfData = true;
                        return;
                    }

                    input += close + 3;
                }
                else if (! readNextElement())
                {
                    return;
                }
            }
            else
            {
                // Text: the reader goes back to include the skipped white space, comments
                // and processing instructions. A text block that stops where it started
                // stands at an instruction, and the next round would do the same again.
                input = preWhitespaceInput;

                if (! readCharacterBlock())
                    return;

                if (input == preWhitespaceInput)
                    throw Unsafe();
            }
        }
    }

    // The text part of readChildElements: false where the reader leaves the element.
    bool readCharacterBlock()
    {
        for (;;)
        {
            const auto c = *input;

            if (c == '<')
            {
                if (! (input[1] == '!' && input[2] == '-' && input[3] == '-'))
                    return true;

                input += 4;
                const auto closeComment = input.indexOf (CharPointer_ASCII ("-->"));

                if (closeComment < 0)
                {
                    outOfData = true;
                    return false;
                }

                input += closeComment + 3;
            }
            else if (c == 0)
            {
                outOfData = true;
                return false;
            }
            else if (c == '&')
            {
                const auto entity = readEntity (true);

                // In content, an expansion that starts with "<" is read as markup, with
                // the expansion as the whole text.
                if (entity.startsWithChar ('<') && entity[1] != 0)
                {
                    const auto oldInput = input;
                    const auto oldOutOfData = outOfData;

                    input = entity.getCharPointer();
                    outOfData = false;

                    while (readNextElement())
                    {}

                    input = oldInput;
                    outOfData = oldOutOfData;
                }
            }
            else
            {
                while (*input != '<' && *input != '&' && *input != 0)
                    ++input;
            }
        }
    }

    // Gives the expansion of a general entity reference; character references and the
    // five predefined entities give one character, which is never read as markup, so
    // they give nothing here.
    String readEntity (bool inContent)
    {
        ++input;

        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (name);

            if (input.compareIgnoreCaseUpTo (CharPointer_ASCII (name), length) == 0)
            {
                input += length;
                return {};
            }
        }

        if (*input == '#')
        {
            ++input;

            if (*input == 'x' || *input == 'X')
            {
                ++input;

                for (int numChars = 0; *input != ';'; ++input)
                {
                    if (CharacterFunctions::getHexDigitValue (*input) < 0 || ++numChars > 8)
                    {
                        // The reader steps over the character that ends the digits,
                        // even when it is the end of the text.
                        if (input.isEmpty())
                            throw Unsafe();

                        break;
                    }
                }

                ++input;
            }
            else if (*input >= '0' && *input <= '9')
            {
                for (int numChars = 0; *input != ';'; ++input)
                {
                    if (input.isEmpty())
                        return {};

                    if (++numChars > 12)
                        break;
                }

                ++input;
            }

            return {};
        }

        // Any other name runs to the next semicolon, wherever that is.
        const auto closingSemiColon = input.indexOf ((juce_wchar) ';');

        if (closingSemiColon < 0)
        {
            // The search went through the rest of the text. An attribute value ends here,
            // but the text of an element goes on, and the reader searches again at its
            // every further "&": time quadratic in the length of the text.
            if (inContent)
                spendWork ((int64) input.length());

            outOfData = true;
            return {};
        }

        const String name (input, (size_t) closingSemiColon);
        input += closingSemiColon + 1;
        return expandExternalEntity (name);
    }

    String expandEntity (const String& ent)
    {
        if (ent.equalsIgnoreCase ("amp"))   return String::charToString ('&');
        if (ent.equalsIgnoreCase ("quot"))  return String::charToString ('"');
        if (ent.equalsIgnoreCase ("apos"))  return String::charToString ('\'');
        if (ent.equalsIgnoreCase ("lt"))    return String::charToString ('<');
        if (ent.equalsIgnoreCase ("gt"))    return String::charToString ('>');

        if (ent[0] == '#')
        {
            const auto char1 = ent[1];

            if (char1 == 'x' || char1 == 'X')
                return String::charToString (static_cast<juce_wchar> (ent.substring (2).getHexValue32()));

            if (char1 >= '0' && char1 <= '9')
                return String::charToString (static_cast<juce_wchar> (ent.substring (1).getIntValue()));

            return String::charToString ('&');
        }

        return expandExternalEntity (ent);
    }

    String expandExternalEntity (const String& entity)
    {
        const Nested nested (depth);

        if (needToLoadDTD)
        {
            loadDTD();
            needToLoadDTD = false;
        }

        spendWork (1 + tokenisedDTD.size());

        for (int i = 0; i < tokenisedDTD.size(); ++i)
        {
            if (tokenisedDTD[i] == entity && tokenisedDTD[i - 1].equalsIgnoreCase ("<!entity"))
            {
                auto ent = tokenisedDTD[i + 1].trimCharactersAtEnd (">").trim().unquoted();

                // The reader looks for each reference's semicolon, and takes its name,
                // from the entity's token index in the DTD instead of from the ampersand.
                for (auto ampersand = ent.indexOfChar ('&'); ampersand >= 0;)
                {
                    const auto semiColon = ent.indexOf (i + 1, ";");

                    if (semiColon < 0)
                        break;

                    ent = ent.substring (0, ampersand)
                        + expandEntity (ent.substring (i + 1, semiColon))
                        + ent.substring (semiColon + 1);

                    spendWork (1 + ent.length());
                    ampersand = ent.indexOfChar (semiColon + 1, '&');
                }

                spendWork (ent.length());
                return ent;
            }
        }

        spendWork (entity.length());
        return entity;
    }

    // The reader's DTD tokens: those of the internal subset, with parameter entity
    // references replaced. An external DTD is read through the document's input source,
    // which a text parsed from a string does not have: it gives no tokens.
    void loadDTD()
    {
        if (dtdText.isEmpty())
            return;

        dtdText = dtdText.trimCharactersAtEnd (">");
        tokenisedDTD.addTokens (dtdText, true);
        const auto isExternal = tokenisedDTD[tokenisedDTD.size() - 2].equalsIgnoreCase ("system")
                                  && tokenisedDTD[tokenisedDTD.size() - 1].isQuotedString();
        tokenisedDTD.clear();

        if (! isExternal)
        {
            const auto openBracket = dtdText.indexOfChar ('[');

            if (openBracket > 0)
            {
                const auto closeBracket = dtdText.lastIndexOfChar (']');

                if (closeBracket > openBracket)
                    tokenisedDTD.addTokens (dtdText.substring (openBracket + 1, closeBracket), true);
            }
        }

        for (int i = tokenisedDTD.size(); --i >= 0;)
        {
            if (tokenisedDTD[i].startsWithChar ('%') && tokenisedDTD[i].endsWithChar (';'))
            {
                spendWork (1 + tokenisedDTD.size());

                StringArray newToks;
                newToks.addTokens (getParameterEntity (tokenisedDTD[i].substring (1, tokenisedDTD[i].length() - 1)), true);

                tokenisedDTD.remove (i);

                for (int j = newToks.size(); --j >= 0;)
                    tokenisedDTD.insert (i, newToks[j]);
            }
        }
    }

    String getParameterEntity (const String& entity) const
    {
        for (int i = 0; i < tokenisedDTD.size(); ++i)
        {
            if (tokenisedDTD[i] == entity
                 && tokenisedDTD[i - 1] == "%"
                 && tokenisedDTD[i - 2].equalsIgnoreCase ("<!entity"))
            {
                const auto ent = tokenisedDTD[i + 1].trimCharactersAtEnd (">");

                if (ent.equalsIgnoreCase ("system"))
                    return {};   // an external file: none, as above

                return ent.trim().unquoted();
            }
        }

        return entity;
    }
};

} // namespace

bool isSafeToParseXML (const String& text)
{
    return XmlReadWalk (text).isSafe();
}

} // namespace juce
