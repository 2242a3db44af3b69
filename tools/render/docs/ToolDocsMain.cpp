// SPDX-License-Identifier: ISC
// Writes vodrin-render's man page or bash completion at build time:
// vodrin-render-docs man|completion FILE.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ToolDocs.h"

// Exits with 2 for a bad command line, 1 when the file cannot be written and 0 on success, so a
// build step can tell them apart.
int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "man") != 0 && std::strcmp(argv[1], "completion") != 0)) {
        std::fprintf(stderr, "usage: vodrin-render-docs man|completion FILE\n");
        return 2;
    }
    const std::string text = std::strcmp(argv[1], "man") == 0 ? vodrin::render::manPage()
                                                              : vodrin::render::bashCompletion();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the test below also catches an error that shows
    // only then, such as a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "vodrin-render-docs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
