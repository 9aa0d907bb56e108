/*
 * Wraps a product editor that keeps its own unscaled size and shows it scaled, through its scale
 * factor, to fill whatever size the host gives the Surface. applyPercent picks a listed size that
 * fits the screen and asks the host for it through the resize callback. The timer then watches
 * detectCurrentPercent until the host really shows that size, and only then makes it current and,
 * if asked, saves it. The corner button opens a modal menu box that fades in and out on fast timer
 * ticks. Between requests the timer ticks slowly and stops after a few quiet ticks until wake() is
 * called again.
 */
#include "uikit/rescale/Surface.h"

#include "uikit/rescale/InterfaceSizes.h"
#include "uikit/rescale/SizeSettings.h"

#include <vector>

namespace vrkRescale
{
namespace
{
    constexpr int idleIntervalMs = 200;
    // Ticks without a size asked for or a menu before the timer rests (a second after the last move).
    constexpr int quietTicksBeforeRest = 5;
    // A 250 ms fade at one tick per 16 ms takes about sixteen steps.
    constexpr int fadeIntervalMs = 16;
    constexpr double menuFadeMs = 250.0;
    // A pending size the host has not shown within 1.5 s of the request is dropped.
    constexpr juce::uint32 giveUpMs = 1500;
    constexpr juce::uint32 confirmationGapMs = 200;
    // The menu is rows * 32 + 2 * 4 high, so four entries give 136 px.
    constexpr int menuWidth = 80;
    constexpr int rowHeight = 32;
    constexpr int menuPadding = 4;
} // namespace

Surface::Surface (std::unique_ptr<juce::AudioProcessorEditor> editorToWrap, const juce::String& productName,
                  const juce::Font& font, std::function<void (int, int)> resizeRequest)
    : wrappedEditor (std::move (editorToWrap)),
      settingsName ("Rescale-" + productName),
      menuFont (font),
      onResizeRequest (std::move (resizeRequest))
{
    // Every method dereferences the editor without checking, so it must be given.
    jassert (wrappedEditor != nullptr);

    addAndMakeVisible (*wrappedEditor);
    wrappedEditor->setTopLeftPosition (0, 0);
    // The recorded natural size lets componentMovedOrResized tell a real change of the editor's
    // own size from a callback that changes nothing.
    naturalWidth = wrappedEditor->getWidth();
    naturalHeight = wrappedEditor->getHeight();
    wrappedEditor->addComponentListener (this);

    // The button never takes keyboard focus away from the wrapped editor.
    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.setMouseClickGrabsKeyboardFocus (false);
    resizeButton.setTooltip ("Interface size");
    // A click while the menu opens or is open closes it; in any other state, including mid-close,
    // showMenu opens or reuses it.
    resizeButton.onClick = [this] {
        if (menuState == menuOpening || menuState == menuIsOpen)
            beginCloseMenu();
        else
            showMenu();
    };
    addAndMakeVisible (resizeButton);

    storedPercent = readStoredPercent (settingsName);
    // Passing true also delivers events from the editor's children, so the pointer anywhere over
    // the plug-in wakes the Surface.
    addMouseListener (&pointerWatch, true);
    wake();
}

Surface::~Surface()
{
    // The pointer watch, the window listener and the timer are stopped before the menu and the
    // editor go, so no callback reaches a half-destroyed Surface.
    removeMouseListener (&pointerWatch);
    if (watchedTopLevel != nullptr)
        watchedTopLevel->removeComponentListener (this);
    stopTimer();
    closeMenuNow();
    wrappedEditor->removeComponentListener (this);
    menuBoxRef = nullptr;
    menuBox.reset();
    menu.reset();
}

//==============================================================================
void Surface::resized()
{
    // The editor's own size is the reference; the Surface's size is what the host gives.
    const auto w = wrappedEditor->getWidth();
    const auto h = wrappedEditor->getHeight();

    if (w <= 0 || h <= 0)
        return;

    // One uniform factor from the tighter axis: an editor of 400x300 in an 800x450 Surface gets
    // min(1.5, 2.0) = 1.5 and leaves a strip at the side.
    const auto scale = juce::jmin ((float) getHeight() / (float) h, (float) getWidth() / (float) w);
    const auto transform = juce::AffineTransform::scale (scale);

    // An editor's transform belongs to its scale factor; JUCE keeps the two in step.
    wrappedEditor->setScaleFactor (scale);
    // The button is scaled like the editor and placed in the editor's unscaled coordinates: 28 px
    // square, 8 px in from the right and 6 px up from the bottom.
    resizeButton.setTransform (transform);
    resizeButton.setBounds (w - 36, h - 34, 28, 28);
    wake();
}

void Surface::visibilityChanged() { wake(); }

void Surface::parentHierarchyChanged()
{
    watchTopLevelWindow();
    wake();
}

// A Surface that is itself the top level has no host window to watch; the listener is swapped only
// when the window changes, so it is never added twice.
void Surface::watchTopLevelWindow()
{
    auto* topLevel = getTopLevelComponent();

    if (topLevel == this)
        topLevel = nullptr;

    if (topLevel == watchedTopLevel)
        return;

    if (watchedTopLevel != nullptr)
        watchedTopLevel->removeComponentListener (this);

    watchedTopLevel = topLevel;

    if (watchedTopLevel != nullptr)
        watchedTopLevel->addComponentListener (this);
}

void Surface::componentBeingDeleted (juce::Component& component)
{
    // Forgetting the window here keeps the destructor from removing a listener from a deleted
    // component.
    if (&component == watchedTopLevel)
        watchedTopLevel = nullptr;
}

// Only the quiet count is reset when the timer already runs, so a fade's 16 ms rate is kept.
void Surface::wake()
{
    quietTicks = 0;

    if (! isTimerRunning())
        startTimer (idleIntervalMs);
}

//==============================================================================
bool Surface::fitsOnScreen (int percent) const
{
    // Whatever can't be judged (not on screen yet, no display) counts as fitting.
    if (! isShowing())
        return true;

    if (getPeer() == nullptr)
        return true;

    const auto screenBounds = getScreenBounds();

    if (screenBounds.getWidth() <= 0 || screenBounds.getHeight() <= 0)
        return true;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);

