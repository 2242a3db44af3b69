// SPDX-License-Identifier: ISC
// A small effect for exercising QNEffect: configurable parameters (IDs, steps,
// flags, per-bank defaults), optional undo, and a record of every update code
// and callback it sees. Recording uses fixed arrays, so it never allocates.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "QNEffect.h"

// Gives tests a QNEffect whose answers come from a table and whose activity can be read back.
// RecordingEffect takes a vector of ParameterInfo, answers the base class's queries from it and
// logs update codes, while CallbackRecorder logs callbacks into the same kind of EventLog.
// standardParameters supplies a ready table, and ChunkBuilder assembles state bytes to compare
// with or load into an effect. Unless told otherwise, the effect runs init in its constructor, and
// it runs deinit in its destructor.
struct ParameterInfo {
    int32_t id;
    int32_t steps;
    int32_t flags;
    std::array<float, 4> defaults;  // per bank
};

struct Event {
    int32_t code;
    int32_t index;
    float value;
    // Compares the bits of value, not its number: a NaN equals the same NaN, while 0.0f and -0.0f
    // differ.
    bool operator==(const Event& other) const {
        return code == other.code && index == other.index &&
               std::memcmp(&value, &other.value, sizeof value) == 0;
    }
};

template <size_t Capacity>
struct EventLog {
    std::array<Event, Capacity> events{};
    size_t count = 0;
    void add(int32_t code, int32_t index, float value = 0.0f) {
        // Once full, the log drops further events silently and count stays at Capacity, so a count
        // equal to Capacity may be too low.
        if (count < Capacity) events[count++] = Event{code, index, value};
    }
    void clear() { count = 0; }
    // Copies the recorded part into a new vector. Unlike add, this allocates, so keep it out of
    // code whose allocations are being counted.
    std::vector<Event> list() const {
        return std::vector<Event>(events.begin(), events.begin() + count);
    }
    size_t countOf(int32_t code) const {
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) n += events[i].code == code ? 1 : 0;
        return n;
    }
};

class RecordingEffect : public QNEffect {
public:
    // The base class is constructed before the members, so parameters.size() is read before the
    // vector is moved into infos.
    RecordingEffect(std::vector<ParameterInfo> parameters, int32_t banks, int32_t flags,
                    bool initialise = true, int32_t channelMode = 0)
        : QNEffect(2, channelMode, banks, static_cast<int32_t>(parameters.size()), 2, 1),
          infos(std::move(parameters)), effectFlags(flags) {
        // Runs in the body, when infos and effectFlags are set and virtual calls reach the
        // overrides below. With initialise false the test has to call init itself.
        if (initialise) init();
    }
    // Called here because in the base destructor virtual calls would no longer reach this class's
    // overrides. It also runs when init was skipped.
    ~RecordingEffect() override { deinit(); }

    int32_t getFlags() override { return effectFlags; }
    int32_t getParameterID(int32_t index) override {
        return valid(index) ? infos[static_cast<size_t>(index)].id : index;
    }
    int32_t getParameterStepCount(int32_t index) override {
        return valid(index) ? infos[static_cast<size_t>(index)].steps : 1;
    }
    int32_t getParameterFlags(int32_t index) override {
        return valid(index) ? infos[static_cast<size_t>(index)].flags : 0;
    }
    float getParameterDefaultFromBank(int32_t index, int32_t bank) override {
        // The bound 4 is the size of defaults, not the effect's bank count; banks beyond it answer
        // 0.0f.
        if (!valid(index) || bank < 0 || bank >= 4) return 0.0f;
        return infos[static_cast<size_t>(index)].defaults[static_cast<size_t>(bank)];
    }
    void updateEffect(int32_t code, int32_t index) override { updates.add(code, index); }

