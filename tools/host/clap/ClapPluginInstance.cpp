// SPDX-License-Identifier: ISC
#include "ClapPluginInstance.h"

#include <poll.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace vodrin::claphost {

using namespace clap;

namespace {

// The cursor behind a clap_istream. at counts the bytes already handed out and never passes
// bytes->size(), since readPiece caps each step at what is left. The vector is borrowed and must
// outlive the load call.
struct ReadStream {
    const std::vector<uint8_t>* bytes;
    size_t at;
    uint64_t piece;
};

// Hands out the least of the requested size, the bytes left and the piece limit. A 20-byte state
// with a piece of 8, read into a 64-byte buffer, arrives as 8, 8 and 4 bytes; the next call
// answers 0, which means the end of the stream.
int64_t readPiece(const clap_istream* stream, void* buffer, uint64_t size) {
    auto* from = static_cast<ReadStream*>(stream->ctx);
    uint64_t left = from->bytes->size() - from->at;
    uint64_t n = size < left ? size : left;
    if (n > from->piece) n = from->piece;
    if (n > 0) std::memcpy(buffer, from->bytes->data() + from->at, n);
    from->at += n;
    return static_cast<int64_t>(n);
}

struct WriteStream {
    std::vector<uint8_t>* bytes;
    uint64_t piece;
};

// Takes at most one piece and answers how much it took, so the plug-in has to offer the rest
// again: 20 bytes with a piece of 8 need three calls.
int64_t writePiece(const clap_ostream* stream, const void* buffer, uint64_t size) {
    auto* to = static_cast<WriteStream*>(stream->ctx);
    uint64_t n = size < to->piece ? size : to->piece;
    const auto* b = static_cast<const uint8_t*>(buffer);
    to->bytes->insert(to->bytes->end(), b, b + n);
    return static_cast<int64_t>(n);
}

}  // namespace

ClapPluginInstance::ClapPluginInstance(std::shared_ptr<ClapModule> module, uint32_t index,
                                       bool offerHostExtensions)
    : module_(std::move(module)), host_(offerHostExtensions) {
    // Matched by the index field and not by position, because the module leaves out entries
    // without a descriptor.
    const ClapDescription* found = nullptr;
    for (const ClapDescription& d : module_->plugins())
        if (d.index == index) found = &d;
    if (found == nullptr)
        throw std::runtime_error(module_->path() + ": no plug-in at index " +
                                 std::to_string(index));
    description_ = *found;
    const clap_plugin_factory* factory = module_->factory();
    plugin_ = factory->create_plugin(factory, host_.table(), description_.id.c_str());
    if (plugin_ == nullptr)
        throw std::runtime_error(module_->path() + ": create_plugin refused " + description_.id);
    // A constructor that throws never gets its destructor run, so a plug-in that refuses init is
    // destroyed by hand here.
    if (plugin_->init == nullptr || !plugin_->init(plugin_)) {
        if (plugin_->destroy != nullptr) plugin_->destroy(plugin_);
        throw std::runtime_error(module_->path() + ": init refused " + description_.id);
    }
    // CLAP forbids asking for extensions before init has run. Both pointers stay null when the
    // plug-in lacks the extension, and the methods that use them test for that.
    params_ = static_cast<const clap_plugin_params*>(extension(CLAP_EXT_PARAMS));
    state_ = static_cast<const clap_plugin_state*>(extension(CLAP_EXT_STATE));
    noEvents_.reserve(1);
}

// Takes things down in reverse: the editor, then processing and activation, then the plug-in.
// module_ is declared before host_ and so is released after it; the library and the host table are
// both still there while destroy runs.
ClapPluginInstance::~ClapPluginInstance() {
    closeEditor();
    release();
    plugin_->destroy(plugin_);
}

const void* ClapPluginInstance::extension(const char* id) const {
    return plugin_->get_extension != nullptr ? plugin_->get_extension(plugin_, id) : nullptr;
}

