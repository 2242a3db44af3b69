/*
 * Loads a plug-in library, calls its entry to obtain an effect record and drives that record
 * through its dispatcher. The plug-in calls back through one C function, which finds the owning
 * instance in a fixed table keyed by the record and passes the call to answer(); while the entry
 * is still running, a thread-local pointer stands in for the table. An instance is opened,
 * configured and resumed before audio runs, and changes of rate, block size or precision are made
 * while it is suspended.
 */
#include "PluginHost.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace vodrin::validate {

namespace {

thread_local bool tAudioThread = false;
// The instance whose entry call is running on this thread: callbacks made
// before the plug-in has handed out its record land here.
thread_local PluginInstance* tCreating = nullptr;

// Instances by record, looked up without a lock: slots are claimed with a
// compare-exchange and cleared on close.
constexpr int kSlots = 64;
struct Slot {
  std::atomic<AEffect*> effect{nullptr};
  std::atomic<PluginInstance*> instance{nullptr};
};
Slot gSlots[kSlots];

// Claims a free slot by swapping null for the record, so two threads creating instances cannot
// take the same one.
void registerInstance(AEffect* effect, PluginInstance* instance) {
  for (Slot& slot : gSlots) {
    // Set anew on each pass, because a failed exchange overwrites expected with the record already
    // in the slot.
    AEffect* expected = nullptr;
    if (slot.effect.compare_exchange_strong(expected, effect)) {
      slot.instance.store(instance);
      return;
    }
  }
}

void unregisterInstance(AEffect* effect) {
  for (Slot& slot : gSlots) {
    if (slot.effect.load() == effect) {
      // The record is cleared last because a null record marks the slot free; the other way round,
      // a new owner could claim it and then have its instance pointer wiped by this thread.
      slot.instance.store(nullptr);
      slot.effect.store(nullptr);
    }
  }
}

PluginInstance* findInstance(AEffect* effect) {
  if (effect != nullptr) {
    for (Slot& slot : gSlots) {
      if (slot.effect.load() == effect) return slot.instance.load();
    }
  }
  // A null or unregistered record falls back to the instance being created on this thread, which
  // is null outside create().
  return tCreating;
}

void copyText(void* ptr, const char* text, size_t limit) {
  if (ptr == nullptr) return;
  std::strncpy(static_cast<char*>(ptr), text, limit);
  static_cast<char*>(ptr)[limit] = 0;
}

extern "C" VstIntPtr validatorHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt) {
  PluginInstance* instance = findInstance(effect);
  if (instance != nullptr) return instance->answer(opcode, index, value, ptr, opt);
  // Unknown record: answer what any host would.
  if (opcode == audioMasterVersion) return kVstVersion;
  return 0;
}

}  // namespace

AudioThreadScope::AudioThreadScope() { tAudioThread = true; }

AudioThreadScope::~AudioThreadScope() { tAudioThread = false; }

bool AudioThreadScope::active() { return tAudioThread; }

std::unique_ptr<PluginModule> PluginModule::load(const std::string& path, std::string& error) {
  std::unique_ptr<PluginModule> module(new PluginModule());
  module->path_ = path;
  // RTLD_NOW resolves undefined symbols here, so an unresolved one is reported as a load error
  // instead of surfacing in a later call; RTLD_LOCAL keeps the plug-in's symbols from serving
  // libraries loaded afterwards.
  module->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module->handle_ == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot load: ") + (why ? why : "unknown error");
    return nullptr;
  }
  for (const char* name : {"VSTPluginMain", "main"}) {
    void* symbol = dlsym(module->handle_, name);
    if (symbol != nullptr) {
      module->entry_ = reinterpret_cast<VstPluginMainProc>(symbol);
      module->entryName_ = name;
      return module;
    }
  }
  error = "exports neither VSTPluginMain nor main";
  return nullptr;
}

// Instances call code inside this library but hold no reference to the module, so they must be
// destroyed first.
PluginModule::~PluginModule() {
  if (handle_ != nullptr) dlclose(handle_);
}

