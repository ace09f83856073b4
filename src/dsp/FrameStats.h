#pragma once

#include <complex>
#include <span>

namespace spinroll
{

/** Summary statistics of one array of an analysed frame. Positions are indices into that array. */
struct FrameStats
{
    static constexpr float floorDb = -100.0f;

    /** Sets everything but the three time fields. */
    void refreshStats (std::span<const float> values) noexcept;

    /** Sets the sum, the maximum and its index, the norm, the energy, the variance and the deviation of the magnitudes
        in the lower half of a spectrum. The centroid becomes the bin at which the running sum of magnitudes reaches
        half the norm, and the spread a quarter of the bin at which it reaches the norm.
    */
    void refreshSpectrumStats (std::span<const std::complex<float>> spectrum) noexcept;

    /** Sets the three time fields. */
    void refreshTimeStats (std::span<const float> samples) noexcept;

    float sum = 0.0f;
    float maximum = 0.0f, minimum = 0.0f;
    float maxIndex = -1.0f, minIndex = -1.0f; ///< of the first such value
    float norm = 0.0f;                        ///< the root of the energy
    float levelDb = floorDb;                  ///< of 2 x norm / count
    float positiveLevelDb = floorDb;          ///< the same, of the positive values alone
    float energy = 0.0f;                      ///< the sum of squares
    float variance = 0.0f, stdDev = 0.0f;
    float centroid = -1.0f, spread = -1.0f; ///< weighted by magnitude
    float centreSum = 0.0f;                 ///< within the spread around the centroid
    float energyCentroid = -1.0f, energySpread = -1.0f;
    float centreEnergy = 0.0f;  ///< within the spread around the centroid
    float flatnessDb = floorDb; ///< the geometric over the arithmetic mean of the squares
    float timeSum = 0.0f, timeEnergy = 0.0f, timeStdDev = 0.0f;
    float meanAbsDeviation = 0.0f; ///< in standard deviations; not a number for an empty array
};

} // namespace spinroll