int ClapPluginInstance::portChannels(bool isInput) {
    const auto* ports =
        static_cast<const clap_plugin_audio_ports*>(extension(CLAP_EXT_AUDIO_PORTS));
    if (ports == nullptr) return 0;
    // Channels of the main port, as Qtractor counts them.
    const uint32_t count = ports->count(plugin_, isInput);
    // The first port flagged as main decides. A plug-in that has ports but flags none of them
    // answers 0, like one without the extension.
    for (uint32_t i = 0; i < count; ++i) {
        clap_audio_port_info info{};
        if (ports->get(plugin_, i, isInput, &info) && (info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0)
            return static_cast<int>(info.channel_count);
    }
    return 0;
}

int ClapPluginInstance::inputChannels() {
    return portChannels(true);
}

int ClapPluginInstance::outputChannels() {
    return portChannels(false);
}

bool ClapPluginInstance::supportsDouble() {
    const auto* ports =
        static_cast<const clap_plugin_audio_ports*>(extension(CLAP_EXT_AUDIO_PORTS));
    // Decided by the flags of output port 0, so a plug-in without audio outputs answers false.
    clap_audio_port_info info{};
    return ports != nullptr && ports->count(plugin_, false) > 0 &&
           ports->get(plugin_, 0, false, &info) &&
           (info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS) != 0;
}

uint32_t ClapPluginInstance::latency() {
    const auto* l = static_cast<const clap_plugin_latency*>(extension(CLAP_EXT_LATENCY));
    return l != nullptr ? l->get(plugin_) : 0u;
}

// After a refused activate, active_ is false and processBlock answers an error without calling the
// plug-in.
bool ClapPluginInstance::prepare(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    release();
    active_ = plugin_->activate(plugin_, sampleRate, minFrames, maxFrames);
    steadyTime_ = 0;
    return active_;
}

// CLAP wants stop_processing on the audio thread and deactivate on the main thread, in that order,
// hence the enter and leave pair around the first call only. The two flags make a repeated release
// do nothing.
void ClapPluginInstance::release() {
    if (processing_) {
        host_.enterAudioThread();
        plugin_->stop_processing(plugin_);
        host_.leaveAudioThread();
        processing_ = false;
    }
    if (active_) plugin_->deactivate(plugin_);
    active_ = false;
}

template <typename Sample>
int32_t ClapPluginInstance::processBlock(Sample* const* in, uint32_t inChannels, Sample* const* out,
                                         uint32_t outChannels, uint32_t frames,
                                         const ClapInputEvents* events) {
    if (!active_) return CLAP_PROCESS_ERROR;
    host_.enterAudioThread();
    // start_processing is an audio thread call too, so it waits for enterAudioThread. The flag
    // keeps it from being repeated on later blocks until release clears it.
    if (!processing_) processing_ = plugin_->start_processing(plugin_);
    clap_audio_buffer inputs{};
    clap_audio_buffer outputs{};
    inputs.channel_count = inChannels;
    outputs.channel_count = outChannels;
    // One template serves both sample widths: the pointer that fits Sample is set and the other
    // stays null from the zero initialisation. The casts only drop the const on the pointer
    // arrays, which CLAP's struct does not carry.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        inputs.data32 = const_cast<float**>(in);
        outputs.data32 = const_cast<float**>(out);
    } else {
        inputs.data64 = const_cast<double**>(in);
        outputs.data64 = const_cast<double**>(out);
    }
    output.events.clear();
    clap_process block{};
    // Frames handed over since prepare: blocks of 512, 512 and 100 frames start at 0, 512 and
    // 1024. A block of 0 frames leaves the count where it is.
    block.steady_time = steadyTime_;
    block.frames_count = frames;
    // A null transport tells the plug-in that the host has no timeline.
    block.transport = nullptr;
    // A null channel array means no port on that side, so the port pointer and the port count must
    // agree.
    block.audio_inputs = in != nullptr ? &inputs : nullptr;
    block.audio_outputs = out != nullptr ? &outputs : nullptr;
    block.audio_inputs_count = in != nullptr ? 1 : 0;
    block.audio_outputs_count = out != nullptr ? 1 : 0;
    block.in_events = (events != nullptr ? events : &noEvents_)->list();
    block.out_events = output.list();
    const int32_t status = plugin_->process(plugin_, &block);
    host_.leaveAudioThread();
    steadyTime_ += frames;
    return status;
}

// The channel counts come from the main ports, so in and out need at least that many channel
// pointers.
int32_t ClapPluginInstance::process(float* const* in, float* const* out, uint32_t frames,
                                    const ClapInputEvents* events) {
    return processBlock(in, static_cast<uint32_t>(inputChannels()), out,
                        static_cast<uint32_t>(outputChannels()), frames, events);
}

int32_t ClapPluginInstance::processChannels(float* const* in, uint32_t inChannels,
                                            float* const* out, uint32_t outChannels,
                                            uint32_t frames, const ClapInputEvents* events) {
    return processBlock(in, inChannels, out, outChannels, frames, events);
}

int32_t ClapPluginInstance::processDouble(double* const* in, double* const* out, uint32_t frames,
                                          const ClapInputEvents* events) {
    return processBlock(in, static_cast<uint32_t>(inputChannels()), out,
                        static_cast<uint32_t>(outputChannels()), frames, events);
}

void ClapPluginInstance::flush(const ClapInputEvents* events) {
    if (params_ == nullptr || params_->flush == nullptr) return;
    output.events.clear();
    // While active the flush is the audio thread's; never during process.
    if (active_) host_.enterAudioThread();
    params_->flush(plugin_, (events != nullptr ? events : &noEvents_)->list(), output.list());
    if (active_) host_.leaveAudioThread();
}

// A parameter whose get_info fails is left out, so a position in the result may differ from the
// plug-in's own index. Later calls therefore go by the id field.
std::vector<clap_param_info> ClapPluginInstance::parameters() {
    std::vector<clap_param_info> infos;
    if (params_ == nullptr) return infos;
    const uint32_t count = params_->count(plugin_);
    for (uint32_t i = 0; i < count; ++i) {
        clap_param_info info{};
        if (params_->get_info(plugin_, i, &info)) infos.push_back(info);
    }
    return infos;
}