    // Value text and unit for the text tests; a null value text refuses to format.
    const char* valueText = nullptr;
    const char* unitText = "";
    // The value is ignored, so any number yields valueText. The pointer is not owned: the string
    // must stay alive while the effect may format.
    bool getParameterValueStringFromValue(int32_t, char* text, int32_t length, float) override {
        if (valueText == nullptr) return false;
        // length must not be negative, as the cast would turn -1 into 4294967295.
        qn_strncpy(text, valueText, static_cast<uint32_t>(length), 0);
        return true;
    }
    void getParameterUnitString(int32_t, char* text, int32_t length) override {
        qn_strncpy(text, unitText, static_cast<uint32_t>(length), 0);
    }
    bool getMeterValueStringFromValue(int32_t, char* text, int32_t length, float) override {
        if (valueText == nullptr) return false;
        qn_strncpy(text, valueText, static_cast<uint32_t>(length), 0);
        return true;
    }
    void getMeterUnitString(int32_t, char* text, int32_t length) override {
        qn_strncpy(text, unitText, static_cast<uint32_t>(length), 0);
    }

    // Read access to the bookkeeping the tests check.
    int32_t undoPoints() const { return historyCount; }
    int32_t undone() const { return undoDepth; }
    bool ready() const { return processingReady; }
    // Takes the bank first, the reverse of getParameterDefaultFromBank.
    float stored(int32_t bank, int32_t index) { return tableValue(bank, index); }

    EventLog<8192> updates;

private:
    bool valid(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < infos.size();
    }
    std::vector<ParameterInfo> infos;
    int32_t effectFlags;
};

// Records callbacks; install with effect.setCallback(&recorder, CallbackRecorder::record).
struct CallbackRecorder {
    EventLog<8192> calls;
    bool answer = true;
    // Static, so it can be passed as a plain function pointer; data carries the recorder, which
    // must outlive its registration. Each call gets the same answer, whatever the code.
    static bool record(void* data, int32_t code, int32_t index, float value, void*, int32_t) {
        CallbackRecorder* self = static_cast<CallbackRecorder*>(data);
        self->calls.add(code, index, value);
        return self->answer;
    }
};

constexpr int32_t fourCC(char a, char b, char c, char d) {
    // The step through unsigned char stops a negative char from spreading sign bits over the
    // higher bytes, and shifting as uint32_t keeps the top byte clear of signed overflow. Four
    // 'A's give 0x41414141.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// The standard test effect: three banks; a continuous, a two-step, a global
// continuous and a five-step parameter; with undo.
inline std::vector<ParameterInfo> standardParameters() {
    // Each row is ID, steps, flags and defaults per bank. The fourth default lies beyond
    // STANDARD_BANKS. The global row has 0.125 in bank 0 and 0.875 in the next two, so a value
    // read from the wrong one of these shows up.
    return {
        {fourCC('A', 'A', 'A', 'A'), 1, 0, {0.25f, 0.5f, 0.75f, 0.0f}},
        {1, 2, PARAMETER_NOT_SWITCH, {0.0f, 1.0f, 0.0f, 0.0f}},
        {fourCC('B', 'B', 'B', 'B'), 1, PARAMETER_GLOBAL, {0.125f, 0.875f, 0.875f, 0.0f}},
        {3, 5, 0, {0.5f, 0.25f, 1.0f, 0.0f}},
    };
}
constexpr int32_t STANDARD_BANKS = 3;

// Big-endian chunk builder, written independently of the effect's own writer.
struct ChunkBuilder {
    std::vector<uint8_t> bytes;
    // Shifts make the order independent of the host: 0x506D7472 becomes 50 6D 74 72.
    ChunkBuilder& word(uint32_t w) {
        bytes.push_back(static_cast<uint8_t>(w >> 24));
        bytes.push_back(static_cast<uint8_t>(w >> 16));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
        bytes.push_back(static_cast<uint8_t>(w));
        return *this;
    }
    ChunkBuilder& integer(int32_t i) { return word(static_cast<uint32_t>(i)); }
    // Stores the float's bit pattern, not a converted integer: 0.25f becomes 3E 80 00 00.
    ChunkBuilder& value(float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return word(w);
    }
    // Writes six words, 24 bytes. total and entries are taken as given and not checked against
    // what follows, so the caller must work them out.
    ChunkBuilder& header(int32_t total, int32_t entries, int32_t banks, int32_t bank) {
        return word(0x506D7472)
            .word(0)
            .integer(total)
            .integer(entries)
            .integer(banks)
            .integer(bank);
    }
    // One ID word, then one word per value: three values take 16 bytes. The number of values is
    // not compared with the header's banks.
    ChunkBuilder& entry(int32_t id, std::initializer_list<float> values) {
        integer(id);
        for (float v : values) value(v);
        return *this;
    }
};
