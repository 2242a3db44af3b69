// SPDX-License-Identifier: ISC
// A reproducer that shares no code with vodrin-render: runs one LV2 plug-in
// (by URI, through lilv alone) over the same noise twice, in blocks of 512
// and of another length, and prints the largest difference of the outputs.
// Usage: lv2-block-split URI [BLOCK]
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Feeds one plug-in the same repeatable noise in two block lengths and compares the outputs sample
// by sample. main finds the plug-in and calls run twice; each call makes a fresh instance, so no
// filter state passes from the first run to the second. run offers the URI map and the
// block-length option, connects the ports, then loops over the blocks and copies the audio out.
// The URI table serves both runs and grows only through map, since a URI's place in it decides its
// ID.
#define FRAMES 44100
#define MAX_PORTS 256
#define MAX_URIS 64

static char uris[MAX_URIS][256];
static int uriCount = 0;

// IDs are the table index plus one, because LV2 keeps 0 for failure, which is also the answer to a
// new URI once the table is full. The first URI asked for gets 1, and gets 1 again later.
static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri) {
    (void)handle;
    for (int i = 0; i < uriCount; ++i)
        if (strcmp(uris[i], uri) == 0) return (LV2_URID)(i + 1);
    if (uriCount == MAX_URIS) return 0;
    snprintf(uris[uriCount], sizeof uris[0], "%s", uri);
    return (LV2_URID)++uriCount;
}

// Depends on frame and channel alone, so a sample is the same whichever block it falls in. The
// masked 24 bits divide to 0 through 1, giving -0.5 through 0.5.
static float noiseAt(long frame, int channel) {
    unsigned x = (unsigned)(frame * 2654435761u) ^ (unsigned)(channel * 40503u + 7u);
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return ((float)(x & 0xffffff) / 16777215.0f - 0.5f);
}

// Runs the plug-in over FRAMES frames in blocks of `block`; out holds every
// output channel one after the other.
static int run(LilvWorld* world, const LilvPlugin* plugin, int block, float* out, int* outs) {
    LV2_URID_Map mapData = {NULL, map};
    LV2_Feature mapFeature = {LV2_URID__map, &mapData};
    // Must not exceed the row length of buffers, nor fall below the largest block main lets
    // through; all three are 4096.
    int32_t maxBlock = 4096;
    LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0,
                                     map(NULL, LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock,
                                     map(NULL, LV2_ATOM__Int), &maxBlock},
                                    {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL}};
    LV2_Feature optionsFeature = {LV2_OPTIONS__options, options};
    LV2_Feature boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, NULL};
    const LV2_Feature* features[] = {&mapFeature, &optionsFeature, &boundedFeature, NULL};
    LilvInstance* instance = lilv_plugin_instantiate(plugin, 44100.0, features);
    if (instance == NULL) return -1;
    LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* atom = lilv_new_uri(world, LV2_ATOM__AtomPort);
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    static float controls[MAX_PORTS];
    static float buffers[MAX_PORTS][4096];
    // 64-bit words give each sequence the 8-byte alignment that LV2 atoms require.
    static uint64_t atoms[MAX_PORTS][1024];
    int audioIn[MAX_PORTS], audioOut[MAX_PORTS], ins = 0;
    *outs = 0;
    for (uint32_t p = 0; p < ports && p < MAX_PORTS; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        if (lilv_port_is_a(plugin, port, audio)) {
            if (lilv_port_is_a(plugin, port, input))
                audioIn[ins++] = (int)p;
            else
                audioOut[(*outs)++] = (int)p;
            lilv_instance_connect_port(instance, p, buffers[p]);
        } else if (lilv_port_is_a(plugin, port, control)) {
            LilvNode* def = NULL;
            lilv_port_get_range(plugin, port, &def, NULL, NULL);
            controls[p] = def ? lilv_node_as_float(def) : 0.0f;
            lilv_node_free(def);
            lilv_instance_connect_port(instance, p, &controls[p]);
        } else if (lilv_port_is_a(plugin, port, atom)) {
            LV2_Atom_Sequence* seq = (LV2_Atom_Sequence*)atoms[p];
            // An input says it holds an empty sequence, just the body header; an output states its
            // room, 8192 - 8 = 8184 bytes, which the plug-in replaces with the size it wrote.
            seq->atom.size = lilv_port_is_a(plugin, port, input)
                                 ? sizeof(LV2_Atom_Sequence_Body)
                                 : sizeof atoms[p] - sizeof(LV2_Atom);
            seq->atom.type = map(NULL, lilv_port_is_a(plugin, port, input) ? LV2_ATOM__Sequence
                                                                           : LV2_ATOM__Chunk);
            lilv_instance_connect_port(instance, p, atoms[p]);
        } else {
            lilv_instance_connect_port(instance, p, buffers[p]);
        }
    }
    lilv_instance_activate(instance);
    for (long done = 0; done < FRAMES; done += block) {
        // The last block is shorter: with 512, 86 full blocks cover 44032 frames and 68 remain;
        // with 4096, 10 cover 40960 and 3140 remain.
        const int n = (int)(FRAMES - done < block ? FRAMES - done : block);
        for (int c = 0; c < ins; ++c)
            for (int i = 0; i < n; ++i) buffers[audioIn[c]][i] = 0.5f * noiseAt(done + i, c);
        // Sizes are set again before every block, since the plug-in overwrites an output's size
        // and would take the old result for the room available.
        for (uint32_t p = 0; p < ports && p < MAX_PORTS; ++p) {
            LV2_Atom_Sequence* seq = (LV2_Atom_Sequence*)atoms[p];
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            if (lilv_port_is_a(plugin, port, atom) && lilv_port_is_a(plugin, port, input))
                seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
            else if (lilv_port_is_a(plugin, port, atom))
                seq->atom.size = sizeof atoms[p] - sizeof(LV2_Atom);
        }
        lilv_instance_run(instance, (uint32_t)n);
        // Channel 1, frame 512 lands at 44100 + 512 = 44612.
        for (int c = 0; c < *outs; ++c)
            memcpy(out + (size_t)c * FRAMES + done, buffers[audioOut[c]],
                   (size_t)n * sizeof(float));
    }
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(input);
    lilv_node_free(atom);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s URI [BLOCK]\n", argv[0]);
        return 2;
    }
    const int block = argc > 2 ? atoi(argv[2]) : 4096;
    if (block < 1 || block > 4096) return 2;
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, argv[1]);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    if (plugin == NULL) {
        fprintf(stderr, "no plug-in %s\n", argv[1]);
        return 1;
    }
    // Static storage keeps these arrays, about 5.6 MB together, off the stack.
    static float a[16 * FRAMES], b[16 * FRAMES];
    int outs = 0;
    if (run(world, plugin, 512, a, &outs) != 0 || outs > 16 ||
        run(world, plugin, block, b, &outs) != 0) {
        fprintf(stderr, "cannot run %s\n", argv[1]);
        return 1;
    }
    double worst = 0.0;
    long where = 0;
    // The index modulo FRAMES drops the channel: 44612 gives frame 512. Only a strictly larger
    // difference replaces the old one, so among equal ones the first in channel order is reported.
    for (long i = 0; i < (long)outs * FRAMES; ++i)
        if (fabs((double)a[i] - b[i]) > worst) {
            worst = fabs((double)a[i] - b[i]);
            where = i % FRAMES;
        }
    printf("%s: blocks of 512 and of %d differ by up to %g (frame %ld)\n", argv[1], block, worst,
           where);
    lilv_node_free(uri);
    lilv_world_free(world);
    // Status 0 tells that both runs finished, not that they agree.
    return 0;
}
