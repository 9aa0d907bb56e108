// The dialog contents: sizes, every child's bounds, captions, colours and fonts, how Return and
// Escape behave in the name field, and snapshots of a confirmation and the name prompt.

#include "support/ComponentSnapshots.h"
#include "support/DialogStackStandIn.h"
#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/DialogHeader.h"
#include "uikit/dialog/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using VrkDialog::ConfirmContent;
using VrkDialog::PresetNameContent;
using Rect = juce::Rectangle<int>;

// Text colour shared by the brand and title labels in the header.
const juce::Colour headerText (0xFFF2F0E9);

// The brand label is as wide as its measured glyphs plus 10 pixels, and the title label starts
// right after it.
int brandWidth() { return VrkDialog::measureTextWidth ("Varnok  |", VrkUI::montserratBoldFont (16.0f)) + 10; }

juce::String linesOfText (int count)
{
    juce::StringArray lines;

    for (int i = 1; i <= count; ++i)
        lines.add ("Line " + juce::String (i));

    return lines.joinIntoString ("\n");
}

// Trailing blanks add no width, a visible bar does, and empty text measures 0.
TEST (DialogHeader, MeasuresTheGlyphsWithoutTrailingBlanks)
{
    const auto font = VrkUI::montserratBoldFont (16.0f);
    const int plain = VrkDialog::measureTextWidth ("Varnok", font);

    EXPECT_GT (plain, 40);
    EXPECT_EQ (VrkDialog::measureTextWidth ("Varnok   ", font), plain);
    EXPECT_GT (VrkDialog::measureTextWidth ("Varnok  |", font), plain);
    EXPECT_EQ (VrkDialog::measureTextWidth ({}, font), 0);
}

