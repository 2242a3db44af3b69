// A lean host for the validator: loads a module, creates instances through its
// entry with our callback and drives them. The callback takes no lock and
// allocates nothing, so that the audio-thread probe counts only the plug-in.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "VstAbi.h"

namespace vodrin::validate {

class PluginModule {
 public:
  // dlopens `path` and finds VSTPluginMain (or, failing that, main). Null with
  // `error` set when either step fails.
  static std::unique_ptr<PluginModule> load(const std::string& path, std::string& error);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  VstPluginMainProc entry() const { return entry_; }
  const std::string& entryName() const { return entryName_; }
  const std::string& path() const { return path_; }

 private:
  PluginModule() = default;
  void* handle_ = nullptr;
  VstPluginMainProc entry_ = nullptr;
  std::string entryName_;
  std::string path_;
};

// What the plug-in asked of the host, counted from any thread.
struct HostRecord {
  std::atomic<int> automateBadIndex{0};  // a parameter index outside the record's count
  std::atomic<int> automateBadValue{0};  // a value outside 0..1
  std::atomic<int> beginEdit{0};
  std::atomic<int> endEdit{0};
  std::atomic<int> unknownOpcode{0};
  std::atomic<int> lastUnknownOpcode{0};
};

// Marks the calling thread as the audio thread for the host callback's answer
// to audioMasterGetCurrentProcessLevel.
class AudioThreadScope {
 public:
  AudioThreadScope();
  ~AudioThreadScope();
  AudioThreadScope(const AudioThreadScope&) = delete;
  AudioThreadScope& operator=(const AudioThreadScope&) = delete;
  static bool active();
};

class PluginInstance {
 public:
  // Calls the entry; null with `error` set when it returns null or a record
  // without the magic or the dispatcher.
  static std::unique_ptr<PluginInstance> create(const PluginModule& module, std::string& error);
  ~PluginInstance();  // suspends if needed and closes
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AEffect* effect() const { return effect_; }
  HostRecord& record() { return record_; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  float getParameter(VstInt32 index);
  void setParameter(VstInt32 index, float value);

  // Host order: effOpen; then rate, block size and resume before processing.
  void open();
  void configure(double sampleRate, VstInt32 blockSize);  // suspends around the change
  void resume();
  void suspend();
  // open() + configure() + resume().
  void start(double sampleRate, VstInt32 blockSize);
  void close();  // suspend if resumed, effClose; idempotent
  // Announces the precision of the coming process calls (effSetProcessPrecision)
  // when it changes, suspended as hosts do.
  void announcePrecision(bool doublePrecision);

  bool resumed() const { return resumed_; }
  double sampleRate() const { return sampleRate_.load(); }
  VstInt32 blockSize() const { return blockSize_.load(); }
  bool hasDouble() const;
  bool hasEditor() const;
  bool hasChunks() const;
  bool isGenerator() const;  // a synth or generator: no audio input to follow

  // Answers the plug-in's callback for this instance.
  VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

 private:
  PluginInstance() = default;
  AEffect* effect_ = nullptr;
  bool opened_ = false;
  bool resumed_ = false;
  int announcedPrecision_ = -1;
  std::atomic<double> sampleRate_{44100.0};
  std::atomic<VstInt32> blockSize_{1024};
  HostRecord record_;
};

}  // namespace vodrin::validate
