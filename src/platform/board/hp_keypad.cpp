// Board keypad: the Linux input device of the keypad controller.
#include "hp_keypad.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>


int HP_KEYPAD_nOpen(const char* boardPath)
{
  return open(boardPath, O_RDONLY | O_CLOEXEC);
}

int HP_KEYPAD_nRaisePriority(void)
{
  struct sched_param sp = {};
  sp.sched_priority = 98;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
}
