// SPDX-License-Identifier: ISC
// The host's side objects a VST3 plug-in talks to: the application context,
// memory streams for state, parameter-change queues for process calls, the
// component handler that records edits, and the editor's frame with the
// run loop that drives a view's file descriptors and timers.
//
// These objects belong to whoever made them (usually a test or the instance
// wrapper); their reference counts only track what the plug-in holds, so a
// test can check that it let everything go.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Vst3.h"

namespace vodrin::vst3host {

// References the plug-in holds on a host object (beyond the owner's one).
class HostReferences {
public:
    HostReferences() = default;
    // A copied object starts with only its owner's reference.
    HostReferences(const HostReferences&) {}
    HostReferences& operator=(const HostReferences&) { return *this; }
    vst3::uint32 add() { return static_cast<vst3::uint32>(++count); }
    vst3::uint32 drop() { return static_cast<vst3::uint32>(--count); }
    int held() const { return count.load() - 1; }

private:
    std::atomic<int> count{1};
};

class HostApplication final : public vst3::IHostApplication {
public:
    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;
    vst3::uint32 addRef() override { return refs.add(); }
    vst3::uint32 release() override { return refs.drop(); }
    vst3::tresult getName(vst3::char16* name) override;
    vst3::tresult createInstance(vst3::TUIDPtr cid, vst3::TUIDPtr iid, void** obj) override;
    HostReferences refs;
};

// A stream over bytes in memory. A window, as some hosts hand out, starts at
// `start` of the bytes: the plug-in sees position 0 there.
class MemoryStream final : public vst3::IBStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes, size_t start = 0);

    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;
    vst3::uint32 addRef() override { return refs.add(); }
    vst3::uint32 release() override { return refs.drop(); }
    vst3::tresult read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
    vst3::tresult write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
    vst3::tresult seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
    vst3::tresult tell(vst3::int64* pos) override;

    // The bytes from the window's start on.
    std::vector<uint8_t> contents() const;
    void rewind() { position = 0; }
    HostReferences refs;

private:
    std::vector<uint8_t> data;
    size_t origin = 0;
    size_t position = 0;  // relative to origin
};

class ParamValueQueue final : public vst3::IParamValueQueue {
public:
    explicit ParamValueQueue(vst3::ParamID id_) : id(id_) {}
    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;
    vst3::uint32 addRef() override { return refs.add(); }
    vst3::uint32 release() override { return refs.drop(); }
    vst3::ParamID getParameterId() override { return id; }
    vst3::int32 getPointCount() override { return static_cast<vst3::int32>(points.size()); }
    vst3::tresult getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                           vst3::ParamValue* value) override;
    vst3::tresult addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                           vst3::int32* index) override;

    struct Point {
        vst3::int32 offset;
        vst3::ParamValue value;
    };
    vst3::ParamID id;
    std::vector<Point> points;
    HostReferences refs;
};

// The changes of one block. Queues are kept in order of first use. Emptied
// changes keep their queues' storage, so that a host that reserved them first
// (reserve) adds points on its audio thread without allocating.
class ParameterChanges final : public vst3::IParameterChanges {
public:
    ParameterChanges() { queues.reserve(64); }
    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;
    vst3::uint32 addRef() override { return refs.add(); }
    vst3::uint32 release() override { return refs.drop(); }
    vst3::int32 getParameterCount() override { return static_cast<vst3::int32>(used); }
    vst3::IParamValueQueue* getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* addParameterData(const vst3::ParamID* id, vst3::int32* index) override;

    // Storage for this many queues of this many points each.
    void reserve(size_t queueCount, size_t pointsEach);
    // A point for a parameter (its queue taken on first use).
    void add(vst3::ParamID id, vst3::int32 offset, vst3::ParamValue value);
    // Empties the changes, keeping the storage.
    void clear();
    bool empty() const { return used == 0; }
    // The queues in use are the first `used`.
    std::vector<ParamValueQueue> queues;
    size_t used = 0;
    HostReferences refs;

private:
    ParamValueQueue* queueFor(vst3::ParamID id, vst3::int32* index);
};

// Records the controller's edits.
class ComponentHandler final : public vst3::IComponentHandler {
public:
    enum class Kind { Begin, Perform, End, Restart };
    struct Call {
        Kind kind;
        vst3::ParamID id;
        double value;
    };
    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;
    vst3::uint32 addRef() override { return refs.add(); }
    vst3::uint32 release() override { return refs.drop(); }
    vst3::tresult beginEdit(vst3::ParamID id) override;
    vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult endEdit(vst3::ParamID id) override;
    vst3::tresult restartComponent(vst3::int32 flags) override;
    std::vector<Call> calls;
    HostReferences refs;
};

// The frame around a view, which also answers the run loop, as desktop hosts
// do. pump() is the host's event loop: it waits for a registered descriptor
// or the next timer and calls the handlers.
class PlugFrame final : public vst3::IPlugFrame, public vst3::IRunLoop {
public:
    ~PlugFrame();
    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;
    vst3::uint32 addRef() override { return refs.add(); }
    vst3::uint32 release() override { return refs.drop(); }
    vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;
    vst3::tresult registerEventHandler(vst3::IEventHandler* handler,
                                       vst3::FileDescriptor fd) override;
    vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult registerTimer(vst3::ITimerHandler* handler,
                                vst3::TimerInterval milliseconds) override;
    vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;

    // Runs the loop for about `milliseconds`; answers how many handler calls it made.
    int pump(int milliseconds);
    int eventHandlerCount() const { return static_cast<int>(fds.size()); }
    int timerCount() const { return static_cast<int>(timers.size()); }
    // When false the frame answers no run loop (a host without one).
    bool offerRunLoop = true;
    int resizeRequests = 0;
    int fdCalls = 0;
    int timerCalls = 0;
    HostReferences refs;

private:
    using Clock = std::chrono::steady_clock;
    struct FdEntry {
        vst3::IEventHandler* handler;
        int fd;
    };
    struct TimerEntry {
        vst3::ITimerHandler* handler;
        std::chrono::milliseconds period;
        Clock::time_point due;
    };
    std::vector<FdEntry> fds;
    std::vector<TimerEntry> timers;
};

}  // namespace vodrin::vst3host
