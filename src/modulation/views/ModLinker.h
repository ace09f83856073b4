#pragma once

#include "modulation/AutoMod.h"

namespace spinroll
{
class InternalPlugin;

/** The link button of one modulator's view. While it is on, a press on any knob links the modulator to that knob's
    parameter. Link mode is process-wide, so it is ended whenever the linker goes, is rebound or loses the focus.

    It hears the mouse everywhere, and passes on to its view what the view needs of that.
*/
class ModLinker : private juce::MouseListener,
                  private juce::ChangeListener
{
public:
    ModLinker (InternalPlugin& processorOfModulator, juce::Component& ownersView, juce::Button& linkButton);
    ~ModLinker() override;

    void setMod (AutoMod::Ptr modulator);
    bool isLinking() const noexcept { return current == this; }

    /** Whether the modulator is the one with the process-wide focus. */
    bool isFocused() const;
    void dropFocus();

    bool isMouseOverView() const
    {
        return isInView (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
    }

    /** Sets the parameter's depth for the modulator to 1; with a modifier key, toggles it between 0 and 1. */
    void link (MidiParam* param, juce::ModifierKeys keys) const;

    /** A press on the view, or on something in it, that links nothing. */
    std::function<void()> onPressInside;

    /** The mouse has entered or left something, or linking has started or ended. */
    std::function<void()> onStateChange;

private:
    void mouseEnter (const juce::MouseEvent&) override { notify(); }
    void mouseExit (const juce::MouseEvent&) override { notify(); }
    void mouseDown (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    bool isInView (const juce::Component* component) const { return component == &view || view.isParentOf (component); }
    void begin();
    void end();
    void finish();
    void notify() const { juce::NullCheckedInvocation::invoke (onStateChange); }

    static inline ModLinker* current = nullptr;

    InternalPlugin& processor;
    juce::Component& view;
    juce::Button& button;
    juce::SharedResourcePointer<MySharedData> sharedData;
    AutoMod::Ptr mod;
};
} // namespace spinroll
