#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "input/InputBinding.h"
#include "platform/KeyCodes.h"
#include "tests/input/InputFixture.h"

namespace {

using input_test::Calls;
using input_test::InputFixture;
using input_test::RecordA;
using input_test::RecordB;

constexpr int kSpace = platform::key::Space;

class InputManagerTest : public InputFixture {
protected:
    // The base SetUp has to run first, because it creates the manager whose behaviours are filled
    // in here. Calls() is one static list for the whole program, so it is emptied or an earlier
    // test's calls would be counted.
    void SetUp() override {
        InputFixture::SetUp();
        Calls().clear();
        manager->behaviours["A"] = RecordA;
        manager->behaviours["B"] = RecordB;
    }
    int CallsOf(const std::string& behaviour) const {
        int n = 0;
        for (const auto& c : Calls()) {
            n += c.behaviour == behaviour;
        }
        return n;
    }
};

// Per frame: is the key (or button) down, then the triggered and released
// entries expected after that frame's update.
struct EdgeStep {
    bool down;
    int triggered;
    int released;
};
struct EdgeCase {
    const char* name;
    std::vector<EdgeStep> steps;
};

// Released is 1 on every frame the key is up, and a press triggers only if that entry was 1 just
// before. Up, down, up thus gives released 1, then triggered 1 with released 0, then released 1
// again. A key already down at the first update has no released entry to use, so it must be let go
// once before it can trigger.
const EdgeCase kEdgeCases[] = {
    {"one-frame tap", {{false, 0, 1}, {true, 1, 0}, {false, 0, 1}}},
    {"held through three frames", {{false, 0, 1}, {true, 1, 0}, {true, 0, 0}, {true, 0, 0}}},
    {"held from before the first update",
     {{true, 0, 0}, {true, 0, 0}, {false, 0, 1}, {true, 1, 0}, {false, 0, 1}}},
    {"up for several frames", {{false, 0, 1}, {false, 0, 1}, {false, 0, 1}}},
    {"two taps", {{false, 0, 1}, {true, 1, 0}, {false, 0, 1}, {true, 1, 0}, {true, 0, 0}}},
};

TEST_F(InputManagerTest, KeyEdgesFollowTheRule) {
    for (const EdgeCase& c : kEdgeCases) {
        // Zeroing the table returns each case to a key that has never been seen up; a released
        // entry left by the case before could make an opening press trigger.
        std::fill(std::begin(manager->InputStateTable), std::end(manager->InputStateTable), 0);
        int frame = 0;
        for (const EdgeStep& s : c.steps) {
            if (s.down) {
                Frame({kSpace});
            } else {
                Frame({});
            }
            SCOPED_TRACE(testing::Message() << c.name << ", frame " << frame++);
            // The held entry keeps the device's own 0x80, while the two edge entries hold 1.
            EXPECT_EQ(Entry(kSpace), s.down ? 0x80 : 0);
            EXPECT_EQ(Entry(InputCode::Triggered + kSpace), s.triggered);
            EXPECT_EQ(Entry(InputCode::Released + kSpace), s.released);
        }
    }
}

TEST_F(InputManagerTest, MouseButtonEdgesFollowTheSameRule) {
    // Two different buttons, so that an entry computed without the button number would show up.
    for (int button : {0, 3}) {
        for (const EdgeCase& c : kEdgeCases) {
            std::fill(std::begin(manager->InputStateTable), std::end(manager->InputStateTable), 0);
            int frame = 0;
            for (const EdgeStep& s : c.steps) {
                if (s.down) {
                    Frame({}, {button});
                } else {
                    Frame({});
                }
                SCOPED_TRACE(testing::Message()
                             << c.name << ", button " << button << ", frame " << frame++);
                EXPECT_EQ(Entry(InputCode::MousePressed + button), s.down ? 0x80 : 0);
                EXPECT_EQ(Entry(InputCode::MouseTriggered + button), s.triggered);
                EXPECT_EQ(Entry(InputCode::MouseReleased + button), s.released);
                // Keys are untouched by buttons.
                EXPECT_EQ(Entry(InputCode::Triggered), 0);
            }
        }
    }
}

TEST_F(InputManagerTest, BindingsFireByStateAndClearTheirEntry) {
    // The three bindings are checked in listed order. The press frame records held, press and
    // click; the next two record held alone, since no edge entry is set again, which makes five
    // calls.
    auto* owner = MakeBound({{kSpace + InputCode::Pressed, "A", "held"},
                             {kSpace + InputCode::Triggered, "A", "press"},
                             {0 + InputCode::MouseTriggered, "B", "click"}});
    Frame({});             // first sight of the key up
    Frame({kSpace}, {0});  // press
    Frame({kSpace}, {0});  // held
    Frame({kSpace});       // held, button released
    std::vector<std::string> data;
    for (const auto& c : Calls()) {
        EXPECT_EQ(c.owner, owner);
        data.push_back(c.data);
    }
    EXPECT_EQ(data, (std::vector<std::string>{"held", "press", "click", "held", "held"}));
    // The fired entries were cleared; the held entry returns with each update.
    EXPECT_EQ(Entry(InputCode::Triggered + kSpace), 0);
    // The key is still down in the devices; 0 here means the held binding took the entry during
    // the last frame.
    EXPECT_EQ(Entry(kSpace), 0);
}

// The released entry is set anew on each up frame, so three idle frames make three calls. Each
// call also zeroes the entry the trigger rule looks at next, so a released binding on a key keeps
// a triggered binding on that key from firing.
TEST_F(InputManagerTest, ReleasedBindingFiresEveryUpFrameAndSwallowsThePress) {
    MakeBound({{kSpace + InputCode::Released, "A", ""}, {kSpace + InputCode::Triggered, "B", ""}});
    Frame({});
    Frame({});
    Frame({});
    EXPECT_EQ(CallsOf("A"), 3);
    Frame({kSpace});  // R was consumed, so this press is not "triggered"
    EXPECT_EQ(CallsOf("B"), 0);
    EXPECT_EQ(CallsOf("A"), 3);
}

// Components are visited in the order they were made and bindings in list order. The first match
// zeroes the entry, so later bindings of that code find 0, whether they sit on another object or
// beside it.
TEST_F(InputManagerTest, FirstBindingOfASharedCodeWins) {
    auto* first = MakeBound({{kSpace, "A", "first"}});
    MakeBound({{kSpace, "B", "second"}, {kSpace, "A", "third"}});
    Frame({kSpace});
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].owner, first);
    EXPECT_EQ(Calls()[0].data, "first");
}

