#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class InternalPlugin;
class QM_Button;

/** The base of a deck's and a sample player's panels: a press anywhere in it gives its processor the focus. */
class ProcessorPanel : public ColorShiftingComponent,
                       public juce::SettableTooltipClient
{
public:
    /** The processor may be null. */
    ProcessorPanel (InternalPlugin* processor, const juce::String& name, const juce::String& tooltip);

    void paint (juce::Graphics&) override { refreshColors(); }
    void mouseDown (const juce::MouseEvent&) override;

protected:
    void setProcessor (InternalPlugin* processor);

    /** Gives the panel its id, the dragging-hand cursor and the keyboard focus of a deck's panels. */
    void makeDeckPanel (const juce::String& idPrefix, int deckIndex);

    /** Adds the pair of buttons that resync a deck and hold it in slip mode. */
    void addSyncButtons (QM_Button& sync, QM_Button& slip);

    void addAll (std::initializer_list<juce::Component*> children);

private:
    juce::WeakReference<InternalPlugin> shownProcessor;
};
} // namespace spinroll
