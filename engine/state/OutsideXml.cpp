#include "engine/state/OutsideXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The magic number AudioProcessor::copyXmlToBinary starts a chunk with.
constexpr juce::uint32 xmlChunkMagic = 0x21324356;

bool isValidUtf8 (const unsigned char* p, size_t size)
{
    size_t i = 0;

    while (i < size)
    {
        const auto lead = p[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t length;
        juce::uint32 codePoint;

        if (lead >= 0xc2 && lead <= 0xdf)
        {
            length = 2;
            codePoint = lead & 0x1fu;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            codePoint = lead & 0x0fu;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            codePoint = lead & 0x07u;
        }
        else
            return false;

        if (size - i < length)
            return false;

        for (size_t k = 1; k < length; ++k)
        {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (p[i + k] & 0x3fu);
        }

        // Overlong forms, surrogates and values past U+10FFFF.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000)
            || (codePoint >= 0xd800 && codePoint <= 0xdfff) || codePoint > 0x10ffff)
            return false;

        i += length;
    }

    return true;
}

bool isNameStart (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }

bool isNameChar (char c) noexcept { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool isPlainName (const char* name)
{
    if (! isNameStart (*name))
        return false;

    while (*++name != 0)
        if (! isNameChar (*name))
            return false;

    return true;
}

void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

// A character reference's digits ("#38" or "#x26" without "&" and ";"). Zero, surrogates and
// anything past U+10FFFF are refused, and so are more digits than any valid one needs.
bool decodeCharacterReference (const char* begin, const char* end, juce::uint32& codePoint)
{
    const auto hex = end - begin > 1 && (begin[1] == 'x' || begin[1] == 'X');
    const auto* digits = begin + (hex ? 2 : 1);

    if (digits == end || end - digits > 8)
        return false;

    juce::uint32 value = 0;

    for (auto* p = digits; p != end; ++p)
    {
        const auto c = *p;
        juce::uint32 digit;

        if (c >= '0' && c <= '9')
            digit = (juce::uint32) (c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = (juce::uint32) (c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = (juce::uint32) (c - 'A' + 10);
        else
            return false;

        value = value * (hex ? 16u : 10u) + digit;

        if (value > 0x10ffff)
            return false;
    }

    if (value == 0 || (value >= 0xd800 && value <= 0xdfff))
        return false;

    codePoint = value;
    return true;
}

// Replaces the five predefined entities and character references; any other "&" is refused.
// Line ends in text read as "\n", as JUCE's reader gives them; attribute values stay as written.
bool decodeReferences (const char* text, bool isText, juce::String& result)
{
    std::string out;
    out.reserve (std::strlen (text));

    for (auto* p = text; *p != 0;)
    {
        if (isText && *p == '\r')
        {
            out += '\n';
            p += p[1] == '\n' ? 2 : 1;
            continue;
        }

        if (*p != '&')
        {
            out += *p++;
            continue;
        }

        const auto* semicolon = std::strchr (p, ';');

        if (semicolon == nullptr)
            return false;

        const auto* name = p + 1;
        const auto length = (size_t) (semicolon - name);
        const auto is = [&] (const char* entity) {
            return std::strlen (entity) == length && std::memcmp (name, entity, length) == 0;
        };

        if (is ("lt"))
            out += '<';
        else if (is ("gt"))
            out += '>';
        else if (is ("amp"))
            out += '&';
        else if (is ("apos"))
            out += '\'';
        else if (is ("quot"))
            out += '"';
        else
        {
            juce::uint32 codePoint = 0;

            if (*name != '#' || ! decodeCharacterReference (name, semicolon, codePoint))
                return false;

            appendUtf8 (out, codePoint);
        }

        p = semicolon + 1;
    }

    result = juce::String::fromUTF8 (out.data(), (int) out.size());
    return true;
}

// What is left of the document's element and attribute bounds as it is built.
struct Budget
{
    int elements = murok::maxOutsideXmlElements;
    int attributes = murok::maxOutsideXmlAttributes;

    bool takeElement() noexcept { return --elements >= 0; }
};

bool copyAttributes (const pugi::xml_node& source, juce::XmlElement& target, Budget& budget)
{
    std::vector<juce::String> names;

    for (const auto& attribute : source.attributes())
    {
        // Counted before anything is built: JUCE's setAttribute searches the element's list.
        if ((int) names.size() >= murok::maxOutsideXmlAttributesPerElement || --budget.attributes < 0)
            return false;

        if (! isPlainName (attribute.name()))
            return false;

        const auto name = juce::String (attribute.name()).toLowerCase();

        // ValueTree::fromXml decodes "base64:" attributes with no bound on their size.
        if (name.startsWith ("base64:"))
            return false;

        names.push_back (name);
    }

    // Readers take the first of a repeated attribute and trees the last: refuse the ambiguity.
    std::sort (names.begin(), names.end());

    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return false;

    for (const auto& attribute : source.attributes())
    {
        juce::String value;

        if (! decodeReferences (attribute.value(), false, value))
            return false;

        target.setAttribute (juce::Identifier (attribute.name()), value);
    }

    return true;
}

// Children are built from the last to the first and put in front: JUCE's addChildElement walks
// the whole list on every call.
bool copyElement (const pugi::xml_node& source, juce::XmlElement& target, int depth, Budget& budget)
{
    if (! copyAttributes (source, target, budget))
        return false;

    for (auto child = source.last_child(); child; child = child.previous_sibling())
    {
        switch (child.type())
        {
            case pugi::node_element:
            {
                if (depth + 1 >= murok::maxOutsideXmlDepth || ! isPlainName (child.name()) || ! budget.takeElement())
                    return false;

                auto* element = new juce::XmlElement (juce::String (child.name()));
                target.prependChildElement (element);

                if (! copyElement (child, *element, depth + 1, budget))
                    return false;

                break;
            }

            case pugi::node_pcdata:
            case pugi::node_cdata:
            {
                juce::String text;

                if (child.type() == pugi::node_cdata)
                    text = juce::String::fromUTF8 (child.value());
                else if (! decodeReferences (child.value(), true, text))
                    return false;

                if (text.containsNonWhitespaceChars())
                {
                    if (! budget.takeElement())
                        return false;

                    target.prependChildElement (juce::XmlElement::createTextElement (text));
                }

                break;
            }

            case pugi::node_comment:
                break;

            case pugi::node_null:
            case pugi::node_document:
            case pugi::node_pi:
            case pugi::node_declaration:
            case pugi::node_doctype:
            default:
                return false;
        }
    }

    return true;
}
} // namespace

namespace murok
{
std::unique_ptr<juce::XmlElement> parseOutsideXml (const char* text, size_t size)
{
    if (size > maxOutsideXmlBytes)
        return {};

    // A byte-order mark is all some editors add to a hand-edited preset.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    if (! isValidUtf8 (reinterpret_cast<const unsigned char*> (text), size))
        return {};

    // No escapes, end-of-line or whitespace conversion: references are decoded here, strictly, and
    // text stays as JUCE's own reader gives it. Declarations, DOCTYPEs and PIs are kept so that they
    // can be seen and refused.
    constexpr auto options =
        pugi::parse_cdata | pugi::parse_comments | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi;

    pugi::xml_document document;

    if (! document.load_buffer (text, size, options, pugi::encoding_utf8))
        return {};

    pugi::xml_node root;
    auto position = 0;

    for (const auto& node : document.children())
    {
        const auto type = node.type();

        if (type == pugi::node_declaration && position == 0)
        {}
        else if (type == pugi::node_element && root.empty())
        {
            root = node;
        }
        else if (type != pugi::node_comment)
        {
            return {};
        }

        ++position;
    }

    if (root.empty() || ! isPlainName (root.name()))
        return {};

    auto element = std::make_unique<juce::XmlElement> (juce::String (root.name()));
    Budget budget;

    if (! budget.takeElement() || ! copyElement (root, *element, 0, budget))
        return {};

    return element;
}

std::unique_ptr<juce::XmlElement> parseXmlChunk (const void* data, size_t size)
{
    if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlChunkMagic)
        return {};

    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    // JUCE read the length as a signed int and refused what was not positive.
    if (declaredLength == 0 || declaredLength > (size_t) std::numeric_limits<int>::max())
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    auto length = std::min (size - 8, declaredLength);

    // The writer ends the text with a NUL that its length leaves out; JUCE stopped at the first one.
    length = (size_t) (std::find (text, text + length, '\0') - text);

    if (length == 0)
        return {};

    return parseOutsideXml (text, length);
}
} // namespace murok
