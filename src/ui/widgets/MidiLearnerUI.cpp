/*
 * Connects two buttons and two text fields to a parameter held by weak reference. The buttons send
 * menu ids to the parameter's midiMenuCallback(), and its change messages cause a repaint, in
 * which getStatusText() reads the state afresh. setParam() is the one place where the listener is
 * added and removed.
 */
#include "ui/widgets/MidiLearnerUI.h"

#include "core/params/MidiParam.h"
#include "support/JuceCompat.h"

namespace spinroll
{
MidiLearnerUI::MidiLearnerUI (MidiParam* parameter)
{
    for (const auto& [button, itemId] : { std::pair (&learnButton, MidiLearner::addTriggerId),
                                          std::pair (&clearButton, MidiLearner::clearShortcutsId) })
    {
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        // The id is copied into the lambda because the loop variable is gone by the time of a
        // click. The parameter is tested at each click, since it may have been deleted meanwhile.
        button->onClick = [this, id = itemId]
        {
            if (param != nullptr)
                param->midiMenuCallback (id);

            repaint();
        };
        addAndMakeVisible (button);
    }

    setParam (parameter);
    setSize (300, 150);
}

MidiLearnerUI::~MidiLearnerUI()
{
    // Takes this panel off the parameter's listener list, as the parameter may live on.
    setParam (nullptr);
}

void MidiLearnerUI::setParam (MidiParam* parameter)
{
    if (param != nullptr)
        param->removeChangeListener (this);

    param = parameter;

    if (param != nullptr)
        param->addChangeListener (this);

    repaint();
}

juce::String MidiLearnerUI::getStatusText() const
{
    if (param == nullptr)
        return {};

    // Learning comes first, so a parameter that is already mapped still shows that it is waiting
    // for a new message.
    if (param->isMidiLearnEnabled())
        return "Learning";

    const auto mapping = param->getMapping (0);
    return mapping.has_value() ? mapping->message.getDescription() : "not mapped";
}

void MidiLearnerUI::paint (juce::Graphics& g)
{
    constexpr float nameHueShift = 0.15f;

    if (param == nullptr)
        return;

    const auto paintField =
        [&g] (juce::Rectangle<int> area, juce::Colour fill, juce::Colour ink, const juce::String& text)
    {
        g.setColour (fill);
        g.fillRect (area);
        g.setColour (ink);
        g.drawFittedText (text, area.reduced (4, 0), juce::Justification::centredLeft, 1);
    };
    // The fields start at the learn button's right edge, so they follow the layout made in
    // resized().
    const auto top = getLocalBounds().withLeft (learnButton.getRight()).reduced (4, 0).withHeight (getHeight() / 2);

    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    paintField (top, findColour (Palette::panelLight).withRotatedHue (nameHueShift),
                findColour (Palette::text).withRotatedHue (nameHueShift), param->getName());
    paintField (top.withY (top.getBottom() + 2),
                findColour (param->isMidiLearnEnabled() ? Palette::panel : Palette::panelLight),
                findColour (Palette::text), getStatusText());
}

void MidiLearnerUI::resized()
{
    learnButton.setBounds (0, 0, 40, getHeight() / 2);
    clearButton.setBounds (learnButton.getBounds().withY (learnButton.getBottom()));
}
} // namespace spinroll
