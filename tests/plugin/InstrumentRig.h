#pragma once

#include "core/ProbeProcessor.h"
#include "plugin/SpinrollProcessor.h"

namespace spinroll::test
{

/** The instrument as a host gets it, prepared, with its settings read and its strips faded in. */
struct InstrumentRig
{
    explicit InstrumentRig (double rate = defaultRate, int blockSize = 512) : host (*instrument, rate, blockSize)
    {
        waitUntilIdle();
        host.renderSilence (0.2);
    }

    void waitUntilIdle()
    {
        const auto isIdle = [this]
        {
            for (int index = 0; index < SpinrollProcessor::numPlayers; ++index)
                if (instrument->getPlayer (index).isLoading())
                    return false;

            return ! instrument->isBusy();
        };

        ASSERT_TRUE (waitUntil (isIdle));
        deliverMessages();
    }

    /** A file of one steady tone, which loading normalises to 0.707. */
    static juce::File writeTone (double hertz, double seconds = 4.0)
    {
        return writeWav (homeFolder().getChildFile ("tone" + juce::String (hertz) + ".wav"),
                         stereo (sine (hertz, seconds)));
    }

    void loadTone (double hertz, double seconds = 4.0)
    {
        instrument->loadAudio (writeTone (hertz, seconds));
        waitUntilIdle();
    }

    void pressPad (int playerIndex)
    {
        auto& pad = instrument->param (SpinrollProcessor::firstSnapshot + playerIndex);
        pad.setValue (1.0f);
        ASSERT_TRUE (waitUntil ([&] { return ! pad.isOn(); }));
    }

    /** Holds the deck at a speed as a hand on the mouse would. */
    void scratchAt (float speed)
    {
        auto& deck = instrument->getDeck();
        deck.setMouseScratching (true);
        deck.setMouseScratch (speed * 200.0f / deck.valueOf (DeckParam::sensitivity));
    }

    /** The last tenth of a second of a render that is long enough for every ramp to end. */
    Signal settledOutput (const Signal& input = silence (0.4))
    {
        const auto output = host.render (input);
        return { output.end() - toSamples (0.1, host.getSampleRate()), output.end() };
    }

    std::unique_ptr<SpinrollProcessor> instrument = SpinrollProcessor::create();
    TestHost host;
};

} // namespace spinroll::test
