// The one error type of the hosting layer: a plug-in that cannot be loaded,
// answers nonsense or refuses a request the caller relies on.
#pragma once

#include <stdexcept>
#include <string>

namespace vodrin::host {

class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vodrin::host