TEST_F(InputManagerTest, BindingWithoutABehaviourStillClearsItsEntry) {
    manager->behaviours["Unregistered"] = nullptr;  // as the archetype reader enters it
    for (const char* missing : {"Absent", "Unregistered"}) {
        Calls().clear();
        MakeBound({{kSpace, missing, ""}});
        // This binding has a working behaviour and must still stay silent, which shows that the
        // entry was used up by the object before it.
        MakeBound({{kSpace, "A", ""}});
        Frame({kSpace});
        EXPECT_TRUE(Calls().empty()) << missing;
        EXPECT_EQ(Entry(kSpace), 0) << missing;
        EXPECT_EQ(manager->behaviours.count("Absent"), 0u) << "a lookup must not add entries";
        // Without the deletions, the first pass's binding would still be first in line and take
        // the entry in the second pass. The loop walks a copy, so an object leaving level->objects
        // as it is deleted cannot disturb it.
        for (auto* o : std::vector(level->objects)) {
            delete o;
        }
    }
}

TEST_F(InputManagerTest, CodesOutsideTheTableNeverFire) {
    // Content can hold any number; every entry is set so a stray read would fire.
    MakeBound({{InputCode::Unset, "A", ""},
               {InputCode::TableSize, "A", ""},
               {InputCode::TableSize + 4096, "A", ""},
               {INT_MIN, "A", ""},
               {INT_MAX, "A", ""},
               {-780, "A", ""}});
    Frame({});
    for (int k = 0; k < 256; ++k) {
        devices().keys[k] = 0x80;
    }
    std::fill(std::begin(manager->InputStateTable), std::end(manager->InputStateTable), 1);
    // Update is called directly because Frame would first zero the keys that were just set.
    manager->Update();
    EXPECT_TRUE(Calls().empty());
}

// A behaviour that makes objects with input components while the loop runs,
// enough of them to move the component list's storage.
InputFixture* gFixture = nullptr;
constexpr int kW = platform::key::W;
// A plain function cannot capture the fixture, so it reaches it through gFixture. It records
// itself as "A", the same name the spawned objects' bindings use.
void Spawner(Vyk::Object::GameObject* owner, std::string& data) {
    RecordA(owner, data);
    for (int i = 0; i < 64; ++i) {
        gFixture->MakeBound({{kW, "A", "spawned"}});
    }
}

