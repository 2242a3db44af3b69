// SPDX-License-Identifier: ISC
// The validator's own machinery: isolation of crashes and hangs, the summary
// line, the canary text probe and the guarded chunk bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "CrashNote.h"
#include "Progress.h"
#include "Random.h"
#include "Sandbox.h"
#include "ValidatorHost.h"

namespace vodrin::validate {
namespace {

// Runs `body` isolated and returns what the parent printed.
std::string isolated(const std::function<void(ResultSink&)>& body, Tally& tally, int timeout = 5) {
    // The memory stream allocates the buffer itself and brings text and size up to date only on a
    // flush or close. So the stream is closed before the string is built, and the buffer is freed
    // here afterwards.
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    // Each test runs under the group name "group", which is why one expected message reads "group
    // group".
    runIsolated("group", timeout, body, out, tally);
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return printed;
}

// The tab in the message of b has to come out as a space. Results for c and d are relayed although
// no begin() announced them, and the info line adds to none of the three counters.
TEST(ValidateSandbox, RelaysResultsAndCountsThem) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("a");
            sink.pass("a", "fine");
            sink.begin("b");
            sink.fail("b", "broken\twith tab");
            sink.skip("c", "n/a");
            sink.info("d", "note");
        },
        tally);
    EXPECT_EQ(printed, "PASS a: fine\nFAIL b: broken with tab\nSKIP c: n/a\nINFO d: note\n");
    EXPECT_EQ(tally.passed, 1);
    EXPECT_EQ(tally.failed, 1);
    EXPECT_EQ(tally.skipped, 1);
}

TEST(ValidateSandbox, CrashIsChargedToTheTestThatWasRunning) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("first");
            sink.pass("first", "ok");
            sink.begin("second");
            // The signal hits only the isolated body, so this process lives on to check the
            // report. What "first" printed before the crash must survive, and the crash counts as
            // one failure.
            raise(SIGSEGV);
        },
        tally);
    EXPECT_NE(printed.find("PASS first: ok\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("FAIL second: crashed with signal 11"), std::string::npos) << printed;
    EXPECT_NE(printed.find("the rest of group group did not run"), std::string::npos) << printed;
    EXPECT_EQ(tally.failed, 1);
}

TEST(ValidateSandbox, CrashBeforeAnyTestIsChargedToTheGroup) {
    Tally tally;
    // No begin() has run, so the group name stands in for the test name. Searching backwards from
    // position 0 can match only at the very start, which makes rfind a prefix check.
    std::string printed = isolated([](ResultSink&) { abort(); }, tally);
    EXPECT_EQ(printed.rfind("FAIL group: crashed with signal 6", 0), 0u) << printed;
}

TEST(ValidateSandbox, CrashNoteNamesTheStep) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("steps");
            // The note goes straight to the sink's descriptor as an N, a tab, the text and a
            // newline. The length is one less than the array, so the literal's closing zero is not
            // sent.
            const char note[] = "N\tat step 7\n";
            (void)!write(sink.fd(), note, sizeof note - 1);
            raise(SIGBUS);
        },
        tally);
    // SIGBUS is 7 on common Linux targets but has other numbers elsewhere, so this expectation is
    // tied to the platform.
    EXPECT_NE(printed.find("FAIL steps: crashed with signal 7"), std::string::npos) << printed;
    EXPECT_NE(printed.find("at step 7"), std::string::npos) << printed;
}

TEST(ValidateSandbox, CrashNoteSetByTheCheckReachesTheReport) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("chunks");
            // The arguments are formatted printf-style, so %d becomes 160. The word "at" in the
            // expected line is not part of this note; it is added on the way to the report.
            setCrashNote("a %d-byte chunk", 160);
            raise(SIGSEGV);
        },
        tally);
    EXPECT_NE(printed.find(
                  "FAIL chunks: crashed with signal 11 (Segmentation fault) at a 160-byte chunk"),
              std::string::npos)
        << printed;
}

