// SPDX-License-Identifier: ISC
#include "Vst3HostObjects.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace vodrin::vst3host {

using namespace vst3;

namespace {

// Shared queryInterface for objects with a single interface: it knows FUnknown and the object's
// own interface. The cast to Interface comes before the store into void**, since the caller will
// read the pointer back as that interface. A successful answer carries one reference that the
// caller must release; a refused one sets the output to null.
template <typename Interface, typename Object>
tresult answer(Object* object, TUIDPtr iid, const Uid& own, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (uidEquals(iid, FUnknown_iid) || uidEquals(iid, own)) {
        *obj = static_cast<Interface*>(object);
        object->addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

}  // namespace

tresult HostApplication::queryInterface(TUIDPtr iid, void** obj) {
    return answer<IHostApplication>(this, iid, IHostApplication_iid, obj);
}

tresult HostApplication::getName(char16* name) {
    if (name == nullptr) return kInvalidArgument;
    copyToUtf16(name, 128, "vodrin test host");
    return kResultOk;
}

// This host makes no objects for plug-ins. The output is still cleared, so that a caller that
// ignores the result finds null.
tresult HostApplication::createInstance(TUIDPtr, TUIDPtr, void** obj) {
    if (obj != nullptr) *obj = nullptr;
    return kNotImplemented;
}

// A start past the end is clamped: start 10 over 4 bytes gives origin 4 and an empty window. The
// origin initialiser reads the member data, which must therefore stay declared before origin.
MemoryStream::MemoryStream(std::vector<uint8_t> bytes, size_t start)
    : data(std::move(bytes)), origin(std::min(start, data.size())) {}

tresult MemoryStream::queryInterface(TUIDPtr iid, void** obj) {
    return answer<IBStream>(this, iid, IBStream_iid, obj);
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    if (numBytesRead != nullptr) *numBytesRead = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    // seek can leave the position past the end, and the inner min keeps the unsigned subtraction
    // from wrapping. With 10 bytes and origin 2, position 5 leaves 8 - 5 = 3 bytes, and position
    // 20 leaves 8 - 8 = 0.
    size_t available = data.size() - origin - std::min(position, data.size() - origin);
    size_t n = std::min(available, static_cast<size_t>(numBytes));
    if (n > 0) std::memcpy(buffer, data.data() + origin + position, n);
    position += n;
    if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(n);
    // Reading at the end is no error: the result is kResultOk and the count, possibly 0, tells how
    // much came.
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    // Writes overwrite in place and grow the data only when they run past its end. With 10 bytes,
    // origin 2 and position 5, writing 4 bytes needs an end of 11, so one byte is added. A gap
    // left by an earlier seek past the end is filled with zeros by resize.
    size_t end = origin + position + static_cast<size_t>(numBytes);
    if (data.size() < end) data.resize(end);
    std::memcpy(data.data() + origin + position, buffer, static_cast<size_t>(numBytes));
    position += static_cast<size_t>(numBytes);
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    int64 size = static_cast<int64>(data.size() - origin);
    int64 base = mode == kIBSeekSet   ? 0
                 : mode == kIBSeekCur ? static_cast<int64>(position)
                 : mode == kIBSeekEnd ? size
                                      : -1;
    // The base of -1 marks an unknown mode. Positions before the window's start are refused, but
    // those past its end are allowed. In a window of 8 bytes, kIBSeekEnd with -3 lands on 5.
    if (base < 0 || base + pos < 0) return kInvalidArgument;
    position = static_cast<size_t>(base + pos);
    if (result != nullptr) *result = static_cast<int64>(position);
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = static_cast<int64>(position);
    return kResultOk;
}

std::vector<uint8_t> MemoryStream::contents() const {
    return std::vector<uint8_t>(data.begin() + static_cast<ptrdiff_t>(origin), data.end());
}

tresult ParamValueQueue::queryInterface(TUIDPtr iid, void** obj) {
    return answer<IParamValueQueue>(this, iid, IParamValueQueue_iid, obj);
}

tresult ParamValueQueue::getPoint(int32 index, int32* sampleOffset, ParamValue* value) {
    if (index < 0 || index >= getPointCount() || sampleOffset == nullptr || value == nullptr)
        return kInvalidArgument;
    *sampleOffset = points[static_cast<size_t>(index)].offset;
    *value = points[static_cast<size_t>(index)].value;
    return kResultOk;
}

// Points are kept in the order they are added; nothing sorts them by offset.
tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32* index) {
    points.push_back({sampleOffset, value});
    if (index != nullptr) *index = getPointCount() - 1;
    return kResultOk;
}

tresult ParameterChanges::queryInterface(TUIDPtr iid, void** obj) {
    return answer<IParameterChanges>(this, iid, IParameterChanges_iid, obj);
}

// The bound is the number of queues in use, so queues that are merely reserved stay hidden from
// the plug-in.
IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues[static_cast<size_t>(index)];
}

