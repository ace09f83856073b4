#pragma once

#include "ui/style/ColorShiftingComponent.h"

#include <array>

namespace spinroll
{
/** The panel that chooses which of an EQ's spectra are shown, how they are coloured and how long their window is. */
class FFT_Graph_Options : public ColorShiftingComponent
{
public:
    /** The numbers of all three are kept in the EQ's settings. */
    enum Display
    {
        output,
        inputAndOutput,
        difference
    };
    enum Colouring
    {
        spectrum,
        mono,
        highlight
    };
    enum Length
    {
        shortWindow,
        mediumWindow,
        longWindow
    };

    struct Choices
    {
        int display = inputAndOutput, colouring = highlight, length = mediumWindow;
    };

    FFT_Graph_Options();

    void setChoices (Choices newChoices);
    const Choices& getChoices() const noexcept { return choices; }

    /** Runs after each of the user's choices. */
    std::function<void()> onChange;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Row
    {
        const char* label;
        int Choices::*choice;
        juce::OwnedArray<juce::Button> buttons {};
    };

    void addButton (Row&, std::unique_ptr<juce::Button>);
    void refreshUI();

    Choices choices;
    std::array<Row, 3> rows {
        { { "type", &Choices::display }, { "color", &Choices::colouring }, { "length", &Choices::length } }
    };
};

} // namespace spinroll
