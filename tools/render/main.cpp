// SPDX-License-Identifier: ISC
#include "Commands.h"

// Hands the command line to runTool and returns its exit status.
int main(int argc, char** argv) {
    return vodrin::render::runTool(argc, argv);
}
