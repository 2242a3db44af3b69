// SPDX-License-Identifier: ISC
#include "Lv2TestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lv2test {

// Gives the LV2 tests their bundle paths and runs host tools in a child process whose output ends
// up in a temporary file. The bundle folder is fixed at compile time; runTool puts it first in the
// child's LV2_PATH and returns the exit code with the captured text. The remaining helpers tell a
// test whether a tool, a sanitizer build or installed schema files are there before it relies on
// them.
std::string bundleFolder() {
    return VODRIN_LV2_BUNDLE_DIR;
}
std::string bundle() {
    return bundleFolder() + "/vodrin-filter.lv2";
}
std::string pluginUri() {
    return "urn:zorvan:vodrin-filter";
}

Run runTool(const std::vector<std::string>& argv, const std::string& extraLv2Path) {
    char capture[] = "/tmp/vodrin-lv2-tool-XXXXXX";
    const int fd = mkstemp(capture);
    Run run;
    // Without a capture file nothing is started, and the caller sees exitCode -1 with an empty
    // text. A failed fork leaves -1 as well.
    if (fd < 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string path =
            extraLv2Path.empty() ? bundleFolder() : bundleFolder() + ":" + extraLv2Path;
        // Set after the fork, so the test process keeps its own environment.
        setenv("LV2_PATH", path.c_str(), 1);
        if (dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
        std::vector<char*> raw;
        // execvp wants writable char pointers, so the arguments are copied. The pointers in raw
        // refer to args, which must stay unchanged until the exec.
        std::vector<std::string> args = argv;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        // Reached only if the exec failed. _exit leaves out the exit handlers and stream flushes
        // inherited from the test process.
        _exit(127);
    }
    int status = 0;
    // A tool ended by a signal reports 128 plus its number, as shells do: signal 11 gives 139.
    // Waiting first also means the output is complete when it is read below.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(fd);
    std::ifstream in(capture);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    unlink(capture);
    return run;
}

bool haveTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

bool builtWithSanitizer() {
#ifdef VODRIN_SANITIZED_BUILD
    return true;
#else
    return false;
#endif
}

std::vector<std::string> lv2SchemaFiles() {
    // The vocabulary bundles lv2-dev installs, schemas.lv2 among them;
    // manifests only point at the other files.
    std::vector<std::string> files;
    const std::string root = "/usr/lib/lv2";
    // Opened only to learn whether the folder exists; without it the list is empty.
    DIR* top = opendir(root.c_str());
    if (top == nullptr) return files;
    const char* const VOCABULARIES[] = {
        "atom",    "buf-size",        "core",    "data-access", "dynmanifest",
        "event",   "instance-access", "log",     "midi",        "morph",
        "options", "parameters",      "patch",   "port-groups", "port-props",
        "presets", "resize-port",     "schemas", "state",       "time",
        "ui",      "units",           "uri-map", "urid",        "worker"};
    for (const char* vocabulary : VOCABULARIES) {
        const std::string folder = root + "/" + vocabulary + ".lv2";
        DIR* d = opendir(folder.c_str());
        if (d == nullptr) continue;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".ttl" && name != "manifest.ttl")
                files.push_back(folder + "/" + name);
        }
        closedir(d);
    }
    closedir(top);
    // readdir gives no fixed order, so sorting keeps the tool's argument list the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace lv2test
