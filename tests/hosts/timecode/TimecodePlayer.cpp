// A JACK client that plays timecode for a while and ends: a stereo quadrature carrier on "timecode_1" and
// "timecode_2", and optionally a plain tone on "tone_1" and "tone_2".
//
//     spinroll_timecode_player NAME CARRIER_HZ SECONDS [TONE_HZ]
//
// A positive carrier puts the right channel a quarter period ahead of the left, a negative one a quarter period
// behind. The ports connect to nothing by themselves.

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <thread>

namespace
{
constexpr float amplitude = 0.5f;

struct Player
{
    jack_port_t* timecode[2] {};
    jack_port_t* tone[2] {};
    double carrierHz = 0.0, toneHz = 0.0, rate = 48000.0;
    double carrierPhase = 0.0, tonePhase = 0.0; // in turns
};

/** Steps a phase in turns by one sample, kept in [0, 1) so that a long run keeps its precision. */
double advance (double phase, double hertz, double rate)
{
    phase += hertz / rate;
    return phase - std::floor (phase);
}

int process (jack_nframes_t frames, void* arg)
{
    auto& player = *static_cast<Player*> (arg);
    constexpr auto twoPi = 2.0 * std::numbers::pi;
    auto* left = static_cast<float*> (jack_port_get_buffer (player.timecode[0], frames));
    auto* right = static_cast<float*> (jack_port_get_buffer (player.timecode[1], frames));
    float* tone[2] {};

    for (int side = 0; side < 2; ++side)
        if (player.tone[side] != nullptr)
            tone[side] = static_cast<float*> (jack_port_get_buffer (player.tone[side], frames));

    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const auto angle = twoPi * player.carrierPhase;
        left[i] = amplitude * (float) std::sin (angle);
        right[i] = amplitude * (float) std::sin (angle + std::numbers::pi / 2.0);
        player.carrierPhase = advance (player.carrierPhase, player.carrierHz, player.rate);

        if (tone[0] != nullptr)
        {
            tone[0][i] = tone[1][i] = amplitude * (float) std::sin (twoPi * player.tonePhase);
            player.tonePhase = advance (player.tonePhase, player.toneHz, player.rate);
        }
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s NAME CARRIER_HZ SECONDS [TONE_HZ]\n", argv[0]);
        return 2;
    }

    Player player;
    player.carrierHz = std::atof (argv[2]);
    const auto seconds = std::atof (argv[3]);
    player.toneHz = argc > 4 ? std::atof (argv[4]) : 0.0;

    auto* client = jack_client_open (argv[1], JackNoStartServer, nullptr);

    if (client == nullptr)
    {
        std::fprintf (stderr, "No JACK server to play to.\n");
        return 1;
    }

    player.rate = jack_get_sample_rate (client);
    const char* const timecodeNames[] { "timecode_1", "timecode_2" };
    const char* const toneNames[] { "tone_1", "tone_2" };

    for (int side = 0; side < 2; ++side)
    {
        player.timecode[side] =
            jack_port_register (client, timecodeNames[side], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);

        if (player.toneHz > 0.0)
            player.tone[side] =
                jack_port_register (client, toneNames[side], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    }

    jack_set_process_callback (client, process, &player);

    if (jack_activate (client) != 0)
    {
        std::fprintf (stderr, "The JACK client did not start.\n");
        return 1;
    }

    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));

    // The server drops the client as the process ends: JACK's own close can hang there, so it is not called.
    std::fflush (stdout);
    std::_Exit (0);
}
