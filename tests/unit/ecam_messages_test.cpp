/*
 * Drives ecam_memo_update, ewd_message_set and ewd_message_auto_clear and checks what they leave
 * in two shared-state structures, the memo list and the message slots. The functions keep their
 * results in those globals, so the fixture resets both before and after a test and nothing carries
 * over to the next. The memo tests read the list back through shown(), and a randomised test
 * compares it with a simple model after each step. The slot tests pass the clock in as an
 * argument, so ten seconds elapse without any waiting.
 */
#include "ecam/ecam_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "module/shared_state.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using module_test::shared;

// The random test also calls this at the start of a round, because its model starts empty and the
// real list has to match.
void clear_lists() {
    shared(state::ecam_memo_list) = {};
    shared(state::ewd_message_slots) = {};
}

// The defaulted comparison covers text and level, so comparing two vectors checks order, content
// and length at once.
struct Shown {
    std::string text;
    int32_t level;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown() {
    std::vector<Shown> out;
    for (const EcamMemoEntry& e : state::ecam_memo_list.entries) {
        // Free entries are skipped, so a gap between two used entries would not show here; the
        // random test looks for gaps separately.
        if (e.in_use != 0) out.push_back({e.text, e.level});
    }
    return out;
}

class MemoList : public ::testing::Test {
  protected:
    void SetUp() override { clear_lists(); }
    void TearDown() override { clear_lists(); }
};

TEST_F(MemoList, OrderedByLevelThenArrival) {
    ecam_memo_update("SEAT BELTS", 0, 1);
    ecam_memo_update("ENGINE 1 FIRE", 3, 1);
    ecam_memo_update("NO SMOKING", 0, 1);
    ecam_memo_update("HYD LO PR", 2, 1);
    ecam_memo_update("ENGINE 2 FIRE", 3, 1);
    // Higher levels come first and equal levels keep their order of arrival: ENGINE 2 FIRE, posted
    // last, passes the level 2 and level 0 entries but stays behind ENGINE 1 FIRE.
    const std::vector<Shown> expected = {
        {"ENGINE 1 FIRE", 3}, {"ENGINE 2 FIRE", 3}, {"HYD LO PR", 2}, {"SEAT BELTS", 0}, {"NO SMOKING", 0}};
    EXPECT_EQ(shown(), expected);
}

TEST_F(MemoList, FullListKeepsItsEntriesUnlessAHigherLevelArrives) {
    for (int i = 0; i < 10; ++i) ecam_memo_update(("MEMO " + std::to_string(i)).c_str(), 0, 1);
    const std::vector<Shown> full = shown();
    // An entry goes behind those of its own level, so this one would land in an eleventh place and
    // is dropped.
    ecam_memo_update("ELEVENTH", 0, 1);
    EXPECT_EQ(shown(), full);
    // Level 3 goes in at the front and pushes the ten others down one place, which costs the last
    // of them.
    ecam_memo_update("STALL", 3, 1);
    const std::vector<Shown> now = shown();
    ASSERT_EQ(now.size(), 10u);
    EXPECT_EQ(now.front(), (Shown{"STALL", 3}));
    EXPECT_EQ(now.back(), (Shown{"MEMO 8", 0}));  // MEMO 9 fell off
}

TEST_F(MemoList, DuplicatesAndUnknownRemovalsChangeNothing) {
    ecam_memo_update("A/P OFF", 3, 1);
    ecam_memo_update("LDG LIGHTS ON", 0, 1);
    const std::vector<Shown> before = shown();
    // The text alone identifies a memo. The entry is not promoted: it keeps level 0 and its place
    // below A/P OFF.
    ecam_memo_update("LDG LIGHTS ON", 3, 1);  // already there, at any level
    ecam_memo_update("NOT THERE", 0, 0);
    EXPECT_EQ(shown(), before);
}

TEST_F(MemoList, RemovingTheFirstMovesTheOthersUp) {
    ecam_memo_update("ONE", 2, 1);
    ecam_memo_update("TWO", 1, 1);
    ecam_memo_update("THREE", 0, 1);
    // ONE was posted at level 2 and is removed with level 0, so the level plays no part in finding
    // the entry to remove.
    ecam_memo_update("ONE", 0, 0);
    const std::vector<Shown> expected = {{"TWO", 1}, {"THREE", 0}};
    EXPECT_EQ(shown(), expected);
    // The last entry has no successor to move up into it, so it has to end free and with an empty
    // text.
    EXPECT_EQ(state::ecam_memo_list.entries[9].in_use, 0);
    EXPECT_STREQ(state::ecam_memo_list.entries[9].text, "");
}

TEST_F(MemoList, LongTextsAreCutToSeventeenCharacters) {
    ecam_memo_update("A TEXT FAR TOO LONG FOR AN ENTRY", 1, 1);
    EXPECT_STREQ(state::ecam_memo_list.entries[0].text, "A TEXT FAR TOO LO");
    // The full 32 characters are passed again. The removal has to match them against the 17 that
    // were stored, or the memo could not be taken off the list.
    ecam_memo_update("A TEXT FAR TOO LONG FOR AN ENTRY", 1, 0);  // the same poster removes it
    EXPECT_TRUE(shown().empty());
}

TEST_F(MemoList, LevelsOutsideZeroToThreeAreHeldAsTheNearestLevel) {
    ecam_memo_update("LOW", -2, 1);
    ecam_memo_update("HIGH", 9, 1);
    ecam_memo_update("FIRE", 3, 1);
    // The -2 is held as 0 and the 9 as 3. HIGH then ties with FIRE and leads only because it
    // arrived earlier.
    const std::vector<Shown> expected = {{"HIGH", 3}, {"FIRE", 3}, {"LOW", 0}};
    EXPECT_EQ(shown(), expected);
}

// A plain model of the list: a vector kept sorted by level, stable, ten at most.
struct ReferenceList {
    std::vector<Shown> items;
    void add(const std::string& t, int32_t level) {
        for (const Shown& s : items) {
            if (s.text == t) return;
        }
        // Stops at the first item of a strictly lower level, so equals stay in front. With levels
        // 3, 2, 0 in the list, a new 2 gets position 2.
        size_t at = 0;
        while (at < items.size() && items[at].level >= level) ++at;
        // Reached only when the list is full and no item has a lower level than the new one.
        if (at == 10) return;
        items.insert(items.begin() + static_cast<long>(at), {t, level});
        if (items.size() > 10) items.pop_back();
    }
    void remove(const std::string& t) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].text == t) {
                items.erase(items.begin() + static_cast<long>(i));
                return;
            }
        }
    }
};

