#pragma once
// fork() for a child that must not outlive the test: the kernel kills it
// when the test's process ends, however it ends, so a test that dies leaves
// no X server or game behind.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace e2e {

// As fork(); in the child, returns 0 only once the child is tied to the
// parent (a parent already gone ends the child with status 126).
inline pid_t ForkTiedToThisProcess() {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(126);
        }
    }
    return pid;
}

}  // namespace e2e
