// Linked into the libFuzzer programs: the unit's fatal path ends the process with _exit (a
// reset: status 10), which libFuzzer does not take for a crash and keeps no input of. Any _exit
// with a status other than 0 becomes an abort here, which it does.
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" void _exit(int status)  // noreturn, as unistd.h declares it
{
  if (status != 0) abort();
  syscall(SYS_exit_group, status);
  for (;;) pause();
}
