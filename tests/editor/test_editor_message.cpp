// SPDX-License-Identifier: ISC
// The editor on a real display (a private Xvfb): the message box, a modal
// note of the kit that shows the message (as its title) and the explanation
// and returns once the user dismissed it (a helper connection finds the note
// and closes it as a window manager would), and the resizing of the editor's
// window.
#include <future>
#include <string>

#include "HostWindow.h"
#include "NoteCloser.h"
#include "TestEditor.h"
#include "XvfbDisplay.h"

using namespace VSTGUI;

namespace {

XvfbDisplay* const xvfb = registerXvfbDisplay();

// Shows the note from editor on this thread while a helper dismisses it.
bool showAndDismiss(TestEditor& editor, const char* message, const char* explanation) {
    NoteCloser closer(xvfb->name());
    if (!closer.connected()) return false;
    std::future<bool> dismissed = std::async(
        std::launch::async, [&closer, message] { return closer.closeWindowTitled(message); });
    editor.displayMessageBox(message, explanation);
    return dismissed.get();
}

TEST(MessageBox, ShowsANoteFromAnOpenEditorUntilItIsDismissed) {
    ASSERT_FALSE(xvfb->name().empty()) << "Xvfb could not be started";
    TestEffect effect;
    TestEditor editor(&effect);
    ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));
    EXPECT_TRUE(showAndDismiss(editor, "Preset saved", "The preset was written to the bank."));
    // The editor goes on working afterwards.
    EXPECT_TRUE(editor.isOpen());
    editor.close();
}

TEST(MessageBox, ShowsANoteFromAClosedEditorToo) {
    ASSERT_FALSE(xvfb->name().empty()) << "Xvfb could not be started";
    TestEffect effect;
    TestEditor editor(&effect);
    EXPECT_TRUE(showAndDismiss(editor, "Closed editor note", ""));
}

TEST(EditorWindow, ResizeWindowResizesTheEditorsWindowAndCloseRemovesIt) {
    ASSERT_FALSE(xvfb->name().empty()) << "Xvfb could not be started";
    HostWindow host(xvfb->name(), 600, 500);
    ASSERT_NE(host.handle(), nullptr);
    TestEffect effect;
    TestEditor editor(&effect);
    ASSERT_TRUE(editor.open(host.handle()));
    void* window = editor.getFrame()->getNativeWindow();
    ASSERT_NE(window, nullptr) << "the frame made no window in the host's";
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host.sizeOf(window, width, height));
    EXPECT_EQ(width, EDITOR_WIDTH);
    EXPECT_EQ(height, EDITOR_HEIGHT);

    editor.resizeWindow(320, 240, false);
    ASSERT_TRUE(host.sizeOf(window, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    editor.idle();
    editor.close();
    // Closing leaves nothing in the host's window.
    EXPECT_EQ(host.childCount(), 0);
}

TEST(EditorWindow, OpenAndCloseCyclesLeaveNoWindowBehind) {
    ASSERT_FALSE(xvfb->name().empty()) << "Xvfb could not be started";
    HostWindow host(xvfb->name(), 600, 500);
    TestEffect effect;
    TestEditor editor(&effect);
    for (int cycle = 0; cycle < 30; ++cycle) {
        ASSERT_TRUE(editor.open(host.handle()));
        EXPECT_EQ(host.childCount(), 1);
        editor.idle();
        editor.close();
        EXPECT_EQ(host.childCount(), 0);
    }
}

}  // namespace
