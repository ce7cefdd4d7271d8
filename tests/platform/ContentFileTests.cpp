/*
 * Checks how content files are opened and read below a scratch root: either slash works, letter
 * case must match, and an observer hears of requests. Each test creates its ScratchContent first,
 * so that the later calls resolve against it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Files.h"
#include "tests/support/TestContent.h"

namespace {

TEST(ContentFiles, BackslashPathsResolveUnderTheRoot) {
    testing_support::ScratchContent content;
    content.Write("Assets/Objects/wall.xml", "<Wall/>");
    std::string text;
    EXPECT_TRUE(platform::ReadContentFile("Assets\\Objects\\wall.xml", text));
    EXPECT_EQ(text, "<Wall/>");
    EXPECT_TRUE(platform::ReadContentFile("Assets/Objects/wall.xml", text));
}

TEST(ContentFiles, RefusesDirectoriesMissingFilesAndWrongCase) {
    testing_support::ScratchContent content;
    content.Write("Assets/Levels/loadintro.xml", "<level/>");
    std::ifstream stream;
    std::string text;
    // On Linux a file stream can open a directory without an error, so directories need a refusal
    // of their own, with or without a trailing separator.
    EXPECT_FALSE(platform::OpenContentFile("Assets/Levels", stream));
    EXPECT_FALSE(platform::OpenContentFile("Assets\\Levels\\", stream));
    EXPECT_FALSE(platform::ReadContentFile("Assets/Levels/LoadIntro.xml", text));
    EXPECT_FALSE(platform::ReadContentFile("Assets/Levels/missing.xml", text));
}

TEST(ContentFiles, ObserverSeesEveryRequest) {
    testing_support::ScratchContent content;
    std::vector<std::string> seen;
    platform::SetFileOpenObserver([&](const std::string& p) { seen.push_back(p); });
    std::string text;
    // Neither file was written, so the observer also hears of requests that fail, and it gets the
    // path as asked, backslash included.
    platform::ReadContentFile("a.txt", text);
    platform::ReadContentFile("Assets\\b.txt", text);
    // The observer refers to a local vector and must be removed before that goes away.
    platform::SetFileOpenObserver(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "Assets\\b.txt"}));
}

}  // namespace
