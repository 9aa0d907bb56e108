#pragma once

#include "uikit/rescale/Menu.h"
#include "uikit/rescale/MenuBox.h"
#include "uikit/rescale/MenuLook.h"
#include "uikit/rescale/MenuRow.h"
#include "uikit/rescale/ResizeButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace vrkRescale
{
// Owns the product editor, keeps it at its own size and shows it scaled to one of the interface
// sizes; the corner button opens a menu of the sizes that fit on the screen. A size counts as
// current only once the host window really shows it, and only then is a chosen size saved.
//
// Its timer runs only while there is something to follow: a size asked of the host, the menu, or
// a while after anything moved (the pointer over the editor, the window it sits in, a resize, the
// editor shown or hidden), which is when the window may have reached another screen. At rest it
// asks nothing of the window system. (Inside a host's window, JUCE itself learns where that window
// went only when the pointer enters it or a button is released over it.)
class Surface : public juce::Component, private juce::Timer, private juce::ComponentListener
{
public:
    using MenuLook = vrkRescale::MenuLook;
    using Menu = vrkRescale::Menu;
    using Row = vrkRescale::MenuRow;
    using ResizeButton = vrkRescale::ResizeButton;
    using MenuBox = vrkRescale::MenuBox;

    enum MenuState
    {
        menuClosed = 0,
        menuOpening = 1,
        menuIsOpen = 2,
        menuClosing = 3
    };

    Surface (std::unique_ptr<juce::AudioProcessorEditor> editorToWrap, const juce::String& productName,
             const juce::Font& menuFont, std::function<void (int, int)> resizeRequest);
    ~Surface() override;

    void resized() override;

    void applyPercent (int percent, bool save);
    bool fitsOnScreen (int percent) const;
    int detectCurrentPercent() const;

    void showMenu();
    void beginCloseMenu();
    void closeMenuNow();

    juce::AudioProcessorEditor& getWrappedEditor() const noexcept { return *wrappedEditor; }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    MenuBox* getMenuBox() const noexcept { return menuBox.get(); }
    Menu* getMenu() const noexcept { return menu.get(); }

    int getMenuState() const noexcept { return menuState; }
    int getStoredPercent() const noexcept { return storedPercent; }
    int getCurrentPercent() const noexcept { return currentPercent; }
    int getPendingPercent() const noexcept { return pendingPercent; }

    // Looks at the shown size and the screen again for a while.
    void wake();
    bool isFollowing() const noexcept { return isTimerRunning(); }

    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    void timerCallback() override;
    void followSizeAndMenu();
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;
    void watchTopLevelWindow();

    // Any pointer event over the editor or its children wakes the Surface.
    struct PointerWatch final : juce::MouseListener
    {
        explicit PointerWatch (Surface& s) : surface (s) {}
        void mouseEnter (const juce::MouseEvent&) override { surface.wake(); }
        void mouseMove (const juce::MouseEvent&) override { surface.wake(); }
        void mouseExit (const juce::MouseEvent&) override { surface.wake(); }
        void mouseDown (const juce::MouseEvent&) override { surface.wake(); }
        Surface& surface;
    };

    void positionMenu();
    void fadeMenuTo (float alpha);
    void closeMenuAsync();
    void requestSize (int percent);

    MenuLook menuLook;
    std::unique_ptr<juce::AudioProcessorEditor> wrappedEditor;
    juce::String settingsName;
    juce::Font menuFont;
    std::function<void (int, int)> onResizeRequest;
    ResizeButton resizeButton;
    int menuState = menuClosed;
    float fadeFromAlpha = 0.0f;
    float fadeToAlpha = 0.0f;
    double fadeStartMs = 0.0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<MenuBox> menuBox;
    juce::Component::SafePointer<juce::Component> menuBoxRef;
    int storedPercent = 100;
    int currentPercent = 0;
    int pendingPercent = 0;
    int naturalWidth = 0;
    int naturalHeight = 0;
    bool saveWhenConfirmed = false;
    bool confirmationSeen = false;
    bool shrinkRequested = false;
    juce::uint32 requestTimeMs = 0;
    juce::uint32 confirmationSeenMs = 0;
    int quietTicks = 0;
    PointerWatch pointerWatch { *this };
    // The window the Surface sits in: its moves wake the Surface.
    juce::Component* watchedTopLevel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace vrkRescale