    if (display == nullptr)
        return true;

    // The ratio of the Surface's width on screen to its own width: 800 wide covering 1600 on
    // screen gives 2.0; a Surface under 1 px wide uses 1.0.
    const auto screenScale = getWidth() < 1 ? 1.0 : (double) screenBounds.getWidth() / (double) getWidth();
    return fitsInUserArea (display->userArea, percent, wrappedEditor->getWidth(), wrappedEditor->getHeight(),
                           screenScale);
}

// Needs a parent and a grandparent with a native window; returns 0 when any is missing or no
// listed size matches.
int Surface::detectCurrentPercent() const
{
    auto* wrapper = getParentComponent();

    if (wrapper == nullptr)
        return 0;

    auto* hostContent = wrapper->getParentComponent();

    if (hostContent == nullptr || getPeer() == nullptr)
        return 0;

    auto shownWidth = wrapper->getWidth();
    auto shownHeight = wrapper->getHeight();

    // What the host's window really gives the editor, in the editor's own coordinates.
    if (dynamic_cast<juce::AudioProcessorEditor*> (wrapper) != nullptr)
    {
        // Inside an editor the grandparent's bounds are measured in the parent's coordinates, so
        // the host's scaling counts.
        const auto area = wrapper->getLocalArea (hostContent, hostContent->getLocalBounds());
        shownWidth = area.getWidth();
        shownHeight = area.getHeight();
    }

    for (const auto percent : interfaceSizes)
    {
        const auto w = wrappedEditor->getWidth() * percent / 100;
        const auto h = percent * wrappedEditor->getHeight() / 100;

        // A size matches only when the parent is exactly that size and the host's area is within 1
        // px of it: a 400x300 editor at 150 needs a 600x450 parent shown 599 to 601 wide.
        if (std::abs (w - shownWidth) <= 1 && std::abs (h - shownHeight) <= 1 && w == wrapper->getWidth()
            && h == wrapper->getHeight())
            return percent;
    }

    return 0;
}

