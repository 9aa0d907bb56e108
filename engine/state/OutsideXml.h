#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The one way XML from outside (a host's saved chunk, the tree text inside it, a preset file) becomes
// a JUCE element. JUCE's own XmlDocument never sees such text: it loops, recurses and reads past its
// buffer on damaged or crafted input.
namespace murok
{
// A saved chunk is a few kilobytes and a preset a few hundred bytes; anything larger is not ours.
inline constexpr size_t maxOutsideXmlBytes = 1 << 20;

// Root, compare state, nested state, parameter: nothing we read goes deeper than this.
inline constexpr int maxOutsideXmlDepth = 8;

// A chunk holds nine elements (text counted as elements, as JUCE does), a tree or a preset one per
// parameter and the root, about twenty; at most eight attributes sit on one element and about forty
// in a document. The bounds leave room for far more, and keep JUCE's attribute lookups (linear in
// the element's attributes) and the interned names cheap.
inline constexpr int maxOutsideXmlElements = 1024;
inline constexpr int maxOutsideXmlAttributesPerElement = 64;
inline constexpr int maxOutsideXmlAttributes = 2048;

// Parses UTF-8 XML text into an element, accepting only the shape our documents have: one root
// element, an optional XML declaration, comments, text and CDATA. Refused (null) are text over
// maxOutsideXmlBytes, invalid UTF-8 or NUL, DOCTYPE, processing instructions, entities other than
// the five predefined ones and well-formed character references, names that are not plain ASCII
// XML names, attributes named "base64:..." or given twice (in any case), nesting deeper than
// maxOutsideXmlDepth, and more elements or attributes than the bounds above. Whitespace-only text
// is dropped, as JUCE's reader does. Linear in the size of the text.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const char* text, size_t size);

// Reads what AudioProcessor::copyXmlToBinary writes (a magic number, the text's length, the text)
// through parseOutsideXml. Null for anything else.
std::unique_ptr<juce::XmlElement> parseXmlChunk (const void* data, size_t size);
} // namespace murok
