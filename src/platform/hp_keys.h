// The sending side of the unit's keypad on the PC (korvel-hostctl key, the whole-unit tests):
// key events written into the keypad FIFO of a host root as the unit's input device reports
// them (native struct input_event, each followed by a synchronisation report). The reading side
// is the keypad driver's.
#pragma once

enum HP_KEY_ACTION {
  HP_KEY_TAP,   // pressed, held for 100 ms, released
  HP_KEY_DOWN,  // pressed
  HP_KEY_UP,    // released
};

// The keypad's input device, on a PC the FIFO at this path under the host root.
inline constexpr char HP_KEYS_acDevice[] = "/dev/input/event6";

// The action a word names ("tap", "down", "up"); false, *action untouched, for any other word.
bool HP_KEYS_bParseAction(const char* word, HP_KEY_ACTION* action);

// The keys by name (power, menu, exit, view, zoomin, zoomout, mark, goto, info, north, south,
// west, east): HP_KEYS_nCount of them, the i-th named HP_KEYS_pcName(i).
int HP_KEYS_nCount(void);
const char* HP_KEYS_pcName(int i);
// The input code of the named key, -1 for a name that is none.
int HP_KEYS_nCode(const char* name);

// Opens the FIFO read-write, like the unit, so the open never waits for a reader and the unit
// never sees an end of input when this end closes: the descriptor, or -1 with errno set.
int HP_KEYS_nOpenFifo(const char* fifoPath);
// Writes the action's events of key code into the open FIFO; false with errno set when a write
// fails.
bool HP_KEYS_bSend(int fd, int code, HP_KEY_ACTION action);

enum HP_KEY_SENT {
  HP_KEY_TAKEN,      // each press and release was seen taken by the unit's key layer
  HP_KEY_UNSEEN,     // sent as HP_KEYS_bSend sends it: no unit answers the status FIFO
  HP_KEY_NOT_TAKEN,  // sent, but the unit did not take one of its events within the wait
  HP_KEY_FAILED,     // a write failed (errno set)
};

// The presses and releases the key layer of the unit answering statusFifo (its real path) has
// taken ("keystaken" of its status), -1 when none answers within waitMs.
long HP_KEYS_nTaken(const char* statusFifo, int waitMs);
// As HP_KEYS_bSend (a tap held for its 100 ms), then waits at most waitMs until the unit is seen
// to have taken the press and the release: a sender that sends its next key only then never has
// two keys fall between two polls of a busy unit, where they would be one or none.
HP_KEY_SENT HP_KEYS_eSendTaken(int fd, int code, HP_KEY_ACTION action, const char* statusFifo, int waitMs);