void Surface::requestSize (int percent)
{
    // With no resize callback a request is never sent, so the pending size later times out.
    if (onResizeRequest == nullptr)
        return;

    const auto size = scaledEditorSize (percent, wrappedEditor->getWidth(), wrappedEditor->getHeight());
    onResizeRequest (size.x, size.y);
}

void Surface::applyPercent (int percent, bool save)
{
    // The loop keeps the last listed size that is no larger than the asked one and fits the
    // screen; if none does, the smallest size is asked for.
    percent = validInterfaceSize (percent);

    auto chosen = smallestInterfaceSize;

    for (const auto size : interfaceSizes)
        if (size <= percent && fitsOnScreen (size))
            chosen = size;

    // A new request restarts the two-tick confirmation and the give-up clock, and sets this state
    // before the host is asked, so a resize caused by the call is judged against it.
    pendingPercent = chosen;
    saveWhenConfirmed = save;
    confirmationSeen = false;
    requestTimeMs = juce::Time::getMillisecondCounter();
    wake();

    requestSize (chosen);
}

//==============================================================================
void Surface::timerCallback()
{
    followSizeAndMenu();

    // Nothing asked of the host and no menu: once things have been still for a while, rest.
    if (pendingPercent != 0 || menuBox != nullptr)
        quietTicks = 0;
    else if (++quietTicks >= quietTicksBeforeRest)
        stopTimer();
}

void Surface::followSizeAndMenu()
{
    // A hidden Surface can't keep a modal box, so the menu goes at once and the timer returns to
    // the idle rate.
    if (menuBox != nullptr && ! isShowing())
    {
        closeMenuNow();
        startTimer (idleIntervalMs);
    }

    if (menuBox != nullptr && (menuState == menuOpening || menuState == menuClosing))
    {
        // q is the fraction of the fade gone by: 125 ms into a fade from 0 to 1 gives an alpha of
        // 0.5.
        const auto q = juce::jlimit (0.0, 1.0, (juce::Time::getMillisecondCounterHiRes() - fadeStartMs) / menuFadeMs);
        const auto alpha = fadeFromAlpha + (fadeToAlpha - fadeFromAlpha) * (float) q;

        // Alpha is set only when its 8-bit value changes, sparing repaints that would show
        // nothing.
        if (juce::roundToInt (alpha * 255.0f) != juce::roundToInt (menuBox->getAlpha() * 255.0f))
            menuBox->setAlpha (alpha);

        if (q >= 1.0)
        {
            if (menuState == menuClosing)
                closeMenuNow();
            else
                menuState = menuIsOpen;

            // The fade is done, so the timer falls back from 16 ms to the idle rate.
            startTimer (idleIntervalMs);
        }
    }

    // Its modal state was ended by someone else (the host, another modal window).
    if (menuBox != nullptr && menuState == menuIsOpen && ! menuBox->isCurrentlyModal (false))
        beginCloseMenu();

    if (! isShowing() || getPeer() == nullptr)
        return;

    const auto shown = detectCurrentPercent();

    if (pendingPercent != 0)
    {
        if (shown == pendingPercent)
        {
            // The host may still be settling, or take the size back: trust it only when two ticks
            // at least 200 ms apart see it (the menu's fade ticks come every 16 ms).
            if (! confirmationSeen)
            {
                confirmationSeen = true;
                confirmationSeenMs = juce::Time::getMillisecondCounter();
                return;
            }

            if (juce::Time::getMillisecondCounter() - confirmationSeenMs < confirmationGapMs)
                return;

            // Only a confirmed size becomes both current and stored; saving happens only for a
            // request that asked for it.
            currentPercent = storedPercent = shown;
            pendingPercent = 0;

            if (saveWhenConfirmed)
                writeStoredPercent (settingsName, currentPercent);

            saveWhenConfirmed = false;
        }
        else
        {
            // Any tick that doesn't show the pending size restarts the confirmation, so the two
            // agreeing ticks must both follow the last mismatch.
            confirmationSeen = false;

            if (juce::Time::getMillisecondCounter() - requestTimeMs < giveUpMs)
                return;

            // The host refused or altered the request: fall back to the last size it did show.
            pendingPercent = 0;
            saveWhenConfirmed = false;

            // With nothing shown the last confirmed size is asked for again; with no confirmed
            // size nothing is requested.
            if (shown != 0)
                currentPercent = shown;

            if (currentPercent != 0)
                requestSize (currentPercent);
        }
    }
    else if (shown != 0)
    {
        // With no request pending, a size the host set by itself is followed.
        currentPercent = shown;
    }

    // Re-applying the current size picks a smaller one that fits without saving, so the user's
    // stored choice is kept.
    if (currentPercent > smallestInterfaceSize && ! shrinkRequested && ! fitsOnScreen (currentPercent))
    {
        // Once per stay on a screen that is too small; it may grow again only by the user's choice.
        shrinkRequested = true;
        beginCloseMenu();
        applyPercent (currentPercent, false);
        return;
    }

    // Back on a screen where the current size fits, a later move to a small screen may shrink it
    // again.
    if (currentPercent != 0 && fitsOnScreen (currentPercent))
        shrinkRequested = false;
}

