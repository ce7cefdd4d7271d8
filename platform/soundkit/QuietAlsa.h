#pragma once
// While one of these lives, the ALSA library reports its errors nowhere.
// SDL loads ALSA on its own when it probes for a sound card; the library is
// loaded here first (when the system has it) so that SDL finds it already
// silenced. The library's own error report comes back afterwards.
namespace soundkit {

class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
    void* setHandler_ = nullptr;
};

}  // namespace soundkit
