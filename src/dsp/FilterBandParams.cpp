#include "core/params/MidiParam.h"
#include "dsp/FilterBand.h"

namespace spinroll
{

namespace
{
constexpr float lowestQ = 0.1f;
constexpr float highestQ = 12.0f;
} // namespace

void FilterBand::setParams (MidiParam* newFreqParam, MidiParam* newGainParam, MidiParam* newQParam)
{
    freqParam = newFreqParam;
    gainParam = newGainParam;
    qParam = newQParam;
}

MidiParam* FilterBand::getFreqParam() const noexcept
{
    return freqParam;
}

MidiParam* FilterBand::getGainParam() const noexcept
{
    return gainParam;
}

MidiParam* FilterBand::getQParam() const noexcept
{
    return qParam;
}

void FilterBand::refreshRanges()
{
    // The resonances of a cascade's sections multiply.
    const bool resonates = filterType == FilterType::lowPass || filterType == FilterType::highPass;

    if (auto* parameter = getQParam())
        parameter->setMaxRange (lowestQ, resonates ? highestQ / static_cast<float> (order) : highestQ);
}

} // namespace spinroll