// Three sources reach here: the host window, the menu box and the wrapped editor.
void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The window moved (perhaps to another screen) or changed size.
    if (&component == watchedTopLevel)
    {
        wake();
        return;
    }

    if (menuBox != nullptr && &component == menuBox.get())
    {
        positionMenu();
        return;
    }

    // Only a real change of the editor's own size goes on; moves and same-size callbacks stop
    // here.
    if (&component != wrappedEditor.get() || ! wasResized)
        return;

    if (wrappedEditor->getWidth() == naturalWidth && wrappedEditor->getHeight() == naturalHeight)
        return;

    naturalWidth = wrappedEditor->getWidth();
    naturalHeight = wrappedEditor->getHeight();
    // The menu's rows no longer match the new layout, and closing ends any fade, so the timer is
    // put back to the idle rate.
    closeMenuNow();
    startTimer (idleIntervalMs);

    // The size to keep is the pending one, else the current one, else the stored one, asked again
    // for the new natural size.
    const auto percent = pendingPercent != 0 ? pendingPercent : currentPercent != 0 ? currentPercent : storedPercent;
    applyPercent (percent, saveWhenConfirmed);
    resized();
}

//==============================================================================
void Surface::showMenu()
{
    // The menu stays shut while a request is pending or while another component is modal.
    if (pendingPercent != 0)
        return;

    if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal != menuBox.get())
        return;

    if (menuState == menuOpening || menuState == menuIsOpen)
        return;

    std::vector<int> entries;

    for (const auto size : interfaceSizes)
        if (fitsOnScreen (size))
            entries.push_back (size);

    // If no size fits the screen, the smallest one is offered alone.
    if (entries.empty())
        entries.push_back (smallestInterfaceSize);

    // An existing box, for example one still fading out, is reused when its rows carry the same
    // labels in the same order.
    auto menuMatches = [&] {
        if (menuBox == nullptr || menu == nullptr || menu->getRows().size() != entries.size())
            return false;

        for (size_t i = 0; i < entries.size(); ++i)
            if (menu->getRows()[i]->getButtonText() != juce::String (entries[i]) + "%")
                return false;

        return true;
    };

    if (! menuMatches())
    {
        closeMenuNow();

        menu = std::make_unique<Menu>();
        menu->setSize (menuWidth, (int) entries.size() * rowHeight + 2 * menuPadding);

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto entry = entries[i];
            auto& row = menu->addRow (
                std::make_unique<Row> (entry, entry == currentPercent, i == 0, i + 1 == entries.size(), menuFont));
            row.setBounds (0, (int) i * rowHeight + menuPadding, menuWidth, rowHeight);
            row.setEnabled (fitsOnScreen (entry));
            // The row holds a SafePointer because the click may come after the Surface is gone; it
            // is checked again after closing, and only a size that still fits is applied and
            // saved.
            row.onClick = [safeThis = juce::Component::SafePointer<Surface> (this), entry] {
                if (safeThis == nullptr)
                    return;

                if (safeThis->menuState == menuOpening || safeThis->menuState == menuIsOpen)
                    safeThis->beginCloseMenu();

                if (safeThis != nullptr && safeThis->fitsOnScreen (entry))
                    safeThis->applyPercent (entry, true);
            };
        }

        menuBox = std::make_unique<MenuBox> (*this, *menu, resizeButton.getBounds(), wrappedEditor.get());
        // menuBoxRef notices if the box is deleted elsewhere; closeMenuAsync relies on it.
        menuBoxRef = menuBox.get();
        menuBox->setLookAndFeel (&menuLook);
        menuBox->setArrowSize (0.0f);
        // Listening to the box lets positionMenu put it back whenever it moves or resizes.
        menuBox->addComponentListener (this);
        positionMenu();
        // A new box starts fully transparent; fadeMenuTo fades from whatever alpha the box has.
        menuBox->setAlpha (0.0f);
    }

    // Reused rows get a fresh current mark and enabled state, since the size or the screen may
    // have changed.
    for (const auto& row : menu->getRows())
    {
        row->setCurrent (row->getPercent() == currentPercent);
        row->repaint();
        row->setEnabled (fitsOnScreen (row->getPercent()));
    }

    // beginCloseMenu turned clicks off; reopening turns them back on.
    menuBox->setInterceptsMouseClicks (true, true);
    menuBox->setVisible (true);

    // Focus can only go to a box on screen (it always is when the button was clicked).
    if (! menuBox->isCurrentlyModal (false))
        menuBox->enterModalState (menuBox->isShowing(), nullptr, false);

    menuState = menuOpening;
    resizeButton.setMenuOpen (true);
    fadeMenuTo (1.0f);
}

