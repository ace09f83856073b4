/*
 * Turns a toggle button into a link mode of which at most one is on in the process, held in the
 * static current. begin() claims the mode and publishes the modulator's colour and focus in the
 * shared data. Presses from the whole desktop then reach mouseDown(), which has link() write to
 * the pressed knob's parameter. finish() also gives up the focus, while end() leaves it alone.
 */
#include "modulation/views/ModLinker.h"

#include "core/InternalPlugin.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
namespace
{
// A press can land on a child of a knob, so the parents are searched too. A null component gives
// null.
QM_Slider* findKnobAt (juce::Component* pressed)
{
    if (auto* knob = dynamic_cast<QM_Slider*> (pressed); knob != nullptr || pressed == nullptr)
        return knob;

    return pressed->findParentComponentOfClass<QM_Slider>();
}
} // namespace

ModLinker::ModLinker (InternalPlugin& processorOfModulator, juce::Component& ownersView, juce::Button& linkButton)
    : processor (processorOfModulator), view (ownersView), button (linkButton)
{
    button.setClickingTogglesState (true);
    button.onClick = [this] { button.getToggleState() ? begin() : finish(); };

    sharedData->addChangeListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

ModLinker::~ModLinker()
{
    // Cleared first, because end() would otherwise notify an owner that may be half destroyed.
    onStateChange = nullptr;
    end();

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    sharedData->removeChangeListener (this);
}

void ModLinker::setMod (AutoMod::Ptr modulator)
{
    end();
    mod = std::move (modulator);
}

bool ModLinker::isFocused() const
{
    return mod != nullptr && sharedData->getFocusedMod() == mod.get();
}

void ModLinker::dropFocus()
{
    if (isFocused())
        sharedData->setFocusedMod (nullptr);
}

void ModLinker::begin()
{
    // Must come before the lines below: the other linker's end() clears both current and
    // modAssigning.
    if (current != nullptr && current != this)
        current->end();

    current = this;
    sharedData->modAssigning = true;
    sharedData->modAssignColour = mod->getColour();
    sharedData->setFocusedMod (mod.get());
    notify();
}

void ModLinker::end()
{
    // Comes before the early return, as ModSelector also lights this button for the focus alone. A
    // notification would run onClick and so finish().
    button.setToggleState (false, juce::dontSendNotification);

    if (! isLinking())
        return;

    current = nullptr;
    sharedData->modAssigning = false;
    notify();
}

void ModLinker::finish()
{
    dropFocus();
    end();
}

void ModLinker::link (MidiParam* param, juce::ModifierKeys keys) const
{
    const auto index = processor.indexOfMod (mod.get());

    if (param == nullptr || index < 0)
        return;

    auto& value = *param->getParam();
    // With Shift held, a depth of 0.5 becomes 0 and the next press makes it 1. Without a modifier
    // key the result is 1 whatever it was.
    const auto unlinks = keys.isAnyModifierKeyDown() && value.getModScalar (index) != 0.0f;
    value.setModScalar (index, unlinks ? 0.0f : 1.0f);
    param->sendChangeMessage();
}

void ModLinker::mouseDown (const juce::MouseEvent& event)
{
    auto* knob = sharedData->modAssigning ? findKnobAt (event.eventComponent) : nullptr;

    if (knob == nullptr)
    {
        if (isInView (event.eventComponent))
            juce::NullCheckedInvocation::invoke (onPressInside);
    }
    else if (isLinking())
    {
        link (knob->getMidiParam(), event.mods);

        // A held modifier key keeps the mode on, so that several knobs can be linked in a row.
        if (! event.mods.isAnyModifierKeyDown())
            finish();
    }
}

void ModLinker::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! isFocused())
        end();
}
} // namespace spinroll
