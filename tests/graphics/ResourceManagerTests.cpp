/*
 * Drives the ResourceManager template with a fake resource whose load results and own names are
 * scripted by file name, so no real assets are needed. A handle is an index into the manager's
 * entries, and a separate table maps names to handles; the tests read both directly. The fake's
 * script and counters are static and shared between tests, so the fixture resets the script and
 * the load count before a test. Afterwards it clears the manager and expects no live instance. The
 * last test uses the real Texture type.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"

namespace {

// A resource whose loading is scripted by file name; counts its instances.
struct FakeResource {
    static inline std::set<std::string> failing;
    static inline std::map<std::string, std::string> ownNames;
    // SetUp does not reset this count, so an instance leaked by one test also fails the tests that
    // run after it.
    static inline int live = 0;
    static inline int loads = 0;

    FakeResource() { ++live; }
    ~FakeResource() { --live; }
    int Load(const std::string& file) {
        // Failed attempts count too, because the counter is raised before the script is consulted.
        ++loads;
        if (failing.count(file)) {
            return -1;
        }
        auto it = ownNames.find(file);
        // A file without a scripted name reports an empty one, and the manager binds nothing for
        // that.
        own = it == ownNames.end() ? "" : it->second;
        return 0;
    }
    std::string GetName() const { return own; }
    std::string own;
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeResource::failing = {"missing.png"};
        FakeResource::ownNames = {{"set.txt", "SetName"}};
        FakeResource::loads = 0;
    }
    void TearDown() override {
        // The manager is still alive during TearDown, so its resources have to be freed here for
        // the count to reach zero.
        manager.ClearAll();
        EXPECT_EQ(FakeResource::live, 0);
    }
    ResourceManager<FakeResource> manager;
};

// The file is the key: the second call finds the entry, skips loading and just adds the new name
// to it.
TEST_F(ResourceManagerTest, OneFileTwiceIsOneEntryWithBothNames) {
    EXPECT_EQ(manager.Load("a.png", "First", true), 0);
    EXPECT_EQ(manager.Load("a.png", "Second", true), 0);
    EXPECT_EQ(FakeResource::loads, 1);
    ASSERT_EQ(manager.entries.size(), 1u);
    EXPECT_EQ(manager.GetHandle("First"), 0);
    EXPECT_EQ(manager.GetHandle("Second"), 0);
    EXPECT_EQ(manager.entries[0].names, (std::list<std::string>{"First", "Second"}));
}

// The second file still gets its entry, handle 1, but the name stays with handle 0. Such an entry
// can be reached by file or handle and has no names.
TEST_F(ResourceManagerTest, FirstBindingOfANameWins) {
    manager.Load("a.png", "Shared", true);
    manager.Load("b.png", "Shared", true);
    EXPECT_EQ(manager.GetHandle("Shared"), 0);
    EXPECT_EQ(manager.GetHandleByFile("b.png"), 1);
    EXPECT_EQ(manager.Get(1), manager.entries[1].resource.get());
    EXPECT_TRUE(manager.entries[1].names.empty());
}

TEST_F(ResourceManagerTest, OwnNameIsBoundFirstAndEmptyNamesBindNothing) {
    manager.Load("set.txt", "set.txt", true);
    EXPECT_EQ(manager.entries[0].names, (std::list<std::string>{"SetName", "set.txt"}));
    manager.Load("plain.png", "", false);
    EXPECT_TRUE(manager.entries[1].names.empty());
    // Two names come from set.txt; plain.png has neither an own name nor a given one and adds
    // none.
    EXPECT_EQ(manager.names.size(), 2u);
}

TEST_F(ResourceManagerTest, FailedLoadRegistersNothingAndFreesTheObject) {
    EXPECT_EQ(manager.Load("missing.png", "Missing", true), -1);
    EXPECT_TRUE(manager.entries.empty());
    EXPECT_TRUE(manager.names.empty());
    EXPECT_EQ(FakeResource::live, 0);
}

// With two entries, handles 0 and 1 are valid. Both -1 and 2, one past the end, yield the default
// resource, and an unknown name or file gives its handle, 0.
TEST_F(ResourceManagerTest, MissesFallBackToDefaultResource) {
    manager.Load("default.png", kDefaultResource, true);
    manager.Load("a.png", "A", true);
    FakeResource* fallback = manager.entries[0].resource.get();
    EXPECT_EQ(manager.Get(-1), fallback);
    EXPECT_EQ(manager.Get(2), fallback);
    EXPECT_EQ(manager.Get(1), manager.entries[1].resource.get());
    EXPECT_EQ(manager.GetHandle("Nothing"), 0);
    EXPECT_EQ(manager.GetHandleByFile("never.png"), 0);
    EXPECT_EQ(manager.GetByName("Nothing"), fallback);
}

// With no default registered there is nothing to fall back on, so handles come back as -1 and
// pointers as null, even when the default's own name is asked for.
TEST_F(ResourceManagerTest, WithoutDefaultResourceLookupsFailSafely) {
    manager.Load("a.png", "A", true);
    EXPECT_EQ(manager.GetHandle("Nothing"), -1);
    EXPECT_EQ(manager.GetHandle(kDefaultResource), -1);
    EXPECT_EQ(manager.GetHandleByFile("never.png"), -1);
    EXPECT_EQ(manager.GetByName("Nothing"), nullptr);
    EXPECT_EQ(manager.Get(-1), nullptr);
    EXPECT_EQ(manager.Get(1), nullptr);
}

TEST_F(ResourceManagerTest, KeepIsRaisedOnlyByAKeepingReload) {
    manager.Load("kept.png", "", true);
    manager.Load("loose.png", "", false);
    // Five is just a value a reload would not produce, so any reset of the count shows.
    manager.entries[0].referenceCount = 5;
    manager.entries[1].referenceCount = 5;
    manager.Load("kept.png", "", false);
    EXPECT_TRUE(manager.entries[0].keep);
    EXPECT_EQ(manager.entries[0].referenceCount, 5);
    manager.Load("loose.png", "", true);
    EXPECT_TRUE(manager.entries[1].keep);
    // Raising keep sets the count to 1; the other reload, which did not raise it, left the count
    // at 5.
    EXPECT_EQ(manager.entries[1].referenceCount, 1);
}

// Paths are compared as plain text, so the same path written with backslashes is a second file and
// a second entry.
TEST_F(ResourceManagerTest, NamesAndFilesAreCaseAndSlashSensitive) {
    manager.Load("Assets/Art/a.png", "a.png", true);
    manager.Load("Assets\\Art\\a.png", "A.png", true);
    EXPECT_EQ(manager.entries.size(), 2u);
    EXPECT_EQ(manager.GetHandle("A.png"), 1);
}

TEST(TextureLoad, WithoutADeviceNothingIsRegistered) {
    ResourceManager<Texture> textures;
    // The device pointer is static, shared by the whole Texture class, and Load needs it: with
    // null it fails before anything is registered.
    Texture::pMainDevice = nullptr;
    EXPECT_EQ(textures.Load("Assets/Art/Load1.png", "Load1.png", true), -1);
    EXPECT_TRUE(textures.entries.empty());
}

}  // namespace
