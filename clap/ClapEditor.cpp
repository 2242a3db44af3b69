// SPDX-License-Identifier: ISC
#include "ClapEditor.h"

#include <cstring>

#include "ClapInstance.h"
#include "QNEditor.h"

namespace clapadapter {

using namespace clap;

// Embeds the plug-in's editor in a host's X11 window and keeps it running from the host's timer
// and descriptor callbacks. The host first creates the editor, then gives it a parent window,
// which opens it and registers the callbacks; detaching undoes that second step. Two flags,
// created and open, record how far this has gone and guard the methods against calls out of order.
ClapEditor::ClapEditor(ClapInstance& instance_) : instance(instance_) {}

ClapEditor::~ClapEditor() {
    // Uses instance to reach the host, so the instance must still be valid here.
    destroy();
}

bool ClapEditor::isApiSupported(const char* api, bool isFloating) const {
    return instance.core().hasEditorFactory() && api != nullptr && !isFloating &&
           std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
}

bool ClapEditor::create(const char* api, bool isFloating) {
    if (created || !isApiSupported(api, isFloating) || !instance.onMainThread()) return false;
    // The editor is made with the host's first window: an instance that only
    // plays decodes no image.
    if (editor == nullptr) {
        QNEditor* made = instance.core().getEditor();
        // created is still false here, so a later call can try again.
        if (made == nullptr) return false;
        editor = std::make_unique<QNPluginEditor>(made);
        // CLAP has no knob-mode call: knobs drag as users expect (up and right raise).
        editor->setKnobMode(QNPluginEditor::KNOB_MODE_WITHOUT_HOST);
    }
    created = true;
    return true;
}

void ClapEditor::detach() {
    const clap_host* host = instance.host();
    // Only registrations that succeeded are withdrawn, and this happens before the editor closes.
    // The fields are then reset, which makes a second call do nothing.
    if (timerRegistered && instance.hostTimers() != nullptr &&
        instance.hostTimers()->unregister_timer != nullptr)
        instance.hostTimers()->unregister_timer(host, timerId);
    if (watchedDescriptor >= 0 && instance.hostDescriptors() != nullptr &&
        instance.hostDescriptors()->unregister_fd != nullptr)
        instance.hostDescriptors()->unregister_fd(host, watchedDescriptor);
    timerRegistered = false;
    timerId = CLAP_INVALID_ID;
    watchedDescriptor = -1;
    if (open) {
        // Cleared before close, so an idle call arriving during closing is ignored.
        open = false;
        editor->close();
    }
}

void ClapEditor::destroy() {
    detach();
    // The editor object is kept, and the next create reuses it.
    created = false;
}

bool ClapEditor::getSize(uint32_t* width, uint32_t* height) {
    // Testing created also ensures that editor is not null.
    if (width == nullptr || height == nullptr || !created) return false;
    int32_t w = 0;
    int32_t h = 0;
    if (!editor->getSize(&w, &h) || w <= 0 || h <= 0) return false;
    *width = static_cast<uint32_t>(w);
    *height = static_cast<uint32_t>(h);
    return true;
}

// The one size there is.
bool ClapEditor::adjustSize(uint32_t* width, uint32_t* height) {
    // When this succeeds the host's values are replaced by the real size, even though the answer
    // stays false.
    getSize(width, height);
    return false;
}

bool ClapEditor::setSize(uint32_t width, uint32_t height) {
    uint32_t w = 0;
    uint32_t h = 0;
    return getSize(&w, &h) && w == width && h == height;
}

bool ClapEditor::setParent(const clap_window* window) {
    if (!created || open || window == nullptr || window->api == nullptr ||
        std::strcmp(window->api, CLAP_WINDOW_API_X11) != 0 || window->x11 == 0)
        return false;
    if (!editor->open(reinterpret_cast<void*>(window->x11), false)) return false;
    // Has to be set before the idle call below, which does nothing while open is false.
    open = true;
    const clap_host* host = instance.host();
    const clap_host_timer_support* timers = instance.hostTimers();
    if (timers != nullptr && timers->register_timer != nullptr)
        timerRegistered = timers->register_timer(host, TIMER_PERIOD_MS, &timerId);
    VSTGUI::CFrame* frame = editor->getEditor()->getFrame();
    const int descriptor = frame != nullptr ? frame->getEventDescriptor() : -1;
    const clap_host_posix_fd_support* descriptors = instance.hostDescriptors();
    // The descriptor is remembered only if the host accepted it, so detach never unregisters one
    // it refused.
    if (descriptor >= 0 && descriptors != nullptr && descriptors->register_fd != nullptr &&
        descriptors->register_fd(host, descriptor, CLAP_POSIX_FD_READ))
        watchedDescriptor = descriptor;
    idle();
    return true;
}

bool ClapEditor::show() {
    return created;
}

bool ClapEditor::hide() {
    return created;
}

void ClapEditor::idle() {
    if (open) editor->idle();
}

void ClapEditor::onTimer(clap_id timer) {
    // A tick that arrives after detach, or carries another timer's id, is ignored.
    if (timerRegistered && timer == timerId) idle();
}

// The editor's idle drains every pending X event of its connection.
void ClapEditor::onDescriptor(int descriptor) {
    // watchedDescriptor is -1 when nothing is watched, so the second test keeps a descriptor of -1
    // from matching.
    if (descriptor == watchedDescriptor && descriptor >= 0) idle();
}

}  // namespace clapadapter