TEST_F(MemoList, RandomAddsAndRemovesKeepTheInvariant) {
    // The fixed seed repeats the same sequence on each run, so the round and step in a failure
    // message can be reproduced.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 200; ++round) {
        clear_lists();
        ReferenceList model;
        for (int step = 0; step < 60; ++step) {
            // Sixteen possible texts for ten places, with two adds to one removal on average,
            // bring up duplicates, full lists and removals of absent texts.
            const std::string text = "MSG " + std::to_string(rng() % 16);
            const int32_t level = static_cast<int32_t>(rng() % 4);
            if (rng() % 3 != 0) {
                ecam_memo_update(text.c_str(), level, 1);
                model.add(text, level);
            } else {
                ecam_memo_update(text.c_str(), level, 0);
                model.remove(text);
            }
            // A fatal assertion, because once list and model differ the later steps would only
            // repeat the same failure.
            ASSERT_EQ(shown(), model.items) << "round " << round << " step " << step;
            // In-use entries first, then only cleared ones.
            bool seen_free = false;
            for (const EcamMemoEntry& e : state::ecam_memo_list.entries) {
                if (e.in_use == 0) seen_free = true;
                else ASSERT_FALSE(seen_free);
            }
        }
    }
}

// Adds nothing to the fixture; it gives the slot tests a suite name of their own while they
// inherit the clearing.
class SideMemo : public MemoList {};

