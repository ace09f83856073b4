/*
 * Builds one column for each modulator, a depth slider above an icon button, and throws all of
 * them away and builds them anew when the processor's list changes. A slider writes straight to
 * the parameter's scalar for its modulator; a button closes the panel and opens the automation
 * instead. Closing and taking the focus share one asynchronous update, which keeps the panel from
 * being deleted inside its own callbacks.
 */
#include "modulation/views/ModMixer.h"

#include "modulation/views/GraphPainting.h"
#include "modulation/views/ModViewHelpers.h"
#include "ui/frame/FramePanels.h"

namespace spinroll
{
namespace
{
constexpr int margin = 10;
constexpr int widthPerMod = 30;
constexpr int naturalHeight = 150;
constexpr int columnPitch = 28;
constexpr int columnWidth = 21;
constexpr int buttonHeight = 26;
constexpr int gap = 4;
} // namespace

ModMixer::ModMixer (InternalPlugin* processorToShow, int indexOfParam)
    : processor (*processorToShow), paramIndex (indexOfParam)
{
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    processor.modsChangedBroadcaster.addChangeListener (this);
    processor.addChangeListener (this);
    refreshUI();
}

ModMixer::~ModMixer()
{
    processor.removeChangeListener (this);
    processor.modsChangedBroadcaster.removeChangeListener (this);
}

void ModMixer::refreshUI()
{
    sliders.clear();
    iconButtons.clear();

    // No columns are built while the processor loads or saves; changeListenerCallback() makes up
    // for it later.
    for (int i = 0; i < processor.getNumMods() && ! processor.isLoadingOrSaving(); ++i)
        addColumn (i);

    resized();
    repaint();
}

void ModMixer::addColumn (int modIndex)
{
    const auto mod = processor.getMod (modIndex);

    if (mod == nullptr)
        return;

    auto* param = processor.getControlParameter (paramIndex);
    auto* slider = sliders.add (new ModSlider (mod));

    if (param != nullptr)
    {
        // setDepth() sends no notification, so filling in the slider does not write back to the
        // parameter.
        slider->setDepth (param->getParam()->getModScalar (modIndex));
        slider->onValueChange = [param, slider, modIndex]
        {
            param->getParam()->setModScalar (modIndex, slider->getDepth());
            param->sendChangeMessage();
        };
    }

    auto* button = iconButtons.add (
        new juce::DrawableButton ("mod " + juce::String (modIndex + 1), juce::DrawableButton::ImageFitted));
    // The button copies the image, so the temporary icon may go at the end of the statement.
    button->setImages (
        modViews::makeOutlinedIcon (mod->getIcon(), { mod->getColour() }, mod->getColour().withAlpha (0.1f)).get());
    button->onClick = [this, param, modIndex]
    {
        // This only schedules the deletion, so the members used on the next line still exist.
        close();
        processor.showAutomation (param, modIndex);
    };

    // The focus stays with the panel, so that rebuilding the columns does not close it.
    for (auto* control : std::initializer_list<juce::Component*> { slider, button })
    {
        control->setWantsKeyboardFocus (false);
        addAndMakeVisible (control);
    }
}

void ModMixer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from the processor itself rebuild only on a differing count, for example when
    // loading had left the panel empty. Otherwise each depth change could replace the slider being
    // dragged.
    if (source == &processor.modsChangedBroadcaster || sliders.size() != processor.getNumMods())
        refreshUI();
}

void ModMixer::closeUnlessFocused()
{
    // Counts the children as well, so focus that moves within the panel does not close it.
    if (! hasKeyboardFocus (true))
        close();
}

void ModMixer::close()
{
    // Off the desktop the panel belongs to whoever holds it and must not delete itself. On the
    // desktop it does, so no other owner may then remain.
    isClosing = isOnDesktop();
    triggerAsyncUpdate();
}

void ModMixer::handleAsyncUpdate()
{
    if (isClosing)
        delete this;
    else if (isOnDesktop() && isShowing())
        grabKeyboardFocus();
}

void ModMixer::paint (juce::Graphics& g)
{
    paintAsSmallContainer (g, this);
}

void ModMixer::resized()
{
    // Three modulators need 3 * 30 + 10 = 100 pixels. Growing calls resized() again, and that
    // second call places the columns. The panel never shrinks here.
    if (const auto neededWidth = processor.getNumMods() * widthPerMod + margin; getWidth() < neededWidth)
    {
        setSize (neededWidth, naturalHeight);
        return;
    }

    for (int i = 0; i < sliders.size(); ++i)
    {
        // At a height of 150 the column runs from 10 to 146: the button takes 120 to 146 and the
        // slider 10 to 116.
        auto column = juce::Rectangle (i * columnPitch + margin, 0, columnWidth, getHeight())
                          .withTrimmedTop (margin)
                          .withTrimmedBottom (gap);
        iconButtons[i]->setBounds (column.removeFromBottom (buttonHeight));
        sliders[i]->setBounds (column.withTrimmedBottom (gap));
    }
}

std::unique_ptr<juce::Component> createModMixer (InternalPlugin& processor, int paramIndex)
{
    return std::make_unique<ModMixer> (&processor, paramIndex);
}
} // namespace spinroll
