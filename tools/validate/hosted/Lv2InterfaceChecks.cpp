// SPDX-License-Identifier: ISC
// The LV2 plug-in's own interface: its ports against its Turtle, the features
// it requires, the state and worker interfaces it answers against what it
// declares, and that each UI it declares exists and exports its descriptor.
#include <dlfcn.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/worker/worker.h>

#include <cmath>
#include <set>
#include <string>

#include "Checks.h"
#include "Lv2HostedPlugin.h"

namespace vodrin::validate {

namespace {

// A bound on a binary's UI list (one bundle may hold hundreds of UIs).
constexpr uint32_t kMaxUiDescriptors = 100000;

// Gives null both for a plug-in of another format and for a null pointer, so callers need a single
// test.
host::Lv2HostedPlugin* asLv2(host::HostedPlugin* plugin) {
    return dynamic_cast<host::Lv2HostedPlugin*>(plugin);
}

// A missing node becomes an empty string. The text is copied, so it stays valid after the node or
// its collection is freed.
std::string nodeText(const LilvNode* node) {
    return node ? lilv_node_as_string(node) : "";
}

// Looks at each port's symbol first, then at the controls' ranges twice: once as the host wrapper
// holds them, once as the Turtle states them.
void checkPorts(CheckContext& context, host::Lv2HostedPlugin& plugin) {
    const std::string test = "lv2.ports";
    context.sink().begin(test);
    const LilvPlugin* p = plugin.plugin();
    Findings findings;
    if (!lilv_plugin_verify(p)) findings.add("lilv finds the description invalid");
    std::set<std::string> symbols;
    const uint32_t count = lilv_plugin_get_num_ports(p);
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(p, i);
        const std::string symbol = nodeText(lilv_port_get_symbol(p, port));
        if (symbol.empty()) findings.add("port " + std::to_string(i) + " has no symbol");
        // insert() reports false for a symbol already seen. Two ports without a symbol therefore
        // give three findings: each lacks one, and the second also repeats the empty one.
        if (!symbols.insert(symbol).second) findings.add("symbol " + quoted(symbol) + " repeats");
    }
    for (const host::Lv2HostedPlugin::Control& c : plugin.controls()) {
        // Written as a negation so that a NaN bound is caught as well as an empty range such as 5
        // to 5. Toggled controls are exempt.
        if (!(c.minimum < c.maximum) && !c.toggled)
            findings.add(quoted(c.symbol) + " has no range (" + describeFloat(c.minimum) + " to " +
                         describeFloat(c.maximum) + ")");
        // lilv hands out new nodes that the caller must free, and leaves null for a value the
        // Turtle omits. The default is judged only when all three are there: 2 in a range of 0 to
        // 1 is a finding, a default without a maximum is not. lilv_node_free() accepts null.
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(p, lilv_plugin_get_port_by_index(p, c.port), &def, &min, &max);
        if (def && min && max &&
            (lilv_node_as_float(def) < lilv_node_as_float(min) ||
             lilv_node_as_float(def) > lilv_node_as_float(max)))
            findings.add(quoted(c.symbol) + "'s default " + nodeText(def) + " lies outside " +
                         nodeText(min) + " to " + nodeText(max));
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(count) + " ports: " + std::to_string(plugin.inputCount()) +
                          " audio in, " + std::to_string(plugin.outputCount()) + " audio out, " +
                          std::to_string(plugin.controls().size()) +
                          " controls with valid ranges and defaults");
}

// Can only pass: it records which features are required and how many are optional.
void checkFeatures(CheckContext& context, host::Lv2HostedPlugin& plugin) {
    const std::string test = "lv2.required-features";
    context.sink().begin(test);
    LilvNodes* required = lilv_plugin_get_required_features(plugin.plugin());
    LilvNodes* optional = lilv_plugin_get_optional_features(plugin.plugin());
    std::string list;
    LILV_FOREACH(nodes, i, required) {
        list += (list.empty() ? "" : ", ") + nodeText(lilv_nodes_get(required, i));
    }
    // Counted before the collections are freed; the required names were already copied into list.
    const unsigned optionalCount = optional ? lilv_nodes_size(optional) : 0;
    lilv_nodes_free(required);
    lilv_nodes_free(optional);
    // Instantiation already refused anything this host lacks.
    context.sink().pass(test, (list.empty() ? std::string("requires no feature")
                                            : "requires " + list + ", all offered") +
                                  "; " + std::to_string(optionalCount) + " optional");
}

// Searches the extension data listed in the plug-in's description, without asking the running
// instance. checkExtension() sets this against what the instance answers.
bool declaresExtension(host::Lv2HostedPlugin& plugin, const char* uri) {
    LilvNodes* data = lilv_plugin_get_extension_data(plugin.plugin());
    bool found = false;
    LILV_FOREACH(nodes, i, data) {
        found = found || nodeText(lilv_nodes_get(data, i)) == uri;
    }
    lilv_nodes_free(data);
    return found;
}

// Compares the declaration with the instance's answer. Declared but unanswered fails, because a
// host that trusts the description would find nothing there; answered but undeclared is only
// information; agreement either way passes.
void checkExtension(CheckContext& context, host::Lv2HostedPlugin& plugin, const std::string& test,
                    const char* uri, const std::string& what) {
    context.sink().begin(test);
    const bool declared = declaresExtension(plugin, uri);
    const bool answered = lilv_instance_get_extension_data(plugin.instance(), uri) != nullptr;
    if (declared && !answered)
        context.sink().fail(test, "declares the " + what + " interface but answers none");
    else if (!declared && answered)
        context.sink().info(test, "answers the " + what + " interface without declaring it");
    else
        context.sink().pass(test, answered ? "declares and answers the " + what + " interface"
                                           : "no " + what + " interface, and declares none");
}

// Handles each declared UI separately, so one broken binary adds a finding and the rest are still
// examined. Nothing is instantiated, so no display is needed.
void checkUis(CheckContext& context, host::Lv2HostedPlugin& plugin) {
    const std::string test = "lv2.ui-binaries";
    context.sink().begin(test);
    LilvUIs* uis = lilv_plugin_get_uis(plugin.plugin());
    if (uis == nullptr || lilv_uis_size(uis) == 0) {
        lilv_uis_free(uis);
        context.sink().skip(test, "the plug-in declares no UI");
        return;
    }
    Findings findings;
    int found = 0;
    LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        const std::string uri = nodeText(lilv_ui_get_uri(ui));
        char* path = lilv_file_uri_parse(nodeText(lilv_ui_get_binary_uri(ui)).c_str(), nullptr);
        const std::string binary = path ? path : "";
        lilv_free(path);
        // A URI that gives no local path leaves binary empty and goes straight to the failure
        // branch without calling dlopen().
        void* handle = binary.empty() ? nullptr : dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror() clears the message as it returns it, so it is called once and kept. It may
            // be null, in which case the path is shown instead.
            const char* why = dlerror();
            findings.add(quoted(uri) + ": its binary does not load (" + (why ? why : binary) + ")");
            continue;
        }
        auto descriptorOf =
            reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(handle, "lv2ui_descriptor"));
        bool listed = false;
        // Goes on to the end of the list even after a match, so the binary's whole enumeration is
        // exercised up to its closing null or the bound. Without the entry point the loop never
        // runs and the UI counts as not listed.
        for (uint32_t k = 0; descriptorOf != nullptr && k < kMaxUiDescriptors; ++k) {
            const LV2UI_Descriptor* descriptor = descriptorOf(k);
            if (descriptor == nullptr) break;
            listed = listed || (descriptor->URI != nullptr && uri == descriptor->URI);
        }
        if (!listed)
            findings.add(quoted(uri) + ": " + binary + " does not list it in lv2ui_descriptor");
        else
            ++found;
        // The descriptors live in the library, so their URIs are compared before it is closed.
        dlclose(handle);
    }
    lilv_uis_free(uis);
    findings.reportTo(context.sink(), test,
                      std::to_string(found) + " declared UI(s) found in their binaries");
}

}  // namespace

// plugin owns the instance and lv2 only borrows it, so plugin must stay in scope until the last
// check. For another format, or when no plug-in was had, nothing is checked.
void runLv2InterfaceChecks(CheckContext& context) {
    auto plugin = context.hosted("lv2.ports");
    host::Lv2HostedPlugin* lv2 = asLv2(plugin.get());
    if (lv2 == nullptr) return;
    checkPorts(context, *lv2);
    checkFeatures(context, *lv2);
    checkExtension(context, *lv2, "lv2.state-interface", LV2_STATE__interface, "state");
    checkExtension(context, *lv2, "lv2.worker-interface", LV2_WORKER__interface, "worker");
    checkUis(context, *lv2);
}

}  // namespace vodrin::validate
