// SPDX-License-Identifier: ISC
// vodrin-jack-capture: records what a JACK client plays while the JACK
// transport rolls from frame 0, for tests that let a host (Qtractor) play a
// session through the plug-in.
//
//   vodrin-jack-capture OUT.raw FRAMES SOURCE_PORT...
//
// Connects one input per source port, moves the transport to 0, waits a
// second for the host to seek, starts the transport, writes FRAMES frames of
// the sources (32-bit float, interleaved, host byte order) from the first
// rolling period on, stops the transport and exits 0; exits 1 with a message
// when JACK, the ports or the time (30 s) fail.
#include <jack/jack.h>
#include <jack/transport.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Capture {
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    std::vector<float> frames;  // interleaved
    size_t wanted = 0;
    std::atomic<size_t> taken{0};
};

int onProcess(jack_nframes_t count, void* arg) {
    auto* capture = static_cast<Capture*>(arg);
    jack_position_t position;
    if (jack_transport_query(capture->client, &position) != JackTransportRolling) return 0;
    const size_t channels = capture->ports.size();
    size_t taken = capture->taken.load(std::memory_order_relaxed);
    std::vector<const float*> sources(channels);
    for (size_t c = 0; c < channels; ++c)
        sources[c] = static_cast<const float*>(jack_port_get_buffer(capture->ports[c], count));
    for (jack_nframes_t i = 0; i < count && taken < capture->wanted; ++i, ++taken)
        for (size_t c = 0; c < channels; ++c) capture->frames[taken * channels + c] = sources[c][i];
    capture->taken.store(taken, std::memory_order_release);
    return 0;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "vodrin-jack-capture: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return fail("usage: vodrin-jack-capture OUT.raw FRAMES SOURCE_PORT...");
    Capture capture;
    capture.wanted = std::strtoul(argv[2], nullptr, 10);
    const size_t channels = static_cast<size_t>(argc - 3);
    capture.frames.assign(capture.wanted * channels, 0.0f);
    jack_status_t status;
    capture.client = jack_client_open("vodrin-capture", JackNoStartServer, &status);
    if (capture.client == nullptr) return fail("no JACK server");
    for (size_t c = 0; c < channels; ++c) {
        const std::string name = "in_" + std::to_string(c + 1);
        jack_port_t* port = jack_port_register(capture.client, name.c_str(),
                                               JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (port == nullptr) return fail("cannot register " + name);
        capture.ports.push_back(port);
    }
    jack_set_process_callback(capture.client, onProcess, &capture);
    if (jack_activate(capture.client) != 0) return fail("cannot activate");
    for (size_t c = 0; c < channels; ++c)
        if (jack_connect(capture.client, argv[3 + c], jack_port_name(capture.ports[c])) != 0)
            return fail(std::string("cannot connect ") + argv[3 + c]);
    // A host seeks its files when the transport moves: it does so standing
    // still, and rolls from 0 once it has had the time.
    jack_transport_stop(capture.client);
    jack_transport_locate(capture.client, 0);
    for (int waited = 0; waited < 500; ++waited) {
        jack_position_t position;
        if (jack_transport_query(capture.client, &position) == JackTransportStopped &&
            position.frame == 0)
            break;
        usleep(10000);
    }
    usleep(1000000);
    jack_transport_start(capture.client);
    for (int waited = 0; capture.taken.load(std::memory_order_acquire) < capture.wanted; ++waited) {
        if (waited > 3000) {
            jack_transport_stop(capture.client);
            jack_client_close(capture.client);
            return fail("the transport did not roll long enough");
        }
        usleep(10000);
    }
    jack_transport_stop(capture.client);
    jack_deactivate(capture.client);
    jack_client_close(capture.client);
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return fail(std::string("cannot write ") + argv[1]);
    const bool written = std::fwrite(capture.frames.data(), sizeof(float), capture.frames.size(),
                                     out) == capture.frames.size();
    return std::fclose(out) == 0 && written ? 0 : fail("write failed");
}
