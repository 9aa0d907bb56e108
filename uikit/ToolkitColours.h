#pragma once

#include <juce_core/juce_core.h>

// The toolkit's own colours, as ARGB words (juce::Colour's constructor is not constexpr); wrap one
// in juce::Colour where a colour is wanted. Products that use the toolkit keep their own palette.
namespace VrkUI::colours
{
constexpr juce::uint32 white = 0xFFFFFFFF;
constexpr juce::uint32 offWhite = 0xFFF2F0E9; // bright captions, dialog titles
constexpr juce::uint32 lightGrey = 0xFFA0A0A0; // size-menu rows that are not the current size
constexpr juce::uint32 greyCaption = 0xFF6D6E71; // disabled captions
constexpr juce::uint32 hoverGrey = 0xFF4C4C4C; // hovered menu rows; dialog and preset-menu panels
constexpr juce::uint32 menuGrey = 0xFF383838; // menu rows and menus, scroll-bar tracks
constexpr juce::uint32 darkGrey = 0xFF2D2D2D; // plain buttons, text fields
constexpr juce::uint32 nearBlack = 0xFF1C1C1C; // dark captions, the active preset-menu row
constexpr juce::uint32 rowHoverGrey = 0xD98E8E8E; // a hovered preset-menu row, over the panel
constexpr juce::uint32 accent = 0xFFD368AC; // dialog buttons' hover, text carets
constexpr juce::uint32 textSelection = 0x42000000 | (accent & 0x00FFFFFF);
constexpr juce::uint32 sizeMenuMark = 0xFFD366AC; // the bar beside the current size
} // namespace VrkUI::colours
