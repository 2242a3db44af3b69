// SPDX-License-Identifier: ISC
// Cairo and fontconfig keep font caches for the life of the process (the
// editor's read-out draws text, in this process or in a plug-in it loads);
// dropping them after the last test lets the leak checker see only what the
// code under test leaves behind. Linked as an object into every test binary
// that draws text, so the registration is never dropped by the linker.
#include <gtest/gtest.h>

#include "window/FontCaches.h"

namespace {

class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { vodrin::window::releaseFontCaches(); }
};

const ::testing::Environment* const fontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
