// SPDX-License-Identifier: ISC
// Images built into the plug-in: tables of embedded files that CBitmap finds by
// name ("bmp01000.png"). The table's data is not copied: it must stay valid as
// long as bitmaps may be loaded (embedded tables are static, so it does).
#pragma once

namespace VSTGUI {

struct ImageResource {
    const char* name;
    const unsigned char* data;
    unsigned long size;
};

// Makes a table of embedded files available to CBitmap by name ("bmp01000.png");
// later registrations of the same name win; safe to call repeatedly.
void registerImageResources(const ImageResource* table, int count);

}  // namespace VSTGUI
