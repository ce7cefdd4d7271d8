#pragma once
// What a fuzz target's inputs reached, printed when the run ends: how many
// inputs got past each stage of the reader ("message read", "decoded", ...).
// A target calls Input() once per input and Reached() at most once per
// stage and input; the counts show whether the inputs reach the parsers.
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>

namespace fuzz {

class Tally {
public:
    static Tally& Get() {
        static Tally tally;
        return tally;
    }
    void Input() {
        ++inputs_;
        stagesThisInput_.clear();
    }
    // Names a stage so that it is printed even when no input reaches it.
    void Declare(const char* stage) { counts_.try_emplace(stage, 0); }
    void Reached(const char* stage) {
        if (stagesThisInput_.emplace(stage, true).second) {
            ++counts_[stage];
        }
    }
    ~Tally() {
        for (const auto& [stage, count] : counts_) {
            std::fprintf(stderr, "reached %s: %ld of %ld inputs\n", stage.c_str(), count, inputs_);
        }
    }

private:
    long inputs_ = 0;
    std::map<std::string, long> counts_;
    std::map<std::string, bool> stagesThisInput_;
};

inline void Input() {
    Tally::Get().Input();
}
inline void Declare(std::initializer_list<const char*> stages) {
    for (const char* stage : stages) {
        Tally::Get().Declare(stage);
    }
}
inline void Reached(const char* stage) {
    Tally::Get().Reached(stage);
}

}  // namespace fuzz
