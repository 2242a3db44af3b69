// SPDX-License-Identifier: ISC
// Names within their limits, the record's counts and flags, and the answers
// that must agree with those flags.
#include <cstring>
#include <vector>

#include "CanaryText.h"
#include "Checks.h"
#include "CrashNote.h"

namespace vodrin::validate {

namespace {

// Reads the plug-in's AEffect fields directly and gathers every oddity before reporting, so one
// run shows them all. The version query at the end is a test of its own with its own result.
void checkRecord(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "identity.record";
    context.sink().begin(test);
    AEffect* e = plugin.effect();
    Findings findings;
    if ((e->flags & effFlagsCanReplacing) == 0)
        findings.add(
            "the can-replacing flag is missing (VST 2.4 hosts call processReplacing only)");
    if (e->processReplacing == nullptr) findings.add("no processReplacing function");
    if (e->getParameter == nullptr || e->setParameter == nullptr)
        findings.add("no get/setParameter function");
    // Zero is accepted, as a generator has no inputs. The accepted range is 0..64, so -1 and 65
    // are both reported.
    if (e->numInputs < 0 || e->numInputs > 64)
        findings.add("input count " + std::to_string(e->numInputs));
    if (e->numOutputs < 0 || e->numOutputs > 64)
        findings.add("output count " + std::to_string(e->numOutputs));
    if (e->numParams < 0 || e->numParams > 100000)
        findings.add("parameter count " + std::to_string(e->numParams));
    if (e->numPrograms < 0 || e->numPrograms > 100000)
        findings.add("program count " + std::to_string(e->numPrograms));
    // Zero latency is normal; only a value below it is reported. LatencyChecks.cpp compares the
    // number with the measured delay.
    if (e->initialDelay < 0) findings.add("negative latency " + std::to_string(e->initialDelay));
    if (e->uniqueID == 0) findings.add("unique id 0 (hosts tell plug-ins apart by it)");
    findings.reportTo(
        context.sink(), test,
        std::to_string(e->numInputs) + " in, " + std::to_string(e->numOutputs) + " out, " +
            std::to_string(e->numParams) + " parameters, " + std::to_string(e->numPrograms) +
            " programs, flags 0x" + [&] {
                // std::to_string has no hexadecimal form, hence the buffer: flags of 17 print as
                // 11 after the 0x. The cast to unsigned matches %x, and eight digits with the
                // terminator fit well within 16 bytes.
                char hex[16];
                std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(e->flags));
                return std::string(hex);
            }());
    const std::string version = "identity.vst-version";
    context.sink().begin(version);
    // Anything from kVstVersion upwards passes. A plug-in that does not handle the opcode and
    // answers 0 fails.
    VstIntPtr answer = plugin.dispatch(effGetVstVersion);
    if (answer >= kVstVersion)
        context.sink().pass(version, std::to_string(answer));
    else
        context.sink().fail(version, "answers " + std::to_string(answer) +
                                         ", not 2400 for a VST 2.4 plug-in");
}

// One text query: the text must end within its buffer and nothing may be
// written past it. A refusal that writes nothing is fine.
void checkOneText(CheckContext& context, const std::string& test, int limit, VstInt32 opcode,
                  PluginInstance& plugin) {
    context.sink().begin(test);
    // The probe supplies the buffer and the lambda puts the query to it, so the same probe serves
    // any text opcode.
    TextProbe probe =
        probeText(limit, [&](char* buffer) { return plugin.dispatch(opcode, 0, 0, buffer); });
    // Problems with the buffer come first and outrank the answer. After that, answering 1 with
    // nothing written fails, answering 0 with nothing written is only noted, and a proper text
    // passes even when the answer is 0.
    std::string problem = probe.problem(limit);
    if (!problem.empty())
        context.sink().fail(test, problem);
    else if (!probe.written && probe.answer != 0)
        context.sink().fail(test,
                            "answered " + std::to_string(probe.answer) + " but wrote nothing");
    else if (!probe.written)
        context.sink().info(test, "not provided");
    else
        context.sink().pass(test, quoted(probe.text));
}

// The same text query for every parameter (or program), gathered in one line.
void checkTextPerIndex(CheckContext& context, const std::string& test, int limit, VstInt32 opcode,
                       VstInt32 count, PluginInstance& plugin, VstIntPtr value = 0) {
    // value goes to the plug-in unchanged with each query. The parameter texts leave it at 0; the
    // indexed program names need -1 there.
    context.sink().begin(test);
    Findings findings;
    std::string sample;
    for (VstInt32 i = 0; i < count; ++i) {
        // Set before the call, because a crash inside the plug-in can only report a note that is
        // already stored.
        setCrashNote("opcode %d for index %d", opcode, i);
        TextProbe probe = probeText(
            limit, [&](char* buffer) { return plugin.dispatch(opcode, i, value, buffer); });
        std::string problem = probe.problem(limit);
        if (!problem.empty()) findings.add("index " + std::to_string(i) + ": " + problem);
        // The length is tested before a text is added, so the sample stops growing once it has 60
        // characters but its last entry may run past that. Unterminated texts are left out, as
        // they have no end to quote up to.
        if (sample.size() < 60 && probe.terminated)
            sample += (sample.empty() ? "" : ", ") + quoted(probe.text);
    }
    // With a count of 0 the loop has not run, and empty findings would read as a pass; a skip says
    // that nothing was tested.
    if (count == 0)
        context.sink().skip(test, "nothing to ask");
    else
        findings.reportTo(context.sink(), test,
                          std::to_string(count) + " texts within " + std::to_string(limit + 1) +
                              " bytes: " + sample);
}

// A structure the plug-in fills: nothing may be written past its size, and
// its texts must end within their fields.
template <typename T>
struct Guarded {
    // The structure lies at the front, and the 64 bytes behind it are the guard that takes an
    // overrun instead of other stack data.
    unsigned char bytes[sizeof(T) + 64];
    // The order matters: the whole array gets the guard pattern, then the structure's part is
    // zeroed. A plug-in that leaves a field alone thus leaves an empty, terminated text, and only
    // the tail still holds 0xa5.
    Guarded() {
        std::memset(bytes, 0xa5, sizeof bytes);
        std::memset(bytes, 0, sizeof(T));
    }
    T* get() { return reinterpret_cast<T*>(bytes); }
    // Counts the guard bytes that no longer hold the pattern, from 0 for an intact guard up to 64.
    long beyond() const {
        long changed = 0;
        for (size_t i = sizeof(T); i < sizeof bytes; ++i) changed += bytes[i] != 0xa5;
        return changed;
    }
};

// The search stops at the field's size, so a text without an end cannot borrow a zero from the
// next field. The terminator counts: an 8-byte field holds at most 7 characters.
bool terminatedWithin(const char* field, size_t size) {
    return std::memchr(field, 0, size) != nullptr;
}

// Describing parameters is optional, so a refusal only lowers the answered count in the summary.
// Writing past the structure is a finding whatever the plug-in answers.
void checkParameterProperties(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "identity.parameter-properties";
    context.sink().begin(test);
    Findings findings;
    int answered = 0;
    for (VstInt32 p = 0; p < plugin.effect()->numParams; ++p) {
        // A fresh structure for each index keeps an overrun or a label from one parameter out of
        // the result for the next.
        Guarded<VstParameterProperties> props;
        // Even a refusal has its guard checked before the loop moves on, since a plug-in may write
        // and still answer 0. The fields are not looked at in that case.
        if (plugin.dispatch(effGetParameterProperties, p, 0, props.get()) == 0) {
            if (props.beyond() > 0)
                findings.add("parameter " + std::to_string(p) + ": wrote past the structure");
            continue;
        }
        ++answered;
        const VstParameterProperties& pp = *props.get();
        std::string where = "parameter " + std::to_string(p) + ": ";
        if (props.beyond() > 0)
            findings.add(where + "wrote " + std::to_string(props.beyond()) +
                         " bytes past the 152-byte structure");
        if (!terminatedWithin(pp.label, sizeof pp.label))
            findings.add(where + "label not terminated within 64 bytes");
        if (!terminatedWithin(pp.shortLabel, sizeof pp.shortLabel))
            findings.add(where + "short label not terminated within 8 bytes");
        if (!terminatedWithin(pp.categoryLabel, sizeof pp.categoryLabel))
            findings.add(where + "category label not terminated within 24 bytes");
        // The two integers are compared only if the plug-in sets the flag that says it uses them.
        // A range of 5..3 is reported, while 4..4 is accepted.
        if ((pp.flags & kVstParameterUsesIntegerMinMax) != 0 && pp.minInteger > pp.maxInteger)
            findings.add(where + "integer range " + std::to_string(pp.minInteger) + ".." +
                         std::to_string(pp.maxInteger));
    }
    // Past the end the plug-in must refuse (or at least not crash).
    Guarded<VstParameterProperties> past;
    // Indices start at 0, so numParams is the first one that does not exist. The answer is ignored
    // and only the guard is judged. A plug-in without parameters gets just this one query, for
    // index 0.
    plugin.dispatch(effGetParameterProperties, plugin.effect()->numParams, 0, past.get());
    if (past.beyond() > 0) findings.add("index past the last parameter: wrote past the structure");
    findings.reportTo(context.sink(), test,
                      std::to_string(answered) + " of " +
                          std::to_string(plugin.effect()->numParams) +
                          " parameters describe themselves; all fields terminated");
}

void checkPins(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "identity.pin-properties";
    context.sink().begin(test);
    Findings findings;
    int answered = 0;
    // Inputs and outputs use the same structure and rules, so one loop serves both, and the opcode
    // picks the count and the wording.
    for (VstInt32 op : {effGetInputProperties, effGetOutputProperties}) {
        VstInt32 count =
            op == effGetInputProperties ? plugin.effect()->numInputs : plugin.effect()->numOutputs;
        // With 2 outputs the indices asked are 0, 1 and 2, the last of which does not exist.
        for (VstInt32 i = 0; i <= count; ++i) {  // one past the end too
            Guarded<VstPinProperties> pin;
            VstIntPtr answer = plugin.dispatch(op, i, 0, pin.get());
            std::string where = std::string(op == effGetInputProperties ? "input " : "output ") +
                                std::to_string(i) + ": ";
            // Comes before the continue below, so refused queries and the index past the end are
            // held to the structure's size too. Only accepted queries for existing pins go on to
            // be counted and have their labels checked.
            if (pin.beyond() > 0) findings.add(where + "wrote past the 128-byte structure");
            if (answer == 0 || i == count) continue;
            ++answered;
            if (!terminatedWithin(pin.get()->label, sizeof pin.get()->label))
                findings.add(where + "label not terminated");
            if (!terminatedWithin(pin.get()->shortLabel, sizeof pin.get()->shortLabel))
                findings.add(where + "short label not terminated");
        }
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(answered) + " pins described within their structures");
}

// Each block compares a claim with what the plug-in then does, under a test name of its own. For
// double precision, chunks and bypass, a claim it does not keep fails, while an ability it does
// not claim is only noted, because a host that goes by the claim never uses it.
void checkFlags(CheckContext& context, PluginInstance& plugin) {
    AEffect* e = plugin.effect();
    {
        const std::string test = "identity.flag-double";
        context.sink().begin(test);
        bool flag = (e->flags & effFlagsCanDoubleReplacing) != 0;
        if (flag && e->processDoubleReplacing == nullptr)
            context.sink().fail(test, "claims double precision but has no processDoubleReplacing");
        else if (!flag && e->processDoubleReplacing != nullptr)
            context.sink().info(
                test, "has processDoubleReplacing without the flag; hosts will not use it");
        else
            context.sink().pass(test, flag ? "double precision claimed and present"
                                           : "single precision only");
    }
    {
        const std::string test = "identity.flag-chunks";
        context.sink().begin(test);
        bool flag = (e->flags & effFlagsProgramChunks) != 0;
        // The plug-in answers with the size and points data at its own bytes. Starting from null
        // shows whether it set the pointer at all.
        void* data = nullptr;
        VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &data);
        // A kept claim needs both a positive size and a pointer: a size of 100 with null data
        // fails, and so does a pointer with size 0.
        if (flag && (size <= 0 || data == nullptr))
            context.sink().fail(test, "claims chunks but effGetChunk answers size " +
                                          std::to_string(size) +
                                          (data == nullptr ? " and no data" : ""));
        else if (!flag && size > 0)
            context.sink().info(test, "hands out a chunk of " + std::to_string(size) +
                                          " bytes without the chunks flag");
        else
            context.sink().pass(test, flag ? "chunk of " + std::to_string(size) + " bytes"
                                           : "no chunks, state by parameters");
    }
    {
        const std::string test = "identity.flag-editor";
        context.sink().begin(test);
        bool flag = (e->flags & effFlagsHasEditor) != 0;
        ERect* rect = nullptr;
        VstIntPtr answer = plugin.dispatch(effEditGetRect, 0, 0, &rect);
        // Only noted, since the editor has not been opened here and its size may be known only
        // afterwards; checkOpenIdleClose asks again while it is open.
        if (flag && (answer == 0 || rect == nullptr))
            context.sink().info(test, "has an editor but gives no size before it opens");
        else if (!flag && answer != 0 && rect != nullptr)
            context.sink().info(test, "gives an editor size without the editor flag");
        else if (flag)
            context.sink().pass(test, "editor " + std::to_string(rect->right - rect->left) + "x" +
                                          std::to_string(rect->bottom - rect->top));
        else
            context.sink().pass(test, "no editor, and none offered");
    }
    {
        const std::string test = "identity.category";
        context.sink().begin(test);
        VstIntPtr category = plugin.dispatch(effGetPlugCategory);
        bool synthFlag = (e->flags & effFlagsIsSynth) != 0;
        if (category < 0 || category > kPlugCategGenerator)
            context.sink().fail(test,
                                "category " + std::to_string(category) + " is not a VST category");
        else if (synthFlag != (category == kPlugCategSynth) && category != kPlugCategUnknown)
            context.sink().info(test, "category " + std::to_string(category) +
                                          (synthFlag ? " with" : " without") + " the synth flag");
        else
            context.sink().pass(test, "category " + std::to_string(category));
    }
    {
        const std::string test = "identity.bypass";
        context.sink().begin(test);
        VstIntPtr claims = plugin.dispatch(effCanDo, 0, 0, const_cast<char*>("bypass"));
        // Bypass is really switched on to see whether it is taken, then switched off at once,
        // because the checks that follow use the same instance.
        VstIntPtr takes = plugin.dispatch(effSetBypass, 0, 1);
        plugin.dispatch(effSetBypass, 0, 0);
        // Only an answer of 1 counts as a claim. With 0 or -1, an accepted effSetBypass is noted
        // and a refused one passes.
        if (claims == 1 && takes == 0)
            context.sink().fail(test, "canDo(\"bypass\") answers 1 but effSetBypass refuses");
        else if (claims != 1 && takes != 0)
            context.sink().info(test, "effSetBypass accepts although canDo(\"bypass\") answers " +
                                          std::to_string(claims));
        else
            context.sink().pass(test, claims == 1 ? "soft bypass claimed and accepted"
                                                  : "no soft bypass, none accepted");
    }
    {
        const std::string test = "identity.can-do";
        context.sink().begin(test);
        Findings findings;
        std::string yes;
        // The strings themselves have no expected answer. Each reply must only lie within -1..1,
        // so a made-up capability may be answered with no or don't know; a 2 would be a finding.
        for (const char* can :
             {"bypass", "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "1in1out",
              "2in2out", "plugAsChannelInsert", "noRealTime", "", "no such capability"}) {
            VstIntPtr answer = plugin.dispatch(effCanDo, 0, 0, const_cast<char*>(can));
            if (answer < -1 || answer > 1)
                findings.add(quoted(can) + " answered " + std::to_string(answer));
            // Only a 1 is a yes. The names are gathered for the pass text and do not affect the
            // result.
            if (answer == 1) yes += (yes.empty() ? "" : " ") + std::string(can);
        }
        findings.reportTo(context.sink(), test,
                          "answers within -1..1; yes to: " +
                              (yes.empty() ? std::string("none") : yes));
    }
}