TEST(ValidateSandbox, NoteOfAFinishedTestIsNotBlamedOnTheNext) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("first");
            // The check does not clear its note, so the note has to lapse once "first" has passed
            // or "second" has begun.
            setCrashNote("inside first");
            sink.pass("first", "ok");
            sink.begin("second");
            raise(SIGSEGV);
        },
        tally);
    EXPECT_EQ(printed.find("inside first"), std::string::npos) << printed;
}

TEST(ValidateSandbox, HangEndsInAFailAfterTheTimeout) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("stuck");
            // pause() returns after a handled signal, hence the loop. No progress is ever marked,
            // which is what makes this a hang and not merely a slow check.
            for (;;) pause();
        },
        tally, 1);
    EXPECT_NE(printed.find("FAIL stuck: hung: no end after 1 s"), std::string::npos) << printed;
    EXPECT_EQ(tally.failed, 1);
}

// Progress is a plug-in call that returns; the host library counts them.
void workFor(double seconds) {
    // Each step sleeps for at least 50 ms, so 1.6 seconds become 32 steps and 0.6 become 12. The
    // gap between two marks stays far below the 1 s timeout used by the callers.
    const int steps = static_cast<int>(seconds * 20.0);
    for (int i = 0; i < steps; ++i) {
        usleep(50 * 1000);
        vodrin::host::markProgress();
    }
}

TEST(ValidateSandbox, SlowCheckThatProgressesFinishesAndIsReportedAsSlow) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("slow");
            workFor(1.6);
            sink.pass("slow", "done");
        },
        tally, 1);
    // Running past the timeout while progressing still passes and only adds an INFO line after the
    // result. The match stops at the bracket because the measured time varies.
    EXPECT_NE(printed.find("PASS slow: done\nINFO slow: took longer than 1 s ("), std::string::npos)
        << printed;
    EXPECT_EQ(tally.failed, 0);
}

TEST(ValidateSandbox, EachCheckHasItsOwnBudget) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            for (const char* name : {"first", "second", "third"}) {
                sink.begin(name);
                // Three checks of 0.6 s take about 1.8 s together, more than the 1 s timeout, so
                // this passes without a "took longer" line only if the clock restarts for each
                // check.
                workFor(0.6);
                sink.pass(name, "done");
            }
        },
        tally, 1);
    EXPECT_EQ(tally.passed, 3) << printed;
    EXPECT_EQ(printed.find("took longer"), std::string::npos) << printed;
    EXPECT_EQ(tally.failed, 0) << printed;
}

TEST(ValidateSandbox, CheckThatNeverEndsIsStoppedAfterItsSlowLimit) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("endless");
            // Progress keeps the hang rule from applying and the loop has no exit, so only a
            // separate upper limit on slow checks can end this body.
            for (;;) workFor(1.0);
        },
        tally, 1);
    EXPECT_NE(printed.find("FAIL endless: took longer than 1 s"), std::string::npos) << printed;
    EXPECT_NE(printed.find("stopped while still making progress"), std::string::npos) << printed;
    EXPECT_EQ(tally.failed, 1);
}

TEST(ValidateSandbox, ExitInsideATestIsAFail) {
    Tally tally;
    std::string printed = isolated(
        [](ResultSink& sink) {
            sink.begin("quits");
            // No signal is involved here, so the parent has to notice the early end from the
            // child's exit status.
            _exit(3);
        },
        tally);
    EXPECT_NE(printed.find("FAIL quits: the test child exited with status 3"), std::string::npos)
        << printed;
}

TEST(ValidateSummary, HasTheAgreedForm) {
    struct Case {
        int passed, failed, skipped;
        const char* text;
    };
    // Zero failures are still printed, but the skipped part appears only when its count is above
    // zero.
    const Case cases[] = {
        {0, 0, 0, "0 passed, 0 failed"},
        {12, 3, 0, "12 passed, 3 failed"},
        {5, 0, 2, "5 passed, 0 failed, 2 skipped"},
    };
    for (const Case& c : cases) {
        Tally tally;
        tally.passed = c.passed;
        tally.failed = c.failed;
        tally.skipped = c.skipped;
        EXPECT_EQ(tally.summary(), c.text);
    }
}

