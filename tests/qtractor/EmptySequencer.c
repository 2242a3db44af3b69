// SPDX-License-Identifier: ISC
// An ALSA sequencer with nobody else on it, preloaded into Qtractor on a
// machine without /dev/snd/seq (containers, CI): Qtractor starts neither of
// its engines without a sequencer, and this test needs only the audio one.
// Every sequencer call that takes a handle is answered here and never reaches
// alsa-lib; the plain-struct helpers (sizeof, get, set) stay alsa-lib's.
// Opening succeeds, ports and queues are numbered, output is swallowed,
// input never arrives, and there are no other clients to list.
#include <alsa/asoundlib.h>
#include <errno.h>
#include <poll.h>
#include <unistd.h>

// The handle is never looked into: only these functions see it.
static char handleStandIn;
static int quietPipe[2] = {-1, -1};
static int nextPort = 0;

int snd_seq_open(snd_seq_t** handle, const char* name, int streams, int mode) {
    (void)name, (void)streams, (void)mode;
    if (handle == NULL) return -EINVAL;
    if (quietPipe[0] < 0 && pipe(quietPipe) != 0) return -errno;
    *handle = (snd_seq_t*)&handleStandIn;
    return 0;
}

int snd_seq_close(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_client_id(snd_seq_t* handle) {
    (void)handle;
    return 128;
}

int snd_seq_set_client_name(snd_seq_t* handle, const char* name) {
    (void)handle, (void)name;
    return 0;
}

int snd_seq_create_simple_port(snd_seq_t* handle, const char* name, unsigned int caps,
                               unsigned int type) {
    (void)handle, (void)name, (void)caps, (void)type;
    return nextPort++;
}

int snd_seq_delete_simple_port(snd_seq_t* handle, int port) {
    (void)handle, (void)port;
    return 0;
}

int snd_seq_get_port_info(snd_seq_t* handle, int port, snd_seq_port_info_t* info) {
    (void)handle, (void)port, (void)info;
    return 0;
}

int snd_seq_set_port_info(snd_seq_t* handle, int port, snd_seq_port_info_t* info) {
    (void)handle, (void)port, (void)info;
    return 0;
}

int snd_seq_get_any_client_info(snd_seq_t* handle, int client, snd_seq_client_info_t* info) {
    (void)handle, (void)client, (void)info;
    return -ENOENT;
}

int snd_seq_get_any_port_info(snd_seq_t* handle, int client, int port, snd_seq_port_info_t* info) {
    (void)handle, (void)client, (void)port, (void)info;
    return -ENOENT;
}

int snd_seq_query_next_client(snd_seq_t* handle, snd_seq_client_info_t* info) {
    (void)handle, (void)info;
    return -ENOENT;
}

int snd_seq_query_next_port(snd_seq_t* handle, snd_seq_port_info_t* info) {
    (void)handle, (void)info;
    return -ENOENT;
}

int snd_seq_query_port_subscribers(snd_seq_t* handle, snd_seq_query_subscribe_t* subs) {
    (void)handle, (void)subs;
    return -ENOENT;
}

int snd_seq_subscribe_port(snd_seq_t* handle, snd_seq_port_subscribe_t* sub) {
    (void)handle, (void)sub;
    return -ENOENT;
}

int snd_seq_unsubscribe_port(snd_seq_t* handle, snd_seq_port_subscribe_t* sub) {
    (void)handle, (void)sub;
    return -ENOENT;
}

int snd_seq_alloc_queue(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_free_queue(snd_seq_t* handle, int q) {
    (void)handle, (void)q;
    return 0;
}

int snd_seq_control_queue(snd_seq_t* handle, int q, int type, int value, snd_seq_event_t* ev) {
    (void)handle, (void)q, (void)type, (void)value, (void)ev;
    return 0;
}

int snd_seq_get_queue_status(snd_seq_t* handle, int q, snd_seq_queue_status_t* status) {
    (void)handle, (void)q, (void)status;
    return 0;
}

int snd_seq_get_queue_tempo(snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) {
    (void)handle, (void)q, (void)tempo;
    return 0;
}

int snd_seq_set_queue_tempo(snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) {
    (void)handle, (void)q, (void)tempo;
    return 0;
}

int snd_seq_set_queue_timer(snd_seq_t* handle, int q, snd_seq_queue_timer_t* timer) {
    (void)handle, (void)q, (void)timer;
    return 0;
}

int snd_seq_remove_events(snd_seq_t* handle, snd_seq_remove_events_t* info) {
    (void)handle, (void)info;
    return 0;
}

int snd_seq_event_output(snd_seq_t* handle, snd_seq_event_t* ev) {
    (void)handle, (void)ev;
    return 0;
}

int snd_seq_event_output_direct(snd_seq_t* handle, snd_seq_event_t* ev) {
    (void)handle, (void)ev;
    return 0;
}

int snd_seq_drain_output(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_drop_output(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_drop_input(snd_seq_t* handle) {
    (void)handle;
    return 0;
}

int snd_seq_event_input(snd_seq_t* handle, snd_seq_event_t** ev) {
    (void)handle;
    if (ev != NULL) *ev = NULL;
    return -EAGAIN;
}

int snd_seq_event_input_pending(snd_seq_t* handle, int fetch) {
    (void)handle, (void)fetch;
    return 0;
}

// One descriptor that never becomes readable: the MIDI thread's poll waits on it.
int snd_seq_poll_descriptors_count(snd_seq_t* handle, short events) {
    (void)handle, (void)events;
    return 1;
}

int snd_seq_poll_descriptors(snd_seq_t* handle, struct pollfd* pfds, unsigned int space,
                             short events) {
    (void)handle;
    if (pfds == NULL || space < 1) return 0;
    pfds[0].fd = quietPipe[0];
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}