// Leaves its mark on the instance, as it changes the current program and a program's name, so it
// belongs after the checks that read names.
void checkPrograms(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "identity.programs";
    context.sink().begin(test);
    AEffect* e = plugin.effect();
    Findings findings;
    VstIntPtr current = plugin.dispatch(effGetProgram);
    // With 8 programs the current one must be 0..7. Without programs no number could be right, so
    // the answer is not judged.
    if (e->numPrograms > 0 && (current < 0 || current >= e->numPrograms))
        findings.add("current program " + std::to_string(current) + " outside 0.." +
                     std::to_string(e->numPrograms - 1));
    // The cap keeps the loop short for large banks: of 128 programs only the first 32 are selected
    // and read back.
    VstInt32 tried = std::min<VstInt32>(e->numPrograms, 32);
    for (VstInt32 p = 0; p < tried; ++p) {
        plugin.dispatch(effSetProgram, 0, p);
        VstIntPtr now = plugin.dispatch(effGetProgram);
        if (now != p)
            findings.add("after effSetProgram(" + std::to_string(p) + ") the program reads " +
                         std::to_string(now));
    }
    if (e->numPrograms > 0) {
        // Program 0 is chosen first so that the outcome is known. With 8 programs, selecting 8
        // must leave 0 in place; a plug-in that moves to its last program instead then reads 7,
        // which is a finding.
        plugin.dispatch(effSetProgram, 0, 0);
        plugin.dispatch(effSetProgram, 0, e->numPrograms);
        VstIntPtr now = plugin.dispatch(effGetProgram);
        if (now != 0)
            findings.add("effSetProgram(" + std::to_string(e->numPrograms) +
                         "), one past the last, changed the program to " + std::to_string(now));
    }
    // An indexed name exists only for programs that exist.
    if (e->numPrograms > 0) {
        // Has 256 bytes beyond the longest permitted name and its terminator, to take names that
        // run over. Only the answers are used here, not the texts.
        char name[kVstMaxProgNameLen + 1 + 256];
        bool first = plugin.dispatch(effGetProgramNameIndexed, 0, -1, name) != 0;
        bool past = plugin.dispatch(effGetProgramNameIndexed, e->numPrograms, -1, name) != 0;
        // The answer past the end counts only if index 0 was answered too. A plug-in that refuses
        // index 0 offers no indexed names to compare with.
        if (first && past)
            findings.add("effGetProgramNameIndexed names program " +
                         std::to_string(e->numPrograms) + ", past the " +
                         std::to_string(e->numPrograms) + " it has");
    }
    // Renaming must be cut to 24 characters, not overrun the plug-in's storage.
    std::string longName(40, 'N');
    plugin.dispatch(effSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));
    // Reads the name back through the probe, so a plug-in that kept all 40 characters is caught
    // when it writes more than the 24 that the limit permits.
    TextProbe renamed = probeText(
        kVstMaxProgNameLen, [&](char* b) { return plugin.dispatch(effGetProgramName, 0, 0, b); });
    if (!renamed.problem(kVstMaxProgNameLen).empty())
        findings.add("after a 40-character rename: " + renamed.problem(kVstMaxProgNameLen));
    findings.reportTo(context.sink(), test,
                      std::to_string(e->numPrograms) +
                          " programs selectable; out-of-range choice ignored");
}

}  // namespace

