#pragma once
#include <istream>

namespace app {

// `lifeguard-verify --serve`: a warm checker (the desktop and server builds
// only: it forks). It is started once and fed recordings one after another on
// standard input, each as a line
// "check BYTES BEST" (BEST the claimed best score, or "-") followed by BYTES
// bytes of recording; for each it writes one JSON line to standard output, in
// order:
//  - ReplayCheck's answer ({"version", "score", "frames"} or {"version", "error"});
//  - {"version", "failed", "signal"} when the replay's process died (a crash,
//    its CPU limit: SIGXCPU): the recording may or may not be at fault.
// Each recording is replayed in a fork of this process, made before any game
// object exists: it starts from the same state as a fresh program (so the
// replay is the one a new process would give), has its own CPU limit, and
// whatever it does to its memory is gone with it. What is saved is the
// program's start: loading, linking, and the reader's buffer. A header that is
// not one ends the server (exit 2); so does the end of its input (exit 0).
class CheckServer {
public:
    // `cpuSeconds`: each replay's CPU limit (0: none).
    static int Serve(std::istream& in, int outFd, long cpuSeconds);
};

}  // namespace app
