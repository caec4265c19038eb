#pragma once
// Whether this session can show a window at all.

// On POSIX a platform named outright (QT_QPA_PLATFORM: offscreen, vnc, ...) or an X or Wayland
// display to talk to; on Windows always.
bool windowSystemAvailable();