class SpawningBehaviour : public InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        gFixture = this;
        manager->behaviours["Spawn"] = Spawner;
    }
    void TearDown() override {
        gFixture = nullptr;
        InputManagerTest::TearDown();
    }
};

// The first frame shows Space up so that the next one triggers the spawner. Had the newcomers been
// visited in the same pass, one of them would have recorded a second "A" and zeroed W's entry.
TEST_F(SpawningBehaviour, ObjectsMadeDuringTheLoopWaitForTheNextFrame) {
    MakeBound({{kSpace + InputCode::Triggered, "Spawn", "spawner"}});
    MakeBound({{kSpace + InputCode::Pressed, "B", "after"}});
    Frame({});
    Frame({kSpace, kW});
    ASSERT_EQ(manager->components.size(), 2u + 64u);
    // The spawner ran and the component after it still ran; the newcomers
    // were not visited, so W's held entry is still there.
    EXPECT_EQ(CallsOf("A"), 1);
    EXPECT_EQ(CallsOf("B"), 1);
    EXPECT_EQ(Entry(kW), 0x80);
    Calls().clear();
    // Space is only held now, so the spawner stays quiet. Of the 64 newcomers one fires, because
    // it clears W's entry before the other 63 are reached.
    Frame({kSpace, kW});
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].data, "after");
    EXPECT_EQ(Calls()[1].data, "spawned");  // the first newcomer takes the entry
}

TEST_F(InputManagerTest, WithoutFocusTheTableFreezes) {
    MakeBound({{kW, "A", ""}});
    Frame({});
    Frame({kSpace});
    // A marker value no cursor reading here would give, so a position update without focus would
    // be noticed.
    manager->mouseX = 11.0f;
    platform::LiveInput().cursorX = 500;
    window().presentParams.Windowed = true;

    SetFocus(false);
    uint8_t before[InputCode::TableSize];
    std::copy(std::begin(manager->InputStateTable), std::end(manager->InputStateTable), before);
    Frame({kW});
    Frame({});
    Frame({kW, kSpace});
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), manager->InputStateTable));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(manager->mouseX, 11.0f);

    SetFocus(true);
    Frame({kW});
    EXPECT_EQ(Calls().size(), 1u);
    // The window rectangle's left edge is 0 here, so the cursor's 500 comes through unchanged.
    EXPECT_EQ(manager->mouseX, 500.0f);
}

TEST_F(InputManagerTest, MousePositionWindowedAndFullScreen) {
    struct Case {
        bool windowed;
        int resolutionW, resolutionH;
        float offsetX, offsetY;
        platform::Rect rect;
        int cursorX, cursorY;
        float mouseX, mouseY;
    };
    const Case cases[] = {
        // Relative to the window rectangle as last read.
        {true, 1024, 768, 0, 0, {225, 50, 1249, 818}, 300, 100, 75, 50},
        {true, 1024, 768, 0, 0, {225, 50, 1249, 818}, 10, 20, -215, -30},
        // A window at a chosen size centres the design area as full screen
        // does: its bottom-left corner reads (0, the resolution's height less
        // the design height's offset), as it does in full screen.
        {true, 1360, 768, 168, 0, {225, 50, 1585, 818}, 393, 50, 0, 0},
        {true, 1680, 1050, 328, 141, {225, 50, 1905, 1100}, 553, 191, 0, 282},
        {true, 1680, 1050, 328, 141, {225, 50, 1905, 1100}, 1576, 958, 1023, 1049},
        // Full screen: the design area's offsets, x taken off and y added.
        {false, 1920, 1080, 448, 156, {}, 448, 156, 0, 312},
        {false, 1920, 1080, 448, 156, {}, 1471, 923, 1023, 1079},
    };
    for (const Case& c : cases) {
        window().presentParams.Windowed = c.windowed;
        window().resolutionWidth = c.resolutionW;
        window().resolutionHeight = c.resolutionH;
        window().offsetX = c.offsetX;
        window().offsetY = c.offsetY;
        window().windowRect = c.rect;
        platform::LiveInput().cursorX = c.cursorX;
        platform::LiveInput().cursorY = c.cursorY;
        Frame({});
        EXPECT_EQ(manager->mouseX, c.mouseX) << c.cursorX << "," << c.cursorY;
        EXPECT_EQ(manager->mouseY, c.mouseY) << c.cursorX << "," << c.cursorY;
        EXPECT_EQ(manager->mouseZ, 0.0f);
    }
}

}  // namespace
