// Host keypad: a FIFO under the host root; the PC's own input devices are never opened.
#include "hp_keypad.h"

#include <fcntl.h>

#include <string>

#include "hp_path.h"

int HP_KEYPAD_nOpen(const char* boardPath)
{
  HP_vInit();
  std::string real = HP_Path(boardPath);
  // A path that did not map under the root would be a real device of the PC.
  if (!HP_bMayWrite(real.c_str())) return -1;
  return open(real.c_str(), O_RDWR | O_CLOEXEC);
}

int HP_KEYPAD_nRaisePriority(void) { return -1; }
