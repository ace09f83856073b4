#pragma once

namespace spinroll
{

/** Picks one sample in every few of each block, for a scope's queue. */
class ScopeDecimator
{
public:
    explicit ScopeDecimator (int samplesPerValue) : step (samplesPerValue) {}

    /** Calls take (index) for each sample that is picked from a block of this length. */
    template <typename Take>
    void pick (int numSamples, Take&& take)
    {
        for (int index = phase; index + step <= numSamples; index += step)
            take (index);

        phase = (phase + numSamples) % step;
    }

private:
    const int step;
    int phase = 0;
};

} // namespace spinroll
