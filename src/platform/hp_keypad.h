// Keypad seam: how the key reader thread opens the input device and what priority it runs at.
// The records read are the platform's own struct input_event (16 bytes on the board, 24 on a
// 64-bit PC); the reader takes them as the kernel ABI of the platform defines them.
#pragma once

// Opens the keypad device (a board path) for reading: a descriptor, or -1. Board: the input
// device read-only. Host: the FIFO under the host root read-write, so that a test or tool
// closing its end never gives the reader an end of input.
int HP_KEYPAD_nOpen(const char* boardPath);
// Board: SCHED_FIFO 98 for the calling thread; 0, or the error number. Host: the priority is
// left as it is (a busy real-time thread could stall the PC) and the result is -1.
int HP_KEYPAD_nRaisePriority(void);