bool ClapPluginInstance::value(clap_id id, double& v) {
    return params_ != nullptr && params_->get_value(plugin_, id, &v);
}

std::string ClapPluginInstance::valueText(clap_id id, double v) {
    char text[256] = {};
    if (params_ == nullptr || !params_->value_to_text(plugin_, id, v, text, sizeof text)) return "";
    // Ends the text even if the plug-in filled the whole buffer.
    text[sizeof text - 1] = 0;
    return text;
}

bool ClapPluginInstance::textValue(clap_id id, const std::string& text, double& v) {
    return params_ != nullptr && params_->text_to_value(plugin_, id, text.c_str(), &v);
}

// bytes is emptied first, so nothing old is left when there is no state extension. If the plug-in
// fails halfway, what it wrote until then stays in bytes; only a true result makes them a whole
// state.
bool ClapPluginInstance::saveState(std::vector<uint8_t>& bytes, uint64_t pieceBytes) {
    bytes.clear();
    if (state_ == nullptr) return false;
    WriteStream to{&bytes, pieceBytes == 0 ? 1 : pieceBytes};
    clap_ostream stream{&to, writePiece};
    return state_->save(plugin_, &stream);
}

bool ClapPluginInstance::loadState(const std::vector<uint8_t>& bytes, uint64_t pieceBytes) {
    if (state_ == nullptr) return false;
    // A piece of 0 is raised to 1, since a read that answers 0 would look like the end of the
    // state before its first byte.
    ReadStream from{&bytes, 0, pieceBytes == 0 ? 1 : pieceBytes};
    clap_istream stream{&from, readPiece};
    return state_->load(plugin_, &stream);
}

bool ClapPluginInstance::openEditor(unsigned long parentWindow) {
    const auto* gui = static_cast<const clap_plugin_gui*>(extension(CLAP_EXT_GUI));
    if (gui == nullptr || editorOpen_) return false;
    if (!gui->is_api_supported(plugin_, CLAP_WINDOW_API_X11, false) ||
        !gui->create(plugin_, CLAP_WINDOW_API_X11, false))
        return false;
    gui->set_scale(plugin_, 1.0);
    gui->can_resize(plugin_);
    clap_window window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parentWindow;
    // From here on the plug-in's GUI exists, so a refusal has to destroy it before answering
    // false. editorOpen_ is set only at the end, so closeEditor would not do it.
    if (!gui->get_size(plugin_, &editorWidth_, &editorHeight_) ||
        !gui->set_parent(plugin_, &window)) {
        gui->destroy(plugin_);
        return false;
    }
    gui->show(plugin_);
    editorOpen_ = true;
    return true;
}

void ClapPluginInstance::closeEditor() {
    if (!editorOpen_) return;
    const auto* gui = static_cast<const clap_plugin_gui*>(extension(CLAP_EXT_GUI));
    gui->hide(plugin_);
    gui->destroy(plugin_);
    editorOpen_ = false;
}

void ClapPluginInstance::pumpMainThread(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto* timers =
        static_cast<const clap_plugin_timer_support*>(extension(CLAP_EXT_TIMER_SUPPORT));
    const auto* descriptors =
        static_cast<const clap_plugin_posix_fd_support*>(extension(CLAP_EXT_POSIX_FD_SUPPORT));
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    // One due time per timer, by position in host_.timers. Starting at now makes a timer fire in
    // the first round and then once per period.
    std::vector<Clock::time_point> due(host_.timers.size(), Clock::now());
    while (Clock::now() < end) {
        // Built afresh each round: on_fd may change host_.descriptors, and the loop below walks
        // this copy instead.
        std::vector<pollfd> watched;
        for (const auto& d : host_.descriptors) watched.push_back({d.fd, POLLIN, 0});
        // Waits at most 5 ms, so timers get their turn even when no descriptor becomes readable.
        // With no descriptors this is a short sleep.
        poll(watched.data(), watched.size(), 5);
        for (const pollfd& p : watched)
            if ((p.revents & POLLIN) != 0 && descriptors != nullptr) {
                ++descriptorCalls;
                descriptors->on_fd(plugin_, p.fd, CLAP_POSIX_FD_READ);
            }
        // The plug-in may register or unregister timers from its callbacks.
        due.resize(host_.timers.size(), Clock::now());
        for (size_t t = 0; t < host_.timers.size() && timers != nullptr; ++t) {
            if (Clock::now() < due[t]) continue;
            // The next call is counted from now and not from the missed time, so a timer of 10 ms
            // that comes 35 ms late fires once, not four times in a row.
            due[t] = Clock::now() + std::chrono::milliseconds(host_.timers[t].periodMs);
            ++timerCalls;
            timers->on_timer(plugin_, host_.timers[t].id);
        }
    }
}

}  // namespace vodrin::claphost
