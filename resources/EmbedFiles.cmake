# SPDX-License-Identifier: ISC
# Writes a C++ source that holds files as byte arrays and registers them with the
# GUI kit's image registry. Run as: cmake -DOUTPUT=... -DFUNCTION=... -DFILES="a|b" -P EmbedFiles.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(entries "")
set(index 0)
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
  string(APPEND body "const unsigned char kFile${index}[] = {\n  ${bytes}\n};\n")
  string(APPEND entries "  {\"${name}\", kFile${index}, sizeof(kFile${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from the image files by EmbedFiles.cmake; do not edit.
#include \"ImageResources.h\"

namespace {
${body}
const VSTGUI::ImageResource kImages[] = {
${entries}};
}  // namespace

void ${FUNCTION}() {
  VSTGUI::registerImageResources(kImages, static_cast<int>(sizeof(kImages) / sizeof(kImages[0])));
}
")
# Only touch the output when it changed, so dependants do not rebuild needlessly.
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
