/*
 * Fills a combo box with pictures of waveforms, traced from the tables of a generator that the box
 * owns. The setters and matchWaveGen() pass settings to that generator, and redrawIcons() rebuilds
 * the items from its tables. The box listens to the generator from its constructor until its
 * destructor.
 */
#include "ui/widgets/WaveformComboBox.h"

#include "dsp/WaveGenerator.h"

namespace spinroll
{
namespace
{
/** One and a half cycles, from three quarters into the first. */
juce::Path traceWave (const std::vector<float>& table, int width, float height)
{
    juce::Path path;

    // The modulo below needs a table that is not empty.
    if (table.empty())
        return path;

    for (int x = 0; x < width; ++x)
    {
        // For 1000 samples and a width of 100, x = 0 reads sample 750 and x = 50 reads 1500,
        // wrapped to 500. The height is negated because y grows downwards.
        const auto index =
            static_cast<size_t> (static_cast<double> (table.size()) * (0.75 + 1.5 * x / width)) % table.size();
        const juce::Point point (static_cast<float> (x), -height * table[index]);

        if (x == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    // Without the tick, what little ripple a flat wave has would be stretched to fill the box.
    if (const auto bounds = path.getBounds(); ! bounds.isEmpty() && bounds.getHeight() < 0.1f)
    {
        // The tick is a tenth as high as the wave is wide, so scaling the path to the box leaves
        // the ripple small.
        path.startNewSubPath (0.0f, -0.05f * bounds.getWidth());
        path.lineTo (0.0f, 0.05f * bounds.getWidth());
    }

    return path;
}
} // namespace

WaveformComboBox::WaveformComboBox (const juce::String& name)
    : QM_IconComboBox (name), generator (std::make_unique<WaveGenerator>())
{
    generator->addChangeListener (this);
}

WaveformComboBox::~WaveformComboBox()
{
    generator->removeChangeListener (this);
}

void WaveformComboBox::matchWaveGen (WaveGenerator* other)
{
    if (other == nullptr)
        return;

    setSkew (other->getSkew());
    setPhase (other->getPhaseTarget());
    setStereo (other->isStereo());
    setHardSync (other->isHardSync());
    setToneOffset (other->getToneOffset());
    generator->setBlepOvertoneDepth (other->getBlepOvertoneDepth());
}

void WaveformComboBox::setSkew (float skew)
{
    generator->setSkew (skew);
}

void WaveformComboBox::setPhase (float phase)
{
    generator->setPhase (phase);
}

void WaveformComboBox::setStereo (bool stereo)
{
    generator->setStereo (stereo);
}

void WaveformComboBox::setHardSync (bool hardSync)
{
    generator->setHardSync (hardSync);
}

void WaveformComboBox::setToneOffset (float semitones)
{
    generator->setToneOffset (semitones);
}

void WaveformComboBox::resized()
{
    QM_IconComboBox::resized();

    // redrawIcons() does nothing while the box has no area, so the first real size asks for a
    // refresh. Once there are items, a new size no longer does.
    if (getNumItems() == 0 && ! getLocalBounds().isEmpty())
        generator->triggerRefresh();
}

void WaveformComboBox::redrawIcons()
{
    if (getLocalBounds().isEmpty())
        return;

    const auto addOutline = [this] (const juce::Path& path, float thickness)
    {
        juce::DrawablePath icon;
        icon.setPath (path);
        icon.setFill (juce::Colours::transparentBlack);
        icon.setStrokeFill (juce::Colours::lightgrey);
        icon.setStrokeType (juce::PathStrokeType (thickness, juce::PathStrokeType::curved));
        addIconItem (icon);
    };

    // Items are appended, so the old ones must go first. The order in which they are added here is
    // their order in the list.
    clearItems();

    for (const auto type :
         { WaveType::sine, WaveType::fallingSaw, WaveType::risingSaw, WaveType::triangle, WaveType::square })
        addOutline (traceWave (generator->getTable (type), getWidth(), static_cast<float> (getHeight())), 3.0f);

    addOutline (getIconPath (Icon::noiseIcon), 1.5f);
}
} // namespace spinroll
