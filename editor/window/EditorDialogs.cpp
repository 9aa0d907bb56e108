// The editor's two dialog builders: a content, its buttons wired to the one-shot finish, and the
// answer handed to the caller. Both run on the message thread.
#include "editor/window/MuROKAudioProcessorEditor.h"

#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/PresetNameContent.h"
#include "uikit/dialog/ShowDialog.h"

namespace
{
// Points the host at the content's dialog look, skipping the call when it already uses it;
// closeEmbeddedDialog later sets the host's look back to nullptr before removing it.
void takeContentLook (juce::Component* host, VrkDialog::VrkModalContent* content)
{
    if (&host->getLookAndFeel() != &content->dialogLook)
        host->setLookAndFeel (&content->dialogLook);
}
} // namespace

void MuROKAudioProcessorEditor::showConfirmDialog (const juce::String& title, const juce::String& message,
                                                   const juce::String& okText, const juce::String& cancelText,
                                                   std::function<void (int)> onResult)
{
    using VrkDialog::ConfirmContent;

    VrkDialog::showDialog<ConfirmContent> (
        this,
        [title, message, okText, cancelText] {
            return std::make_unique<ConfirmContent> (title, message, okText, cancelText);
        },
        [] (ConfirmContent* content, juce::Component* host, std::function<void (int)> finish) {
            // With a null content or host, nothing is wired, so neither button can call finish.
            if (content == nullptr || host == nullptr)
                return;

            // Both buttons share the one finish callback: 1 means confirmed and 0 cancelled, and
            // that code is what reaches onResult.
            content->okButton.onClick = [finish] { finish (1); };
            content->cancelButton.onClick = [finish] { finish (0); };
            takeContentLook (host, content);
        },
        [onResult = std::move (onResult)] (ConfirmContent*, int code) {
            if (onResult)
                onResult (code);
        });
}

void MuROKAudioProcessorEditor::showPresetNameDialog (const juce::String& title, const juce::String& message,
                                                      const juce::String& initialText,
                                                      std::function<void (int, const juce::String&)> onResult)
{
    using VrkDialog::PresetNameContent;

    VrkDialog::showDialog<PresetNameContent> (
        this,
        [title, message, initialText] { return std::make_unique<PresetNameContent> (title, message, initialText); },
        [] (PresetNameContent* content, juce::Component* host, std::function<void (int)> finish) {
            if (content == nullptr || host == nullptr)
                return;

            content->confirmButton.onClick = [finish] { finish (1); };
            content->cancelButton.onClick = [finish] { finish (0); };
            takeContentLook (host, content);

            // The field takes focus only if it is on screen; the caret goes to 0 and then all text
            // is selected, so typing replaces the whole initial name.
            auto& field = content->textEditor;
            if (field.isShowing())
                field.grabKeyboardFocus();
            field.setCaretPosition (0);
            field.selectAll();

            // Return confirms only in a single-line field; a multi-line field keeps Return for
            // itself.
            if (! field.isMultiLine())
                content->onReturnKey = [finish] { finish (1); };
        },
        [onResult = std::move (onResult)] (PresetNameContent* content, int code) {
            // The name is read from the field when the dialog finishes; a null content passes an
            // empty string with the code.
            if (onResult)
                onResult (code, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}
