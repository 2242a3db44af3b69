// SPDX-License-Identifier: ISC
// The VST3 plug-in's own interface: the factory's classes, the interfaces its
// component answers, bus arrangements, parameter flags, bypass kept in the
// component state, and the component/controller state sequence.
#include <set>
#include <string>

#include "Checks.h"
#include "Vst3HostedPlugin.h"
#include "Vst3Text.h"

namespace vodrin::validate {

namespace {

using namespace vst3;

// A null result covers both a missing plug-in and one of another format.
host::Vst3HostedPlugin* asVst3(host::HostedPlugin* plugin) {
    return dynamic_cast<host::Vst3HostedPlugin*>(plugin);
}

// Counts channels as set bits, one for each speaker. Every turn clears the lowest set bit: 1011
// becomes 1010, then 1000, then 0, which makes three.
int popcount(SpeakerArrangement arrangement) {
    int bits = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1) ++bits;
    return bits;
}

// Only a missing name fails. Vendor, categories and SDK version are passed on as the plug-in gives
// them, even when empty.
void checkFactory(CheckContext& context, host::Vst3HostedPlugin& plugin) {
    const std::string test = "vst3.factory";
    context.sink().begin(test);
    const auto& description = plugin.instance().description();
    if (description.name.empty())
        context.sink().fail(test, "the audio module class has no name");
    else
        context.sink().pass(test, "audio module class " + quoted(description.name) + " by " +
                                      quoted(description.vendor) + ", categories " +
                                      quoted(description.subCategories) + ", SDK " +
                                      quoted(description.sdkVersion));
}

void checkInterfaces(CheckContext& context, host::Vst3HostedPlugin& plugin) {
    const std::string test = "vst3.interfaces";
    context.sink().begin(test);
    IComponent* component = plugin.instance().component();
    Findings findings;
    const Uid unknown = makeUid(0x01234567, 0x89ABCDEF, 0x02468ACE, 0x13579BDF);
    // Starts as a non-null marker, never dereferenced, so that a component which refuses the query
    // but leaves the pointer untouched can be told from one that sets it to null as required.
    void* out = reinterpret_cast<void*>(1);
    const tresult answer = component->queryInterface(uidPointer(unknown), &out);
    if (answer == kResultOk) findings.add("the component answers an unknown interface");
    if (answer != kResultOk && out != nullptr)
        findings.add("an unknown interface's query leaves the pointer set");
    void* connection = nullptr;
    const bool connects =
        component->queryInterface(uidPointer(IConnectionPoint_iid), &connection) == kResultOk &&
        connection != nullptr;
    // A successful query adds a reference, which is given back at once since only the presence of
    // the interface matters.
    if (connects) static_cast<FUnknown*>(connection)->release();
    if (plugin.instance().controller() == nullptr)
        findings.add("no edit controller (neither the component nor a separate class)");
    // The connection point is mentioned only for a separate controller, where component and
    // controller are two objects that may need to talk to each other.
    const std::string shape =
        plugin.instance().separateController()
            ? std::string("a separate controller class") +
                  (connects ? ", connection point offered" : ", no connection point")
            : std::string("the component is its own controller");
    findings.reportTo(context.sink(), test,
                      "audio processor and edit controller answered, unknown interfaces refused; " +
                          shape);
}

// Compares two accounts of each audio bus, the channel count in its BusInfo and the speakers in
// its arrangement, first as the plug-in comes and then after the host has asked for other layouts.
void checkBuses(CheckContext& context, host::Vst3HostedPlugin& plugin) {
    const std::string test = "vst3.bus-arrangements";
    context.sink().begin(test);
    IComponent* component = plugin.instance().component();
    IAudioProcessor* processor = plugin.instance().processor();
    Findings findings;
    std::string shape;
    for (BusDirection direction : {kInput, kOutput}) {
        const int32 buses = component->getBusCount(kAudio, direction);
        // A count outside 0 to 64 is reported and the direction skipped, so a wild number cannot
        // drive the loop below.
        if (buses < 0 || buses > 64) {
            findings.add("an impossible bus count " + std::to_string(buses));
            continue;
        }
        for (int32 b = 0; b < buses; ++b) {
            BusInfo info{};
            SpeakerArrangement arrangement = 0;
            if (component->getBusInfo(kAudio, direction, b, &info) != kResultOk) {
                findings.add("getBusInfo refuses bus " + std::to_string(b));
                continue;
            }
            // A stereo arrangement has two bits set, so it agrees with a channelCount of 2. Where
            // the processor gives no arrangement there is nothing to compare, and the bus is
            // merely listed.
            if (processor->getBusArrangement(direction, b, &arrangement) == kResultOk &&
                popcount(arrangement) != info.channelCount)
                findings.add(std::string(direction == kInput ? "input" : "output") + " bus " +
                             std::to_string(b) + " has " + std::to_string(info.channelCount) +
                             " channels but an arrangement of " +
                             std::to_string(popcount(arrangement)));
            // Collected before any request is made, so the report shows the original layout, such
            // as "in 2, out 2".
            shape += (shape.empty() ? "" : ", ") +
                     std::string(direction == kInput ? "in " : "out ") +
                     std::to_string(info.channelCount);
        }
    }
    // An arrangement the host may ask for, and one no plug-in takes: either
    // answer is allowed, but the buses must say what was agreed.
    for (SpeakerArrangement asked :
         {SpeakerArrangement{1}, SpeakerArrangement{3}, (SpeakerArrangement{1} << 40) - 1}) {
        // The three masks ask for 1, 2 and 40 channels, the last being the lowest 40 bits set.
        // Input and output get the same request, but only the first output bus is read back; a
        // plug-in without one adds no finding here.
        SpeakerArrangement in = asked, out = asked;
        processor->setBusArrangements(&in, 1, &out, 1);
        BusInfo info{};
        SpeakerArrangement now = 0;
        if (component->getBusInfo(kAudio, kOutput, 0, &info) == kResultOk &&
            processor->getBusArrangement(kOutput, 0, &now) == kResultOk &&
            popcount(now) != info.channelCount)
            findings.add("after asking for " + std::to_string(popcount(asked)) +
                         " channels the output bus says " + std::to_string(info.channelCount) +
                         " but its arrangement " + std::to_string(popcount(now)));
    }
    findings.reportTo(context.sink(), test,
                      "buses (" + shape + ") agree with their arrangements, also after requests");
}

// Goes by the raw ParameterInfo records, so the flags and values are judged as the plug-in states
// them.
void checkParameterFlags(CheckContext& context, host::Vst3HostedPlugin& plugin) {
    const std::string test = "vst3.parameter-flags";
    context.sink().begin(test);
    Findings findings;
    std::set<ParamID> ids;
    int bypasses = 0;
    for (const ParameterInfo& info : plugin.rawParameters()) {
        const std::string name = quoted(utf16ToUtf8(info.title, 128));
        // IDs are how a host addresses parameters, so two parameters with the same one could not
        // be told apart.
        if (!ids.insert(info.id).second)
            findings.add(name + " repeats ID " + std::to_string(info.id));
        if ((info.flags & kIsReadOnly) && (info.flags & kCanAutomate))
            findings.add(name + " is read-only but automatable");
        if (info.flags & kIsBypass) {
            ++bypasses;
            // A step count of 1 means two states, off and on; 0 would be continuous.
            if (info.stepCount != 1) findings.add(name + " is the bypass but not a switch");
        }
        if (info.stepCount < 0) findings.add(name + " has a negative step count");
        // The negated form also catches NaN, which would slip through a plain test for below 0 or
        // above 1.
        if (!(info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0))
            findings.add(name + " has a default outside 0..1");
    }
    if (bypasses > 1) findings.add(std::to_string(bypasses) + " bypass parameters");
    findings.reportTo(context.sink(), test,
                      std::to_string(plugin.rawParameters().size()) +
                          " parameters: unique IDs, no automatable read-only one, " +
                          (bypasses ? "one bypass switch" : "no bypass"));
}

// Uses two instances of its own, so a bypass found on in the target must have come through the
// state and cannot be left over from setting it in the source.
void checkBypassInState(CheckContext& context) {
    const std::string test = "vst3.bypass-in-state";
    context.sink().begin(test);
    auto source = context.hosted(test);
    auto target = context.hosted(test);
    if (source == nullptr || target == nullptr) return;
    int bypass = -1;
    // The loop does not stop at a match, so with several bypass parameters the last one is used.
    for (int i = 0; i < source->parameterCount(); ++i)
        if (source->parameterInfo(i).bypass) bypass = i;
    if (bypass < 0) {
        context.sink().skip(test, "the plug-in has no bypass parameter");
        return;
    }
    source->setParameter(bypass, 1.0);
    if (!target->restoreState(source->saveState())) {
        context.sink().fail(test, "the plug-in refused its own state");
        return;
    }
    // The value is normalized, so anything from 0.5 up counts as on; 1.0 was set in the source.
    if (target->parameter(bypass) < 0.5)
        context.sink().fail(test, "bypass set before saving is off after restoring the state");
    else
        context.sink().pass(test, "bypass travels in the component state to the controller");
}

// Covers two hand-overs: the component's state to the controller, whose result was recorded
// earlier and is only read here, and the controller's own state, saved and restored on the spot.
void checkStateSequence(CheckContext& context, host::Vst3HostedPlugin& plugin) {
    const std::string test = "vst3.state-sequence";
    context.sink().begin(test);
    Findings findings;
    if (plugin.instance().controllerStateResult != kResultOk)
        findings.add("the controller refused the component's state (" +
                     std::to_string(plugin.instance().controllerStateResult) + ")");
    IEditController* controller = plugin.instance().controller();
    std::string controllerState = "no controller";
    if (controller != nullptr) {
        vst3host::MemoryStream stream;
        const tresult saved = controller->getState(&stream);
        if (saved == kResultOk) {
            // The saved bytes go into a second stream, so reading does not depend on where writing
            // left the first one.
            vst3host::MemoryStream again(stream.contents());
            const tresult restored = controller->setState(&again);
            // A controller may leave setState() unimplemented, so that answer is accepted; any
            // other refusal of the bytes it has just written is a finding.
            if (restored != kResultOk && restored != kNotImplemented)
                findings.add("the controller refused its own state (" + std::to_string(restored) +
                             ")");
            controllerState = std::to_string(stream.contents().size()) + "-byte controller state";
        } else {
            // Failing to save is no finding, as a controller need not have a state of its own.
            controllerState = "no controller state";
        }
    }
    findings.reportTo(context.sink(), test,
                      "component state handed to the controller on set-up; " + controllerState +
                          " taken back");
}

}  // namespace

// The first five checks share one instance, and checkBuses() may leave it with a different bus
// layout for those after it. The bypass check takes only the context because it creates its own
// pair.
void runVst3InterfaceChecks(CheckContext& context) {
    const std::string test = "vst3.factory";
    auto plugin = context.hosted(test);
    host::Vst3HostedPlugin* vst3 = asVst3(plugin.get());
    if (vst3 == nullptr) return;
    checkFactory(context, *vst3);
    checkInterfaces(context, *vst3);
    checkBuses(context, *vst3);
    checkParameterFlags(context, *vst3);
    checkStateSequence(context, *vst3);
    checkBypassInState(context);
}

}  // namespace vodrin::validate