TEST_F(SideMemo, TextsAreCutToTenAndAnEmptyTextClears) {
    ewd_message_set("AUTOBK MED", 2);
    // Exactly ten characters, so it fits whole; the next text is cut after its tenth, which is a
    // blank that stays.
    EXPECT_STREQ(state::ewd_message_slots.text[2], "AUTOBK MED");
    ewd_message_set("A/THR OFF AGAIN", 1);
    EXPECT_STREQ(state::ewd_message_slots.text[1], "A/THR OFF ");
    ewd_message_set("", 2);
    EXPECT_STREQ(state::ewd_message_slots.text[2], "");
    ewd_message_set("IGNORED", 5);
    ewd_message_set("IGNORED", -1);
    for (const auto& t : state::ewd_message_slots.text) EXPECT_STRNE(t, "IGNORED");
}

TEST_F(SideMemo, ATimedSlotClearsTenSecondsLater) {
    ewd_message_set("A/P OFF", 0, 100.0);
    ewd_message_set("PRK BRK", 4, 100.0);
    // 9.9 s after the stamp the text stays; at exactly 10 s it goes, so the limit itself counts as
    // elapsed.
    EXPECT_FALSE(ewd_message_auto_clear(0, 109.9));
    EXPECT_STREQ(state::ewd_message_slots.text[0], "A/P OFF");
    EXPECT_TRUE(ewd_message_auto_clear(0, 110.0));
    EXPECT_STREQ(state::ewd_message_slots.text[0], "");
    EXPECT_EQ(state::ewd_message_slots.clear_at_request[0], 0.0);
    EXPECT_FALSE(ewd_message_auto_clear(4, 1000.0));  // slots 3 and 4 have no time stamp
    EXPECT_STREQ(state::ewd_message_slots.text[4], "PRK BRK");
}

TEST_F(SideMemo, StampZeroStaysAndAStampInTheFutureTakesNow) {
    ewd_message_set("AUTOBK OFF", 2, 100.0);
    ewd_message_set("AUTOBK LOW", 2);  // armed again within the 10 s: the new text stays
    // The second post carries no stamp and so drops the timer of the first. Had the stamp of 100
    // survived, this late clock would clear the new text.
    EXPECT_FALSE(ewd_message_auto_clear(2, 1e6));
    EXPECT_STREQ(state::ewd_message_slots.text[2], "AUTOBK LOW");
    ewd_message_set("A/THR OFF", 1, 5000.0);  // posted before the flight was reloaded
    // The stamp of 5000 lies ahead of the clock, so this call moves it to 20. The text then goes
    // at 30 instead of lasting until 5010.
    EXPECT_FALSE(ewd_message_auto_clear(1, 20.0));
    EXPECT_FALSE(ewd_message_auto_clear(1, 29.0));
    EXPECT_TRUE(ewd_message_auto_clear(1, 30.0));
}

TEST_F(SideMemo, AClockOrStampThatIsNotANumberClearsNothingAtOnce) {
    const double nan = std::nan("");
    ewd_message_set("A/P OFF", 0, 100.0);
    EXPECT_FALSE(ewd_message_auto_clear(0, nan));
    EXPECT_STREQ(state::ewd_message_slots.text[0], "A/P OFF");
    // Shows that the call with the bad clock left the stamp at 100: a stamp moved by it would not
    // be due at 110.
    EXPECT_TRUE(ewd_message_auto_clear(0, 110.0));
    ewd_message_set("AUTOBK MAX", 2, nan);  // taken as now: cleared 10 s later
    // The first check with a usable clock supplies the stamp, here 50, so 59 is too early and 60
    // is due.
    EXPECT_FALSE(ewd_message_auto_clear(2, 50.0));
    EXPECT_FALSE(ewd_message_auto_clear(2, 59.0));
    EXPECT_TRUE(ewd_message_auto_clear(2, 60.0));
}

}  // namespace