std::unique_ptr<PluginInstance> PluginInstance::create(const PluginModule& module, std::string& error) {
  std::unique_ptr<PluginInstance> instance(new PluginInstance());
  // Saved and put back so that a nested create() on the same thread leaves the outer call's
  // pointer intact.
  PluginInstance* previous = tCreating;
  tCreating = instance.get();
  AEffect* effect = module.entry()(validatorHostCallback);
  tCreating = previous;
  if (effect == nullptr) {
    error = "the entry returned no effect";
    return nullptr;
  }
  // effect_ is still null on these rejections, so destroying the instance sends nothing to the
  // refused record.
  if (effect->magic != kEffectMagic) {
    error = "the effect record lacks the magic 'VstP'";
    return nullptr;
  }
  if (effect->dispatcher == nullptr) {
    error = "the effect record has no dispatcher";
    return nullptr;
  }
  // Buffers and loops are sized from these counts; nonsense stops here.
  if (effect->numInputs < 0 || effect->numInputs > 256 || effect->numOutputs < 0 || effect->numOutputs > 256 ||
      effect->numParams < 0 || effect->numParams > 100000 || effect->numPrograms < 0 || effect->numPrograms > 100000) {
    error = "implausible counts in the effect record: " + std::to_string(effect->numInputs) + " inputs, " +
            std::to_string(effect->numOutputs) + " outputs, " + std::to_string(effect->numParams) + " parameters, " +
            std::to_string(effect->numPrograms) + " programs";
    return nullptr;
  }
  instance->effect_ = effect;
  registerInstance(effect, instance.get());
  return instance;
}

PluginInstance::~PluginInstance() { close(); }

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  if (effect_ == nullptr) return 0;
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

float PluginInstance::getParameter(VstInt32 index) {
  if (effect_ == nullptr || effect_->getParameter == nullptr) return 0.0f;
  return effect_->getParameter(effect_, index);
}

void PluginInstance::setParameter(VstInt32 index, float value) {
  if (effect_ == nullptr || effect_->setParameter == nullptr) return;
  effect_->setParameter(effect_, index, value);
}

void PluginInstance::open() {
  if (opened_) return;
  dispatch(effOpen);
  opened_ = true;
}

void PluginInstance::configure(double sampleRate, VstInt32 blockSize) {
  bool wasResumed = resumed_;
  if (wasResumed) suspend();
  // Stored before the dispatches, so a plug-in that asks for the rate or block size while handling
  // them is told the new values.
  sampleRate_.store(sampleRate);
  blockSize_.store(blockSize);
  dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  dispatch(effSetBlockSize, 0, blockSize);
  // An instance that was suspended stays so; start() relies on this and resumes by itself.
  if (wasResumed) resume();
}

void PluginInstance::resume() {
  // Mains on comes before the start of processing; suspend() undoes the two in reverse order.
  dispatch(effMainsChanged, 0, 1);
  dispatch(effStartProcess);
  resumed_ = true;
}

void PluginInstance::suspend() {
  dispatch(effStopProcess);
  dispatch(effMainsChanged, 0, 0);
  resumed_ = false;
}

void PluginInstance::start(double sampleRate, VstInt32 blockSize) {
  open();
  configure(sampleRate, blockSize);
  resume();
}

void PluginInstance::close() {
  if (effect_ == nullptr) return;
  if (resumed_) suspend();
  AEffect* effect = effect_;
  // The record is still registered, so callbacks made during effClose reach this instance.
  // Afterwards the pointer serves as a table key and is not read through. Clearing effect_ makes a
  // second close(), such as the destructor's, return at once.
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  unregisterInstance(effect);
  effect_ = nullptr;
}