TEST (ConfirmContent, AOneLineQuestionIs480By180WithItsButtonsSideBySide)
{
    ConfirmContent content ("Delete Preset", "Delete the preset \"Warm Hug\"?", "Delete", "Cancel");

    EXPECT_EQ (content.getWidth(), 480);
    EXPECT_EQ (content.getHeight(), 180);
    EXPECT_EQ (content.okButton.getButtonText(), "DELETE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_TRUE (content.cancelButton.isVisible());

    // The header uses 12-pixel side margins, so the title fills the remaining 456 pixels after the
    // brand; the message is inset 14 on each side, giving 480 - 28 = 452.
    EXPECT_EQ (content.brandLabel.getBounds(), Rect (12, 6, brandWidth(), 28));
    EXPECT_EQ (content.titleLabel.getBounds(), Rect (12 + brandWidth(), 6, 456 - brandWidth(), 28));
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (14, 46, 452, 68));
    // Two 128-pixel buttons with a 20-pixel gap span 276 pixels, centred at (480 - 276) / 2 = 102.
    EXPECT_EQ (content.okButton.getBounds(), Rect (102, 126, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rect (250, 126, 128, 32));
}

TEST (ConfirmContent, CarriesTheHeaderAndMessageLook)
{
    ConfirmContent content ("Overwrite Preset", "Replace it?", "Overwrite", "Cancel");

    EXPECT_EQ (content.brandLabel.getText(), "Varnok  |");
    EXPECT_EQ (content.titleLabel.getText(), "Overwrite Preset");
    EXPECT_EQ (content.okButton.getButtonText(), "OVERWRITE");

    EXPECT_EQ (content.brandLabel.findColour (juce::Label::textColourId), headerText);
    EXPECT_EQ (content.titleLabel.findColour (juce::Label::textColourId), headerText);
    EXPECT_EQ (content.messageLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (content.brandLabel.getFont().getTypefacePtr(), VrkUI::montserratBoldTypeface());
    EXPECT_EQ (content.titleLabel.getFont().getTypefacePtr(), VrkUI::montserratMediumTypeface());
    EXPECT_FLOAT_EQ (content.messageLabel.getFont().getHeight(), 15.0f);
    EXPECT_EQ (content.brandLabel.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (content.messageLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (content.dialogLook.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xFF4C4C4C));
    EXPECT_FALSE (content.isOpaque());
}

TEST (ConfirmContent, FallsBackToOkAndHidesAnEmptyCancel)
{
    struct Case
    {
        const char* what;
        juce::String okText;
        juce::String cancelText;
        const char* okCaption;
        bool cancelShown;
        Rect okBounds;
    };
    // A single visible button is centred alone at (480 - 128) / 2 = 176; an empty OK caption
    // becomes "OK", and an empty cancel caption hides that button.
    const Case cases[] {
        { "no captions", "", "", "OK", false, Rect (176, 126, 128, 32) },
        { "a notice", "Got it", "", "GOT IT", false, Rect (176, 126, 128, 32) },
        { "default cancel caption", "", "Cancel", "OK", true, Rect (102, 126, 128, 32) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ConfirmContent content ("Notice", "Saved.", c.okText, c.cancelText);
        EXPECT_EQ (content.okButton.getButtonText(), c.okCaption);
        EXPECT_EQ (content.cancelButton.isVisible(), c.cancelShown);
        EXPECT_EQ (content.okButton.getBounds(), c.okBounds);
    }
}

TEST (ConfirmContent, GrowsWithItsMessageUpTo360ThenScrolls)
{
    ConfirmContent empty ("t", "", "", "");
    EXPECT_EQ (empty.getHeight(), 180);

    ConfirmContent some ("t", linesOfText (6), "", "");
    // 112 pixels surround the message: 46 above it, and 66 below for the buttons and margin; 180 -
    // 112 leaves the 68-pixel minimum message area.
    EXPECT_EQ (some.getHeight(), some.messageLabel.getTextHeightForWidth (452) + 112);
    EXPECT_GT (some.getHeight(), 180);
    EXPECT_LT (some.getHeight(), 360);
    EXPECT_EQ (some.messageLabel.getBounds(), Rect (14, 46, 452, some.getHeight() - 112));
    EXPECT_FALSE (some.messageLabel.getScrollBar().isVisible());

    ConfirmContent many ("t", linesOfText (30), "", "");
    EXPECT_EQ (many.getWidth(), 480);
    // The height is capped at 360, which leaves 360 - 112 = 248 for the message, so taller text
    // scrolls, and the buttons move to 306.
    EXPECT_EQ (many.getHeight(), 360);
    EXPECT_EQ (many.messageLabel.getBounds(), Rect (14, 46, 452, 248));
    EXPECT_TRUE (many.messageLabel.getScrollBar().isVisible());
    EXPECT_EQ (many.okButton.getBounds().getY(), 306);
}

TEST (ConfirmContent, ShrinksItsPartsInsideATinySize)
{
    ConfirmContent content ("t", "m", "OK", "Cancel");
    content.setSize (20, 30);

    // Widths stop at 0 rather than going negative, and the header and message shrink to fit.
    EXPECT_EQ (content.brandLabel.getBounds(), Rect (12, 6, 0, 18));
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (14, 36, 0, 0));
}

TEST (PresetNameContent, Is640By224WithTheGroupInTheMiddle)
{
    PresetNameContent content ("Save Preset", "Enter a name for the preset.", "My Preset");

    EXPECT_EQ (content.getWidth(), 640);
    EXPECT_EQ (content.getHeight(), 224);
    // The header is 36 pixels tall here, against 28 in the confirmation; the title width is 640 -
    // 24 - brandWidth.
    EXPECT_EQ (content.brandLabel.getBounds(), Rect (12, 6, brandWidth(), 36));
    EXPECT_EQ (content.titleLabel.getBounds(), Rect (12 + brandWidth(), 6, 616 - brandWidth(), 36));
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (12, 77, 616, 24));
    EXPECT_EQ (content.textEditor.getBounds(), Rect (24, 115, 592, 32));
    // The same 276-pixel button pair, centred in 640 at (640 - 276) / 2 = 182.
    EXPECT_EQ (content.confirmButton.getBounds(), Rect (182, 170, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rect (330, 170, 128, 32));
    EXPECT_EQ (content.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_FLOAT_EQ (content.messageLabel.getFont().getHeight(), 15.0f);
}

TEST (PresetNameContent, GivesALongMessageTheTallestBlock)
{
    PresetNameContent content ("Save Preset", "First line\nSecond line\nThird line", "x");

    // Three lines get a 36-pixel message block, and the field moves down to y 121 from the 115 it
    // has with a one-line message.
    EXPECT_EQ (content.messageLabel.getBounds().getHeight(), 36);
    EXPECT_EQ (content.textEditor.getY(), 48 + 17 + 48 + 8);
}

TEST (PresetNameContent, HasAOneLineFieldInTheDialogColours)
{
    PresetNameContent content ("Save Preset", "Name?", "My Preset");
    auto& field = content.textEditor;

    // A one-line field where Return adds no newline; combined with confirmsOnReturnKey, Return can
    // act as confirm.
    EXPECT_FALSE (field.isMultiLine());
    EXPECT_FALSE (field.getReturnKeyStartsNewLine());
    EXPECT_EQ (field.getText(), "My Preset");
    EXPECT_EQ (field.getFont().getTypefacePtr(), VrkUI::montserratMediumTypeface());
    EXPECT_FLOAT_EQ (field.getFont().getHeight(), 16.0f);
    EXPECT_EQ (field.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFF2D2D2D));
    // The highlight is the caret colour at alpha 0x42.
    EXPECT_EQ (field.findColour (juce::TextEditor::highlightColourId), juce::Colour (0x42D368AC));
    EXPECT_EQ (field.findColour (juce::CaretComponent::caretColourId), juce::Colour (0xFFD368AC));
    EXPECT_EQ (field.findColour (juce::TextEditor::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (field.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colours::transparentBlack);
    EXPECT_TRUE (content.confirmsOnReturnKey());
}

TEST (PresetNameContent, KeepsReturnAndEscapeInTheField)
{
    PresetNameContent content ("Save Preset", "Name?", "My Preset");
    int returns = 0;
    content.onReturnKey = [&returns] { ++returns; };

    // The field takes the Return key and calls onReturnKey later, through a posted message, so the
    // test pumps until the call arrives exactly once.
    EXPECT_TRUE (content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    pumpUntil ([&returns] { return returns > 0; });
    EXPECT_EQ (returns, 1);

    // Escape is taken by the field too, but it neither clears the text nor counts as a Return.
    EXPECT_TRUE (content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    EXPECT_EQ (content.textEditor.getText(), "My Preset");
    EXPECT_EQ (returns, 1);
}

TEST (PresetNameContent, AReturnPostedAfterTheContentWentIsDropped)
{
    int returns = 0;
    {
        // The content is destroyed before its posted key callback runs, and that callback must not
        // reach onReturnKey.
        PresetNameContent content ("Save Preset", "Name?", "x");
        content.onReturnKey = [&returns] { ++returns; };
        content.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    EXPECT_EQ (returns, 0);
}

TEST (DialogLook, RoundsTheFieldAndDrawsNoChrome)
{
    // The field background is filled with rounded corners: the corner pixel stays transparent
    // while the middle of the top edge is filled.
    VrkDialog::VrkDialogLookAndFeel look;
    juce::TextEditor field;
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF2D2D2D));

    const auto image = paintImage (100, 32, 1.0f, [&] (juce::Graphics& g) {
        look.fillTextEditorBackground (g, 100, 32, field);
        look.drawTextEditorOutline (g, 100, 32, field); // no focus: nothing
    });

    EXPECT_EQ (pixelAt (image, 50, 16), juce::Colour (0xFF2D2D2D));
    EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 50, 0), juce::Colour (0xFF2D2D2D));

    // A bold request maps to Montserrat Bold, and any other font, even plain Arial, maps to
    // Montserrat Medium.
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Montserrat", 16.0f, juce::Font::bold)),
               VrkUI::montserratBoldTypeface());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Arial", 16.0f, 0)), VrkUI::montserratMediumTypeface());
}

TEST (DialogSnapshots, NamePromptInItsOwnLook)
{
    // As a host shows it: the content inherits the look the host takes from it.
    PresetNameContent name ("Save Preset", "Enter a name for your preset.", "My Preset");
    // The look is set as a host would set it and cleared before the content is destroyed.
    name.setLookAndFeel (&name.dialogLook);
    EXPECT_TRUE (
        matchesReference (paintComponent (name, 1.0f, juce::Colour (0xFF2D2D2D)), "PresetNameContent", { 2, 40 }));
    name.setLookAndFeel (nullptr);
}
} // namespace
