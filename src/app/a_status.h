// The unit's state for tools outside the process on the PC: korvel-hostctl status asks through
// the FIFO ROOT/tmp/korvel-status and reads the answer from ROOT/tmp/korvel-status.<id> (the
// asker's own FIFO, or a file the unit writes when the asker made none).
#pragma once

// Answers requests until the process ends (the main thread, once every task is started). A
// request is one line "<id> [ITEM ...]" (id a number, ITEM a four-character settings key); the
// answer is "running", "state N" (the system state 'CCST'), "view N" (the current view 'CVEW')
// and "ITEM value" for each item asked for, "-" for a value the settings do not hold; the word
// "waypoints" is answered "waypoints N", the stored waypoints of every table, "sourcesT" (T 0 to
// 8) "sourcesT N ID:MODEL:COL3:a|g ...", the entries of network-source tab T, and "n2k:ID" (ID a
// data id) "n2k:ID V", the NMEA 2000 store's value of it ("missing" without one), and "menu" the
// rows of the open menu ("menu A|>B|C", the highlighted row marked, none while a tab bar holds the
// keys; "-" with none open), and "keystaken" "keystaken N", the presses and releases the key
// layer's polls have taken since start (a sender of keys waits for each to be taken), and
// "pending:KEY" "pending:KEY N", the messages waiting in the mailbox a task published under KEY
// ("-" without one), and "pool" "pool B:F/N ..." the memory partitions in order, each its block
// size, free blocks and blocks ("poollow": the fewest free since start in place of the free).
// Returns when the FIFO cannot be made. Host builds only.
void A_STATUS_vServe(void);

// Lists the stored settings' forms again (ROOT/tmp/korvel-setting-types, for korvel-hostctl
// seed): the list made when the status starts leaves out the settings of tasks still starting,
// so the orderly stop lists them all.
void A_STATUS_vListSettingTypes(void);
