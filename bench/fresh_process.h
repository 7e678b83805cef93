#pragma once
// Runs this benchmark executable again as a fresh process in one of its modes (bench/main.cpp), for the
// figures that must not see what earlier benchmarks left in this one (a cold start, the peak memory).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace hex::bench {

// Runs `/proc/self/exe mode`, gathers what it prints to standard output into `out` and its resource use
// into `usage`; true when it ran and exited 0. The child's ru_maxrss is no measure of its own memory:
// started as by vfork, it keeps through exec the peak of this process; the child reads its VmHWM.
inline bool runSelf(const char* mode, std::string& out, rusage& usage) {
    out.clear();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char exe[] = "/proc/self/exe";
    std::string modeArg = mode;
    char* argv[] = {exe, modeArg.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, exe, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (wait4(child, &status, 0, &usage) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace hex::bench