// All checks share one instance that is opened but not started here, so changes made by one are
// seen by the next. The queries that only read come first.
void runIdentityChecks(CheckContext& context) {
    auto plugin = context.instance("identity.record");
    if (plugin == nullptr) return;
    plugin->open();
    checkRecord(context, *plugin);
    checkOneText(context, "identity.effect-name", kVstMaxEffectNameLen, effGetEffectName, *plugin);
    checkOneText(context, "identity.vendor-string", kVstMaxVendorStrLen, effGetVendorString,
                 *plugin);
    checkOneText(context, "identity.product-string", kVstMaxProductStrLen, effGetProductString,
                 *plugin);
    checkOneText(context, "identity.program-name", kVstMaxProgNameLen, effGetProgramName, *plugin);
    // Read once after opening, so names, labels and displays are all asked for the same number of
    // parameters.
    VstInt32 params = plugin->effect()->numParams;
    checkTextPerIndex(context, "identity.parameter-names", kVstMaxParamStrLen, effGetParamName,
                      params, *plugin);
    checkTextPerIndex(context, "identity.parameter-labels", kVstMaxParamStrLen, effGetParamLabel,
                      params, *plugin);
    checkTextPerIndex(context, "identity.parameter-displays", kVstMaxParamStrLen,
                      effGetParamDisplay, params, *plugin);
    // Asks for at most 128 names, to bound the time on large banks. The final -1 goes out as the
    // value of each query, the same as in checkPrograms.
    checkTextPerIndex(context, "identity.program-names-indexed", kVstMaxProgNameLen,
                      effGetProgramNameIndexed,
                      std::min<VstInt32>(plugin->effect()->numPrograms, 128), *plugin, -1);
    checkParameterProperties(context, *plugin);
    checkPins(context, *plugin);
    checkFlags(context, *plugin);
    checkPrograms(context, *plugin);
    plugin->close();
}

}  // namespace vodrin::validate
