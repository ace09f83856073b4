#pragma once

#include "core/InternalPlugin.h"

#include <juce_dsp/juce_dsp.h>

namespace spinroll
{

/** Convolves with the first channel of an audio file, trimmed, normalised and cut to three seconds. Until it has one,
    it passes the signal on. It reports a latency of one block, although it has none.
*/
class ConvolutionProcessor final : public InternalPlugin
{
public:
    enum Param
    {
        dryWet
    };

    /** The store's pack of impulse responses. */
    static constexpr const char* storePack = "Spacefetch";

    ConvolutionProcessor();
    ~ConvolutionProcessor() override;

    const juce::String getName() const override { return "Impulse Tester"; }
    juce::Component* createNativeUI() override;

    /** A new view of the impulse response, which the caller owns. */
    juce::Component* createIRGraph();

    // Any thread but the audio thread, also while audio runs

    /** The engine reads the file in the background and then fades over to it. Returns false, and changes nothing,
        for a file that is missing or is not audio.
    */
    bool loadImpulseFromFile (const juce::File& file);

    /** The file that was loaded last; empty before the first and after reset(). */
    juce::File getImpulseFile() const;

    /** Ends the reverberation and forgets the file. The impulse response itself stays in the engine. */
    void reset() override;

    void loadAudio (juce::File file) override { loadImpulseFromFile (file); }
    bool canLoadAudio() const override { return true; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void API_DownloadFinished (API_Adaptor::Response download) override;

private:
    void findInStore (const juce::String& relativePath, const juce::ValueTree& scene);

    juce::CriticalSection fileLock; ///< for the file; taken before engineLock
    juce::File impulseFile;

    juce::CriticalSection engineLock; ///< JUCE allows no call that overlaps processing; a load only posts a request
    juce::dsp::Convolution engine;

    int impulseSampleRate = 0;
    int longestBlock = 0;
    juce::File newestDownload; ///< message thread
};

} // namespace spinroll
