#pragma once

// A command line started from a console writes there, byte for byte. On Windows the
// program has no console of its own (GUI subsystem), so it attaches to the
// one it was started from and points its standard streams at it; on POSIX
// the streams are already the terminal's.
void attach_to_parent_console();
