// A VST 2.4 plug-in file opened with dlopen. Finds the entry point the way
// Linux hosts do: "VSTPluginMain" first, then "main". Closing the library
// (dlclose) happens when the last owner lets go, so instances keep a
// shared_ptr to it and are always closed first.
#pragma once

#include <memory>
#include <string>

#include "VstAbi.h"

namespace vodrin::host {

class PluginLibrary {
 public:
  // Throws HostError naming the file and the loader's message when the file
  // cannot be opened or exports neither entry symbol.
  static std::shared_ptr<PluginLibrary> open(const std::string& path);
  ~PluginLibrary();

  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  const std::string& path() const { return path_; }
  VstPluginMainProc entry() const { return entry_; }
  // "VSTPluginMain" or "main": which symbol was found.
  const std::string& entryName() const { return entryName_; }

 private:
  PluginLibrary(std::string path, void* handle, VstPluginMainProc entry, std::string entryName);

  std::string path_;
  void* handle_ = nullptr;
  VstPluginMainProc entry_ = nullptr;
  std::string entryName_;
};

}  // namespace vodrin::host
