#pragma once
// Where the mixer's sound goes: the SDL audio device in the game, or a
// stand-in that tests pull by hand. Every render of the attached mixer runs
// under the output's lock.
namespace soundkit {

class Mixer;

class Output {
public:
    virtual ~Output() = default;

    virtual int SampleRate() const = 0;
    // Plays the mixer (or silence for null). When Attach returns, any render
    // of a previously attached mixer has finished.
    virtual void Attach(Mixer* mixer) = 0;
    // While held, no render is in progress.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    template <typename Fn>
    void Locked(Fn fn) {
        Lock();
        fn();
        Unlock();
    }
};

}  // namespace soundkit
