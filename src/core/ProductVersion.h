#pragma once

namespace spinroll
{
/** The version that every processor reports, that presets record and that the about box shows. */
inline constexpr const char* processorVersion = "9.15";
} // namespace spinroll
