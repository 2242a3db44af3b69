// SPDX-License-Identifier: ISC
// The "clap.gui" side of an instance: the effect's editor embedded in the
// host's X11 window. It keeps no thread of its own: it idles on the host's
// main thread through the host's timer-support (redraws and parameter
// refresh) and posix-fd-support (the window's X events), whichever the host
// offers. The window has the background picture's fixed size.
#pragma once

#include <memory>

#include <cstdint>

#include "Clap.h"
#include "QNPluginEditor.h"

namespace clapadapter {

class ClapInstance;

class ClapEditor {
public:
    // Period of the idle timer asked of the host: the editor's one idle period.
    static constexpr uint32_t TIMER_PERIOD_MS =
        static_cast<uint32_t>(QNPluginEditor::IDLE_PERIOD_SECONDS * 1000.0 + 0.5);

    explicit ClapEditor(ClapInstance& instance);
    ~ClapEditor();

    ClapEditor(const ClapEditor&) = delete;
    ClapEditor& operator=(const ClapEditor&) = delete;

    bool isApiSupported(const char* api, bool isFloating) const;
    bool create(const char* api, bool isFloating);
    void destroy();
    bool getSize(uint32_t* width, uint32_t* height);
    bool adjustSize(uint32_t* width, uint32_t* height);
    bool setSize(uint32_t width, uint32_t height);
    bool setParent(const clap::clap_window* window);
    bool show();
    bool hide();

    void onTimer(clap::clap_id timer);
    void onDescriptor(int descriptor);

    bool isCreated() const { return created; }
    bool isOpen() const { return open; }

private:
    void idle();
    void detach();

    ClapInstance& instance;
    std::unique_ptr<QNPluginEditor> editor;  // made on the first create()
    bool created = false;
    bool open = false;
    bool timerRegistered = false;
    clap::clap_id timerId = clap::CLAP_INVALID_ID;
    int watchedDescriptor = -1;
};

}  // namespace clapadapter
