// The wave-tuning block: its grammar, and what a game does without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gameplay/WaveValuesFile.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

// All ten values differ, so a value stored in the wrong field shows up. The fractions are exact in
// binary, which lets the float fields be compared with plain equality.
const char* kCanonical =
    "waves\n{\n\tnumToSpawn = 3\n\tnumspawninc = 0.5\n\tspawnpercent = 0.25\n"
    "\tspawnpercentinc = 1.5\n\ttimestep = 40\n\ttimestepdec = 2.5\n\tmodpercent = 7\n"
    "\tmaxbig = 9\n\tstart = 1000\n\tbaseinc = 12\n}\n";

// The search resumes behind the inserted text. Turning "\n" into "\r\n" would otherwise find the
// same line end again and never finish. The from string must not be empty, because an empty string
// is found at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(WaveValues, TheBlockAndItsLayouts) {
    struct Case {
        const char* name;
        std::string text;
        bool reads;
        // These defaults repeat the canonical block, so only the cases that change one of the two
        // numbers have to state it.
        int modpercent = 7;
        int start = 1000;
    };
    const std::string canonical = kCanonical;
    // Swapping two keys goes through "#", because renaming one straight to the other would leave
    // two equal keys that the next Replace could not tell apart. The wide value wraps modulo
    // 65536: 70000 - 65536 = 4464. A value beyond 64 bits fails the whole block instead of
    // wrapping.
    const Case cases[] = {
        {"canonical", canonical, true},
        {"no white space", Replace(Replace(Replace(canonical, "\n", ""), "\t", ""), " ", ""), true},
        {"CR LF line ends", Replace(canonical, "\n", "\r\n"), true},
        {"tabs and blank runs", Replace(Replace(canonical, " = ", "\t=\t\t"), "\n", " \n\n "),
         true},
        {"trailing text after the block", canonical + "anything", true},
        {"a wrong key", Replace(canonical, "maxbig", "maxBig"), false},
        {"keys out of order",
         Replace(Replace(Replace(canonical, "timestep =", "#"), "timestepdec", "timestep"), "#",
                 "timestepdec ="),
         false},
        {"a decimal for an integer", Replace(canonical, "= 40", "= 2.5"), false},
        {"a wide value narrowed to 16 bits", Replace(canonical, "= 7", "= 70000"), true, 4464},
        {"a negative value", Replace(canonical, "= 1000", "= -1000"), true, 7, -1000},
        {"a value beyond 64 bits", Replace(canonical, "= 1000", "= 99999999999999999999"), false},
        {"no closing brace", Replace(canonical, "}", ""), false},
        {"no opening word", Replace(canonical, "waves", "wave"), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WaveValues> v = ParseWaveValues(c.text);
        ASSERT_EQ(v.has_value(), c.reads);
        if (!v) {
            continue;
        }
        EXPECT_EQ(v->numToSpawn, 3);
        EXPECT_EQ(v->numspawninc, 0.5f);
        EXPECT_EQ(v->spawnpercent, 0.25f);
        EXPECT_EQ(v->spawnpercentinc, 1.5f);
        EXPECT_EQ(v->timestep, 40);
        EXPECT_EQ(v->timestepdec, 2.5f);
        EXPECT_EQ(v->modpercent, c.modpercent);
        EXPECT_EQ(v->maxbig, 9);
        EXPECT_EQ(v->start, c.start);
        EXPECT_EQ(v->baseinc, 12);
    }
}

class WaveValuesFile : public gameplay_test::GameplayTest {};

TEST_F(WaveValuesFile, AGameStartsWithTheFilesValuesOrWithZeros) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
        int numToSpawn, baseinc;
        bool reported;
    };
    // The malformed text does hold numToSpawn = 3, yet the game must start with 0: a block that
    // fails to read gives none of its values.
    const Case cases[] = {
        {"the file", kCanonical, 3, 12, false},
        {"missing", nullptr, 0, 0, true},
        {"malformed", "waves { numToSpawn = 3 }", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file an earlier case wrote. Removing a file that is not there is no
        // error, so the first case needs no check.
        std::filesystem::remove(content.Root() / "Assets" / "wavevals.txt");
        if (c.contents) {
            content.Write("Assets/wavevals.txt", c.contents);
        }
        // Capture has to begin before StartGame, since the report is printed while the game
        // starts.
        testing::internal::CaptureStderr();
        StartGame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(playing().numToSpawn, c.numToSpawn);
        EXPECT_EQ(playing().baseinc, c.baseinc);
        EXPECT_EQ(err.find("Assets//wavevals.txt") != std::string::npos, c.reported) << err;
        // One newline means one report line, and a good file prints nothing at all.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.reported ? 1 : 0);
        EXPECT_NE(playing().cursor, nullptr);  // the game goes on
        // Ends this game so that the next case starts a new one and reads its own file.
        LeavePlaying();
    }
}

}  // namespace