TEST(ValidateFindings, ShowsTheFirstFourAndCountsTheRest) {
    Findings findings;
    EXPECT_TRUE(findings.empty());
    for (int i = 1; i <= 6; ++i) findings.add("p" + std::to_string(i));
    EXPECT_EQ(findings.count(), 6);
    // Six findings were added and four are shown, which leaves 6 - 4 = 2 for the closing count.
    EXPECT_EQ(findings.text(), "p1; p2; p3; p4; and 2 more");
}

struct TextCase {
    const char* name;
    const char* written;  // bytes the plug-in writes, copied with their zero
    size_t length;        // how many bytes it writes
    // Bytes written past the nine allowed, the zero included: 10 written give 1, 12 give 3.
    long beyond;
    // True only if a zero lies within the first nine bytes; in nine_and_zero it is the tenth.
    bool terminated;
    // Whether problem() stays empty. This differs from terminated in the case "nothing", where no
    // byte is written and that is no fault.
    bool sound;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Failures then show the case name instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ValidateTextProbe : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValidateTextProbe, SeesWhatWasWritten) {
    const TextCase& c = GetParam();
    // Copying by length lets nine_no_zero leave out its zero. Some cases write up to 12 bytes, so
    // the probe's buffer must have room beyond the limit.
    TextProbe probe = probeText(8, [&](char* buffer) {
        std::memcpy(buffer, c.written, c.length);
        return 0;
    });
    EXPECT_EQ(probe.beyondLimit, c.beyond);
    EXPECT_EQ(probe.terminated, c.terminated);
    EXPECT_EQ(probe.problem(8).empty(), c.sound) << probe.problem(8);
}

// A limit of 8 means a 9-byte buffer: 8 characters and the zero.
const TextCase kTexts[] = {
    {"fits", "Gain", 5, 0, true, true},
    {"exactly_eight", "12345678", 9, 0, true, true},
    {"nine_and_zero", "123456789", 10, 1, false, false},
    {"nine_no_zero", "123456789", 9, 0, false, false},
    {"long_name", "Boost/Cut 1", 12, 3, false, false},
    {"nothing", "", 0, 0, false, true},
};

// The case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Validate, ValidateTextProbe, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidateTextProbe, QuotesUnprintableBytes) {
    // The quote character is printable but is still written as \x22, so it cannot be confused with
    // the quotes around the result.
    EXPECT_EQ(quoted(std::string("a\x01\"", 3)), "\"a\\x01\\x22\"");
}

TEST(ValidateGuardedBytes, HoldsTheBytesUpToTheGuard) {
    std::vector<unsigned char> bytes{1, 2, 3, 4, 5};
    GuardedBytes guarded(bytes);
    // A wrong size ends the test here, before memcmp would compare five bytes that may not be
    // there.
    ASSERT_EQ(guarded.size(), 5u);
    EXPECT_EQ(std::memcmp(guarded.data(), bytes.data(), 5), 0);
}

TEST(ValidateGuardedBytesDeathTest, ReadingOnePastTheEndCrashes) {
    std::vector<unsigned char> bytes(100, 7);
    // The statement runs in a child process, and the empty pattern accepts whatever it prints.
    // Index 100 is the first byte after the 100 held, and volatile keeps the compiler from
    // dropping a read whose value is unused.
    EXPECT_DEATH(
        {
            GuardedBytes guarded(bytes);
            volatile unsigned char past = static_cast<const unsigned char*>(guarded.data())[100];
            (void)past;
        },
        "");
}

TEST(ValidateRandom, SameSeedSameSequenceAndUnitRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        // One differing draw is enough, since two seeds may agree by chance now and then. After
        // the first difference the short circuit stops drawing from c, which is no longer needed.
        differs = differs || x != c.next();
        float u = a.unit();
        // The result is dropped, but the call keeps b in step with a for the next comparison.
        b.unit();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace vodrin::validate
