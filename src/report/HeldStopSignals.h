#pragma once

// Holds SIGINT, SIGTERM and SIGHUP back for as long as it lives, so that a step that must not
// be cut in the middle (writing the report's files) can ask whether one came and undo itself.
// A signal still held at the end acts as usual then. POSIX only.
class HeldStopSignals {
  public:
    HeldStopSignals();
    ~HeldStopSignals();
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

    // The number of a stop signal that came since, taking every held one; 0 when none came.
    int Take();
};
