// SPDX-License-Identifier: ISC
// Outputs named through symbolic links in shared folders: a link in a sticky,
// world-writable folder (like /tmp) is followed only when it is the user's or
// the folder owner's, the rule the kernel applies with protected_symlinks, so
// another user cannot aim the tool's output at a file of theirs choosing.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::TempDir;

namespace {

// An owner that is neither the user nor the folder's owner.
constexpr uid_t kOtherUser = 4242;

struct LinkCase {
    const char* name;
    mode_t folderMode;
    bool folderOfOther;  // the folder belongs to kOtherUser
    bool linkOfOther;    // the link belongs to kOtherUser
    bool followed;
};

TEST(ToolsOutputLinks, LinksInStickyFoldersFollowTheKernelsRule) {
    if (geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
    const std::vector<LinkCase> cases = {
        {"OtherUsersLinkInSticky", 01777, false, true, false},
        {"OwnLinkInSticky", 01777, false, false, true},
        {"FolderOwnersLinkInSticky", 01777, true, true, true},
        {"OtherUsersLinkInPlainFolder", 0777, false, true, true},
    };
    for (const LinkCase& c : cases) {
        TempDir dir;
        tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                                                8000, 800, 50.0, 0.3));
        tooltest::writeBytes(dir.file("victim.wav"), {'m', 'i', 'n', 'e'});
        const std::string shared = dir.file("shared");
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        if (c.folderOfOther) {
            ASSERT_EQ(chown(shared.c_str(), kOtherUser, kOtherUser), 0);
        }
        const std::string link = shared + "/out.wav";
        std::filesystem::create_symlink(dir.file("victim.wav"), link);
        if (c.linkOfOther) {
            ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
        }

        const ProcessResult r = tooltest::runRender(
            {"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o", link});
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
        EXPECT_EQ(tooltest::listDirectory(shared), (std::vector<std::string>{"out.wav"})) << c.name;
        if (c.followed) {
            EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << describe(r);
            EXPECT_EQ(tooltest::readAudio(dir.file("victim.wav")).frames(), 800) << c.name;
        } else {
            EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << describe(r);
            EXPECT_TRUE(contains(r.err, "is a symbolic link of another user in the sticky"))
                << c.name << "\n"
                << r.err;
            EXPECT_EQ(tooltest::readBytes(dir.file("victim.wav")),
                      (std::vector<uint8_t>{'m', 'i', 'n', 'e'}))
                << c.name;
            EXPECT_FALSE(contains(r.out, "latency")) << c.name << ": refused only after the work";
        }
    }
}

}  // namespace
