#pragma once
// A test that runs on an X server of its own (Xvfb) of the parameter's size,
// so that runs at several sizes can go side by side. Without the server the
// test skips, naming why; a skip is reported as not run, and under test.sh
// (QUILLFEN_NO_SKIPS=1) as a failure (tests/support/TestMain.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/e2e/VirtualScreen.h"
#include "tests/e2e/XDisplay.h"

namespace e2e {

struct ScreenSize {
    int width, height;
    const char* name;
};

// A failing run names its size ("1920x1080"), not the bytes of its parameter.
inline void PrintTo(const ScreenSize& size, std::ostream* os) {
    *os << size.name;
}

class OwnScreen : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        const ScreenSize s = GetParam();
        screen_ = std::make_unique<VirtualScreen>(s.width, s.height);
        if (!screen_->Up()) {
            GTEST_SKIP() << "needs an X server of its own at " << s.name << ": "
                         << screen_->Failure();
        }
        display_ = std::make_unique<XDisplay>();
        ASSERT_TRUE(display_->Open()) << "the X server at " << screen_->Name() << " is up "
                                      << "but takes no connection";
    }

    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<XDisplay> display_;
};

// Names each size's run by the size ("1920x1080").
inline std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return info.param.name;
}

}  // namespace e2e