// The box sits 84 px left of the button, so its 80 px width leaves a 4 px gap, and its bottom is 8
// px above the editor's; bounds are set only when they differ, since setBounds calls
// componentMovedOrResized, which calls this again.
void Surface::positionMenu()
{
    if (menuBox == nullptr || menu == nullptr)
        return;

    // The box was built with the border of its parent's look, not its own borderless one: its
    // size comes from the menu it shows.
    const auto height = menu->getHeight();
    const auto x = resizeButton.getX() - 84;
    const auto y = wrappedEditor->getHeight() - height - 8;

    if (menuBox->getX() != x || menuBox->getY() != y || menuBox->getWidth() != menuWidth
        || menuBox->getHeight() != height)
        menuBox->setBounds (x, y, menuWidth, height);
}

void Surface::fadeMenuTo (float alpha)
{
    if (menuBox == nullptr)
        return;

    // Starting from the current alpha lets a fade that reverses midway carry on without a jump.
    fadeFromAlpha = menuBox->getAlpha();
    fadeToAlpha = alpha;
    fadeStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (fadeIntervalMs);
}

void Surface::beginCloseMenu()
{
    if (menuBox == nullptr || menuState == menuClosed || menuState == menuClosing)
        return;

    menuState = menuClosing;
    // The fading box lets clicks through at once, and its modal state is ended later on the
    // message thread through a SafePointer.
    menuBox->setInterceptsMouseClicks (false, false);
    resizeButton.setMenuOpen (false);
    fadeMenuTo (0.0f);

    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<Surface> (this)] {
        if (safeThis != nullptr)
            safeThis->closeMenuAsync();
    });
}

void Surface::closeMenuAsync()
{
    // Skipped when showMenu reopened the box in the meantime or the box was deleted.
    if (menuState == menuClosing && menuBoxRef != nullptr && menuBox != nullptr)
        menuBox->exitModalState (0);
}

void Surface::closeMenuNow()
{
    // The listener and the look are detached before the box is destroyed, so neither refers to it
    // afterwards.
    if (menuBox != nullptr)
    {
        menuBox->removeComponentListener (this);
        menuBox->setLookAndFeel (nullptr);
        menuBox->exitModalState (0);
        menuBox->setVisible (false);
    }

    menuBoxRef = nullptr;
    menuBox.reset();
    menu.reset();
    menuState = menuClosed;
    resizeButton.setMenuOpen (false);
}
} // namespace vrkRescale
