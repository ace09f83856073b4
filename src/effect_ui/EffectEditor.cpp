/*
 * Gives the effects' editors a slider for each parameter and ties their change messages to the
 * editor's lifetime. Sliders are added in the order of the processor's list, so a parameter's
 * index also finds its slider. A derived constructor adds its views and sources first and sets the
 * size after them, since that runs its resized().
 */
#include "effect_ui/EffectEditor.h"

#include "core/InternalPlugin.h"
#include "modulation/views/GraphPainting.h"
#include "ui/style/Painting.h"

namespace spinroll
{

void place (juce::Component& component, double x, double y, double width, double height)
{
    component.setBounds (truncated ((float) x, (float) y, (float) width, (float) height));
}

EffectEditor::EffectEditor (InternalPlugin& processor, int maxNumSliders)
{
    for (auto* parameter : processor.getParams())
        if (sliders.size() < maxNumSliders)
            addAndMakeVisible (sliders.add (std::make_unique<QM_Slider> (parameter)));
}

// Each source must still exist here; one left registered would go on calling a deleted editor.
EffectEditor::~EffectEditor()
{
    for (auto* source : sources)
        source->removeChangeListener (this);
}

QM_Slider& EffectEditor::slider (int paramIndex) const noexcept
{
    jassert (juce::isPositiveAndBelow (paramIndex, sliders.size()));
    return *sliders.getUnchecked (paramIndex);
}

// Without a compact layout the limits stay at zero, so this is never true.
bool EffectEditor::isCompact() const noexcept
{
    return getWidth() < compactBelow.x || getHeight() < compactBelow.y;
}

void EffectEditor::setNaturalSize (int width, int height, Layouts layouts)
{
    // Must precede setSize(), whose resized() may already ask isCompact().
    if (layouts == Layouts::fullAndCompact)
    {
        getProperties().set (ViewProperty::miniview, true);
        compactBelow = { width, height };
    }

    setSize (width, height);
}

void EffectEditor::listenTo (juce::ChangeBroadcaster& source)
{
    sources.add (&source);
    source.addChangeListener (this);
}

void EffectEditor::addChildren (std::initializer_list<juce::Component*> children)
{
    for (auto* child : children)
        addAndMakeVisible (child);
}

void EffectEditor::relabel (int paramIndex, const juce::String& text)
{
    slider (paramIndex).rename (text);
}

void EffectEditor::fillWith (juce::Component& mainView)
{
    for (auto* child : getChildren())
        child->setBounds (child == &mainView ? getLocalBounds() : juce::Rectangle<int>());
}

} // namespace spinroll
