// SPDX-License-Identifier: ISC
// Development entry: the validator on its own, before it joins vodrin-render.
#include "ValidateCommand.h"

int main(int argc, char** argv) {
    return vodrinValidateMain(argc, argv);
}
