/*
 * Lays three views over one another at full size and lets a selector decide which is visible.
 * Construction and each new choice both go through refreshUI(), which compares the selected id
 * with each view's number.
 */
#include "effect_ui/AudioVisualUI.h"

#include "effect_ui/graphs/FFTGraphView.h"
#include "effect_ui/graphs/Spectrogram.h"
#include "effects/spectral/AudioVisualAP.h"

namespace spinroll
{

AudioVisualUI::AudioVisualUI (AudioVisualAP& processor)
    : EffectEditor (processor, 0),
      spectrumView (std::make_unique<FFTGraphView> (&processor.getAnalyser())),
      scope (&processor),
      spectrogram (std::make_unique<Spectrogram> (&processor.getHistory()))
{
    addChildren ({ spectrumView.get(), &scope, spectrogram.get(), &viewSelector });
    viewSelector.addItem ("Input", input);
    viewSelector.addItem ("FFT", fft);
    viewSelector.addItem ("Histogram", histogram);
    // Selected silently before the callback exists, so the constructor has to call refreshUI()
    // itself to hide the other two views.
    viewSelector.setSelectedId (input, juce::dontSendNotification);
    viewSelector.onChange = [this] { refreshUI(); };
    refreshUI();
    setNaturalSize (600, 300, Layouts::fullAndCompact);
}

// Defined here because the header only forward-declares two of the views, and unique_ptr needs
// their full types to delete them.
AudioVisualUI::~AudioVisualUI() = default;

void AudioVisualUI::refreshUI()
{
    const auto shown = viewSelector.getSelectedId();
    scope.setVisible (shown == input);
    spectrumView->setVisible (shown == fft);
    spectrogram->setVisible (shown == histogram);
}

void AudioVisualUI::resized()
{
    viewSelector.setBounds (getWidth() / 2 - 30, 4, 60, 17);

    for (juce::Component* view :
         { static_cast<juce::Component*> (spectrumView.get()), static_cast<juce::Component*> (&scope),
           static_cast<juce::Component*> (spectrogram.get()) })
        view->setBounds (getLocalBounds());
}

juce::Component* AudioVisualAP::createNativeUI()
{
    return new AudioVisualUI (*this);
}

} // namespace spinroll
