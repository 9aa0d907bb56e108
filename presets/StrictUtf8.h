#pragma once

#include <cstddef>

// True when the bytes are well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// above U+10FFFF. JUCE's own check lets an overlong NUL through, and a String holding one (or any
// other malformed bytes) is not safe to work on.
bool isStrictUtf8 (const char* bytes, size_t size) noexcept;
