#pragma once

// A stand-in for the product editor as far as dialogs go: an 800 x 480 component with a plain
// white face and a few grey blocks, which keeps a stack of dialog hosts the way the editor does.

#include "uikit/dialog/DialogStack.h"
#include "uikit/dialog/EmbeddedDialogHost.h"

#include <algorithm>
#include <memory>
#include <vector>

class DialogStackStandIn : public juce::Component, public VrkDialog::DialogStack
{
public:
    DialogStackStandIn()
    {
        setOpaque (true);
        setSize (800, 480);
    }

    ~DialogStackStandIn() override
    {
        DialogStack::masterReference.clear();

        for (auto& host : stack)
            removeChildComponent (host.get());

        stack.clear();
    }

    Varnok::ui::ModalTransitionHost* pushEmbeddedDialog (std::unique_ptr<Varnok::ui::ModalTransitionHost> host) override
    {
        ++pushes;

        // As the editor does during its teardown: the host is freed at once.
        if (host == nullptr || refusePushes)
            return nullptr;

        auto* shown = host.get();
        stack.push_back (std::move (host));
        addAndMakeVisible (*shown);
        shown->toFront (false);
        shown->setBounds (getLocalBounds());

        if (shown->isShowing())
            shown->grabKeyboardFocus();
        return shown;
    }

    void closeEmbeddedDialog (Varnok::ui::ModalTransitionHost* host) override
    {
        const auto found =
            std::find_if (stack.begin(), stack.end(), [host] (const auto& h) { return h.get() == host; });

        if (host == nullptr || found == stack.end())
            return;

        host->setLookAndFeel (nullptr);

        if (auto* embedded = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (host))
            embedded->setFinishCallback ({});

        removeChildComponent (host);
        auto owned = std::move (*found);
        stack.erase (found);
        ++closes;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colour (0xFF6D6E71));
        g.fillRoundedRectangle (24.0f, 20.0f, 360.0f, 36.0f, 12.0f);
        g.fillRoundedRectangle (600.0f, 20.0f, 176.0f, 36.0f, 12.0f);

        for (int i = 0; i < 3; ++i)
            g.fillEllipse (120.0f + 200.0f * (float) i, 200.0f, 120.0f, 120.0f);
    }

    Varnok::ui::ModalTransitionHost* host (size_t index) const
    {
        return index < stack.size() ? stack[index].get() : nullptr;
    }
    size_t size() const { return stack.size(); }

    bool refusePushes = false;
    int pushes = 0;
    int closes = 0;

private:
    std::vector<std::unique_ptr<Varnok::ui::ModalTransitionHost>> stack;
};
