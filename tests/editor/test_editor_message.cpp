// The editor's message box: a modal note of the kit that shows the message
// (as its title) and the explanation, and returns once the user dismissed it.
// Runs against a private Xvfb display; a helper connection finds the note and
// closes it as a window manager would.
#include <future>
#include <string>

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
    std::future<bool> dismissed = std::async(std::launch::async, [&closer, message] {
        return closer.closeWindowTitled(message);
    });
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

}  // namespace
