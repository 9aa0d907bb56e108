/*
 * Draws a label's text through its own TextLayout instead of the Label painting, so long text can
 * wrap and scroll. The layout is rebuilt on resize, text change, colour change and updateLayout.
 * The scroll bar's range spans the text's height and shows only when the text is taller than the
 * label. paint then either offsets the text by the scroll position or centres it vertically.
 */
#include "uikit/dialog/ModalMessageLabel.h"

#include "uikit/controls/Typefaces.h"

namespace Varnok::ui
{
namespace
{
    // Keeps the gutter free for the scroll bar and never returns less than 1: width 452 lays text
    // out at 438.
    int textWidthFor (int width) { return juce::jmax (1, width - ModalMessageLabel::scrollBarGutter); }
} // namespace

ModalMessageLabel::ModalMessageLabel()
{
    // The text is laid out as soon as it is set, which may come before the owner sets a font: a
    // Label's own font has no face, and would be looked up in JUCE's list of installed fonts.
    setFont (VrkUI::montserratMediumFont (15.0f));
    setEditable (false, false, false);
    setMinimumHorizontalScale (1.0f);

    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    scrollBar.setSingleStepSize (20.0);
    scrollBar.addListener (this);
    addChildComponent (scrollBar);
}

ModalMessageLabel::~ModalMessageLabel() { scrollBar.removeListener (this); }

juce::TextLayout ModalMessageLabel::makeLayout (int width) const
{
    juce::AttributedString text;
    text.append (getText(), getFont(), findColour (juce::Label::textColourId));
    text.setJustification (juce::Justification::centred);
    // Wrapping by character lets a long unbroken word wrap instead of running past the edge.
    text.setWordWrap (juce::AttributedString::byChar);
    text.setLineSpacing (0.0f);

    juce::TextLayout result;
    result.createLayout (text, (float) textWidthFor (width));
    return result;
}

int ModalMessageLabel::getTextHeightForWidth (int width) const
{
    // The same 4 px that updateScrollBar adds, so a label sized to this height shows no scroll
    // bar.
    return (int) std::ceil (makeLayout (width).getHeight()) + 4;
}

void ModalMessageLabel::updateLayout()
{
    layoutText();
    repaint();
}

void ModalMessageLabel::layoutText()
{
    layout = makeLayout (getWidth());
    updateScrollBar();
}

void ModalMessageLabel::updateScrollBar()
{
    const auto h = getHeight();
    const auto needed = layout.getHeight() + 4.0f;

    scrollBar.setBounds (getWidth() - scrollBarWidth, 0, scrollBarWidth, h);
    // The limits are at least the view height, so short text still has a valid range the size of
    // the view.
    scrollBar.setRangeLimits (0.0, juce::jmax ((double) h, (double) needed));
    // Keeps the current start; the scroll bar clamps it into the new limits, so with limits 0 to
    // 500 and a height of 200 the start can be at most 300.
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) h);
    scrollBar.setVisible (needed > (float) h);
}

void ModalMessageLabel::resized() { layoutText(); }

void ModalMessageLabel::paint (juce::Graphics& g)
{
    const auto textWidth = textWidthFor (getWidth());
    const auto textHeight = layout.getHeight();

    // The clip leaves out the gutter, so text never draws under the scroll bar.
    g.reduceClipRegion (0, 0, juce::jmax (0, getWidth() - scrollBarGutter), getHeight());

    // When scrolled, the text moves up by the range start; otherwise it is centred vertically,
    // with jmax keeping its top on screen.
    const auto y = scrollBar.isVisible() ? -(float) scrollBar.getCurrentRangeStart()
                                         : juce::jmax (0.0f, ((float) getHeight() - textHeight) / 2.0f);

    layout.draw (g, { 0.0f, y, (float) textWidth, textHeight });
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! scrollBar.isVisible())
        return;

    // Smooth deltas are scaled more: a plain notch of deltaY 0.1 scrolls 14 px.
    const auto step = wheel.isSmooth ? 512.0 : 140.0;
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart() - (double) wheel.deltaY * step,
                               scrollBar.getCurrentRangeSize());
}

void ModalMessageLabel::textWasChanged()
{
    // New text starts scrolled to the top.
    scrollBar.setCurrentRange (0.0, scrollBar.getCurrentRangeSize());
    updateLayout();
}

void ModalMessageLabel::colourChanged() { updateLayout(); }

void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double) { repaint(); }
} // namespace Varnok::ui