void ParameterChanges::reserve(size_t queueCount, size_t pointsEach) {
    while (queues.size() < queueCount) queues.emplace_back(kNoParamId);
    // Points are reserved only once all queues exist: growing the outer vector may copy queues,
    // and a copied vector need not keep its spare capacity.
    for (ParamValueQueue& q : queues) q.points.reserve(pointsEach);
}

// Only the inner point vectors are cleared. The queue objects stay in place with their old ids
// until queueFor takes them again.
void ParameterChanges::clear() {
    for (size_t i = 0; i < used; ++i) queues[i].points.clear();
    used = 0;
}

// Finds the parameter's queue or takes the next free one. After clear(), changes for ids 7, 3 and
// 7 use two queues: index 0 for id 7 with two points, index 1 for id 3 with one. The returned
// pointer holds only until queues has to grow.
ParamValueQueue* ParameterChanges::queueFor(ParamID id, int32* index) {
    for (size_t i = 0; i < used; ++i)
        if (queues[i].id == id) {
            if (index != nullptr) *index = static_cast<int32>(i);
            return &queues[i];
        }
    if (used == queues.size()) queues.emplace_back(id);
    ParamValueQueue& q = queues[used];
    // A reused queue still carries the id of an earlier block, or kNoParamId from reserve.
    q.id = id;
    q.points.clear();
    if (index != nullptr) *index = static_cast<int32>(used);
    ++used;
    return &q;
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID* id, int32* index) {
    if (id == nullptr) return nullptr;
    return queueFor(*id, index);
}

void ParameterChanges::add(ParamID id, int32 offset, ParamValue value) {
    queueFor(id, nullptr)->points.push_back({offset, value});
}

tresult ComponentHandler::queryInterface(TUIDPtr iid, void** obj) {
    return answer<IComponentHandler>(this, iid, IComponentHandler_iid, obj);
}

tresult ComponentHandler::beginEdit(ParamID id) {
    calls.push_back({Kind::Begin, id, 0.0});
    return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue value) {
    calls.push_back({Kind::Perform, id, value});
    return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id) {
    calls.push_back({Kind::End, id, 0.0});
    return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags) {
    // A restart concerns no single parameter, so its flags travel in the value field; a double
    // holds every int32 exactly.
    calls.push_back({Kind::Restart, kNoParamId, static_cast<double>(flags)});
    return kResultOk;
}

PlugFrame::~PlugFrame() {
    // A handler let go here may unregister itself on the way out: the lists are emptied first.
    std::vector<FdEntry> leftFds;
    std::vector<TimerEntry> leftTimers;
    leftFds.swap(fds);
    leftTimers.swap(timers);
    for (FdEntry& e : leftFds) e.handler->release();
    for (TimerEntry& t : leftTimers) t.handler->release();
}

