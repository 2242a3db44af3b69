// SPDX-License-Identifier: ISC
// A mistake on the command line; the tool answers it with exit code 2.
#pragma once

#include <stdexcept>
#include <string>

namespace vodrin::render {

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vodrin::render