// announcedPrecision_ starts at -1, meaning nothing asked for yet. Requests for single, double,
// single record the first silently, then send 64-bit, then 32-bit; a first request for double is
// sent at once.
void PluginInstance::announcePrecision(bool doublePrecision) {
  const int wanted = doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32;
  if (wanted == announcedPrecision_) return;
  // Single precision is every plug-in's starting point; say so only after a change.
  if (announcedPrecision_ < 0 && !doublePrecision) {
    announcedPrecision_ = wanted;
    return;
  }
  bool wasResumed = resumed_;
  if (wasResumed) suspend();
  dispatch(effSetProcessPrecision, 0, wanted);
  announcedPrecision_ = wanted;
  if (wasResumed) resume();
}

bool PluginInstance::hasDouble() const {
  // The flag alone is not enough: without the function pointer a double run would call through
  // null.
  return effect_ != nullptr && (effect_->flags & effFlagsCanDoubleReplacing) != 0 &&
         effect_->processDoubleReplacing != nullptr;
}

bool PluginInstance::hasEditor() const {
  return effect_ != nullptr && (effect_->flags & effFlagsHasEditor) != 0;
}

bool PluginInstance::hasChunks() const {
  return effect_ != nullptr && (effect_->flags & effFlagsProgramChunks) != 0;
}

bool PluginInstance::isGenerator() const {
  if (effect_ == nullptr) return false;
  if ((effect_->flags & effFlagsIsSynth) != 0 || effect_->numInputs == 0) return true;
  // Asked last because it calls into the plug-in, while the tests above just read the record.
  VstIntPtr category = effect_->dispatcher(effect_, effGetPlugCategory, 0, 0, nullptr, 0.0f);
  return category == kPlugCategSynth || category == kPlugCategGenerator;
}

VstIntPtr PluginInstance::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
  switch (opcode) {
    case audioMasterAutomate:
      // During the entry call effect_ is null and there is no count to compare with, so the index
      // goes unchecked. With 10 parameters, 0 to 9 pass while -1 and 10 are counted.
      if (effect_ != nullptr && (index < 0 || index >= effect_->numParams)) ++record_.automateBadIndex;
      // Written as a negated range so that NaN, which fails both comparisons, is counted too.
      if (!(opt >= 0.0f && opt <= 1.0f)) ++record_.automateBadValue;
      return 0;
    case audioMasterVersion: return kVstVersion;
    case audioMasterCurrentId: return 0;
    case audioMasterIdle: return 0;
    case audioMasterGetTime: return 0;
    case audioMasterProcessEvents: return 0;
    case audioMasterIOChanged: return 1;
    case audioMasterSizeWindow: return 1;
    // Before configure() this answers the default 44100; the cast drops any fraction of a hertz.
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(sampleRate_.load());
    case audioMasterGetBlockSize: return blockSize_.load();
    case audioMasterGetInputLatency:
    case audioMasterGetOutputLatency: return 0;
    // In the VST 2 interface 2 means the realtime thread and 1 the user thread.
    case audioMasterGetCurrentProcessLevel: return tAudioThread ? 2 : 1;
    case audioMasterGetAutomationState: return 1;  // automation off
    case audioMasterGetVendorString: copyText(ptr, "vodrin", 64); return 1;
    case audioMasterGetProductString: copyText(ptr, "vodrin-render validate", 64); return 1;
    case audioMasterGetVendorVersion: return 1000;
    case audioMasterCanDo: {
      const char* text = static_cast<const char*>(ptr);
      if (text == nullptr) return 0;
      for (const char* yes : {"sizeWindow", "supplyIdle", "startStopProcess"}) {
        if (std::strcmp(text, yes) == 0) return 1;
      }
      return 0;
    }
    case audioMasterGetLanguage: return 1;  // English
    case audioMasterGetDirectory: return 0;
    case audioMasterUpdateDisplay: return 1;
    case audioMasterBeginEdit: ++record_.beginEdit; return 1;
    case audioMasterEndEdit: ++record_.endEdit; return 1;
    default:
      ++record_.unknownOpcode;
      record_.lastUnknownOpcode.store(opcode);
      (void)value;
      return 0;
  }
}

}  // namespace vodrin::validate