// The frame has two interfaces, each with its own FUnknown base, so FUnknown is always answered
// through IPlugFrame to give one stable identity. The run loop is offered only while offerRunLoop
// is set.
tresult PlugFrame::queryInterface(TUIDPtr iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (uidEquals(iid, FUnknown_iid) || uidEquals(iid, IPlugFrame_iid)) {
        *obj = static_cast<IPlugFrame*>(this);
    } else if (offerRunLoop && uidEquals(iid, IRunLoop_iid)) {
        *obj = static_cast<IRunLoop*>(this);
    } else {
        *obj = nullptr;
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

// Grants the requested size at once by passing it back through onSize. The counter also includes
// requests refused for a null argument.
tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    ++resizeRequests;
    if (view == nullptr || newSize == nullptr) return kInvalidArgument;
    return view->onSize(newSize);
}

tresult PlugFrame::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
    if (handler == nullptr || fd < 0) return kInvalidArgument;
    handler->addRef();
    fds.push_back({handler, fd});
    return kResultOk;
}

// One handler may be registered for several descriptors. This drops all its entries, with one
// release for each addRef made at registration.
tresult PlugFrame::unregisterEventHandler(IEventHandler* handler) {
    bool found = false;
    for (auto it = fds.begin(); it != fds.end();) {
        if (it->handler == handler) {
            it->handler->release();
            it = fds.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found ? kResultOk : kInvalidArgument;
}

tresult PlugFrame::registerTimer(ITimerHandler* handler, TimerInterval milliseconds) {
    if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
    handler->addRef();
    auto period = std::chrono::milliseconds(static_cast<int64_t>(milliseconds));
    // The first call comes one full period after registration, not at once.
    timers.push_back({handler, period, Clock::now() + period});
    return kResultOk;
}

// Removes a single entry: a handler registered for two timers has to be unregistered twice.
tresult PlugFrame::unregisterTimer(ITimerHandler* handler) {
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->handler == handler) {
            it->handler->release();
            timers.erase(it);
            return kResultOk;
        }
    return kInvalidArgument;
}

int PlugFrame::pump(int milliseconds) {
    int calls = 0;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        Clock::time_point now = Clock::now();
        Clock::time_point wake = end;
        // The wait ends at the earliest timer or at the end of the pump, whichever comes first: in
        // pump(50) with a timer due in 16 ms, poll waits about 16 ms.
        for (const TimerEntry& t : timers) wake = std::min(wake, t.due);
        int wait = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count());
        std::vector<pollfd> polled;
        for (const FdEntry& e : fds) polled.push_back({e.fd, POLLIN, 0});
        // An overdue timer makes the wait negative, which poll would take as no time limit, hence
        // the clamp to 0.
        poll(polled.data(), polled.size(), std::max(wait, 0));
        // Handlers may unregister themselves (or others) while called: look each one up afresh.
        for (const pollfd& p : polled) {
            if ((p.revents & POLLIN) == 0) continue;
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i].fd == p.fd) {
                    IEventHandler* h = fds[i].handler;
                    // The extra reference keeps the handler alive through the call, even if it
                    // unregisters itself and so loses the reference held by its entry.
                    h->addRef();
                    h->onFDIsSet(p.fd);
                    h->release();
                    ++fdCalls;
                    ++calls;
                    break;
                }
        }
        now = Clock::now();
        for (size_t i = 0; i < timers.size(); ++i) {
            if (timers[i].due > now) continue;
            // The next due time is set before the call, because onTimer may change the list and
            // this entry may then be gone. It counts from now, so missed periods are not made up:
            // with a period of 10, due at 100 and reached at 135, the timer fires once and is next
            // due at 145.
            timers[i].due = now + timers[i].period;
            ITimerHandler* h = timers[i].handler;
            h->addRef();
            h->onTimer();
            h->release();
            ++timerCalls;
            ++calls;
        }
        // The end is tested after the work, so even pump(0) makes one pass over descriptors and
        // timers.
        if (Clock::now() >= end) return calls;
    }
}

}  // namespace vodrin::vst3host
