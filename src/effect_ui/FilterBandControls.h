#pragma once

#include "ui/widgets/QM_ComboBox.h"
#include "ui/widgets/QM_IconComboBox.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class BalanciaEQAP;
class FilterBand;

/** A strip of controls for the parametric EQ's selected band. It follows the selection by itself, and its buttons and
    selectors do nothing while there is none. The EQ must outlive it.
*/
class FilterBandControls : public ColorShiftingComponent,
                           private juce::ChangeListener
{
public:
    explicit FilterBandControls (BalanciaEQAP& eqToShow);
    ~FilterBandControls() override;

    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    FilterBand* getSelectedBand() const;

    /** A control's callback, which edits the selected band and then tells the EQ's views. */
    std::function<void()> editingBand (std::function<void (FilterBand&)> edit);

    void takeColour (juce::Colour bandColour);

    BalanciaEQAP& eq;
    QM_Slider freqSlider, gainSlider, qSlider;
    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted };
    QM_IconComboBox typeSelector;
    QM_ComboBox orderSelector { "order" };
    juce::TextButton leftButton { "L" }, rightButton { "R" }, removeButton { "X" };
};

} // namespace spinroll
