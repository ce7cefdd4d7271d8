/*
 * Covers the two kinds of side file that objects can pull in: data files, which fill a DataSet,
 * and input archetype files, which add bindings to an InputComponent. Both loaders add to an
 * object the caller already has, so the tests also check what happens to earlier contents when a
 * file is missing or broken.
 */
#include "content/DataObjectFile.h"
#include "core/DataSet.h"
#include "input/InputComponent.h"
#include "tests/content/ContentFixture.h"

namespace {

// The first attribute is the key and the second the value, whatever they are called, unlike in an
// object's <data> element. So value="5" name="lives" makes the key "5", and "lives" reads as 0.
// With no second attribute an existing entry keeps its value and a new one gets 0. Repeated keys
// take the last value, and a third attribute is ignored.
TEST_F(ContentTest, DataFileEntriesAreReadByPosition) {
    content.Write("data/enemy.xml", R"(<anything>
        <int value="5" name="lives"/>
        <float name="kept"/><float name="created"/>
        <string name="code" value="12"/>
        <int name="n" value="1"/><int name="n" value="2"/><int name="n" value="3"/>
        <int/>
        <bool name="ignored" value="1"/>
        <int name="third" value="7" extra="8"/>
    </anything>)");
    DataSet data;
    data.floats["kept"] = 2.5f;
    LoadDataFile(&data, "data/enemy");
    EXPECT_EQ(data.ints.at("5"), 0);  // the value text came first
    EXPECT_EQ(data.floats.at("kept"), 2.5f);
    EXPECT_EQ(data.floats.at("created"), 0.0f);
    EXPECT_EQ(data.strings.at("code"), "12");
    EXPECT_EQ(data.ints.at("n"), 3);
    EXPECT_EQ(data.ints.at("third"), 7);
    // The three keys are "5", "n" and "third"; an <int/> without attributes adds none.
    EXPECT_EQ(data.ints.size(), 3u);
    EXPECT_EQ(data.ints.count("ignored"), 0u);
}

// The parse error comes after a complete <int>, yet that entry is not kept either: a file counts
// as a whole or not at all.
TEST_F(ContentTest, DataFileThatDoesNotLoadAddsNothing) {
    content.Write("data/broken.xml", "<a><int name=\"x\" value=\"1\"></a>");
    content.Write("data/empty.xml", "");
    DataSet data;
    LoadDataFile(&data, "data/broken");
    LoadDataFile(&data, "data/empty");
    LoadDataFile(&data, "data/missing");
    EXPECT_TRUE(data.ints.empty());
}

// Attributes go by name here and the element's own name does not matter. The highest accepted code
// is 779, mouse button 3 released (768 + 8 + 3). A code outside the range, or none, becomes Unset,
// but the binding stays in the list, hence seven.
TEST_F(ContentTest, InputArchetypeFileKeystates) {
    content.Write("input/keys.xml", R"(<root>
        <key keystate="769" behavior="Shoot" data="PRIMARY"/>
        <binding behavior="MovePlayer" keystate="17" data="UP"/>
        <x keystate="779"/>
        <x keystate="780"/>
        <x keystate="-1"/>
        <x keystate="1000000000"/>
        <x behavior="NoCode"/>
    </root>)");
    Vyk::Input::InputComponent input;
    Vyk::Input::InputComponent::LoadInputArchetype(&input, "input/keys");
    ASSERT_EQ(input.bindings.size(), 7u);
    EXPECT_EQ(input.bindings[0].code, 769);
    EXPECT_EQ(input.bindings[0].data, "PRIMARY");
    EXPECT_EQ(input.bindings[1].code, 17);
    EXPECT_EQ(input.bindings[1].behaviour, "MovePlayer");
    EXPECT_EQ(input.bindings[2].code, 779);
    EXPECT_EQ(input.bindings[2].data, "");
    for (size_t i = 3; i < 7; ++i) {
        EXPECT_EQ(input.bindings[i].code, InputCode::Unset) << i;
    }
    Vyk::Input::InputComponent::LoadInputArchetype(&input, "input/missing");
    EXPECT_EQ(input.bindings.size(), 7u);
}

}  // namespace
