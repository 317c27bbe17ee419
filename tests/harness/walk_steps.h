// Input steps of a walkthrough, taken one after another: each waits until its condition has held for
// `settle` passes, then acts once. Call Pass() from the harness's pass callback.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace harness {

class Steps {
public:
    void Add(std::string what, std::function<bool()> ready, std::function<void()> act, int settle = 4) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act), settle});
    }
    void Pass() {
        if (next_ >= steps_.size()) return;
        Step &s = steps_[next_];
        held_ = s.ready() ? held_ + 1 : 0;
        if (held_ > s.settle) {
            s.act();
            ++next_;
            held_ = 0;
        }
    }
    bool Done() const { return next_ >= steps_.size(); }
    std::string Pending() const { return Done() ? "" : steps_[next_].what; }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        int settle;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
    int held_ = 0;
};

} // namespace harness
