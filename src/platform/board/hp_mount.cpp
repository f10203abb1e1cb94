#include "hp_mount.h"

#include <sys/mount.h>

int HP_Mount(const char* source, const char* target, const char* fsType, unsigned long flags, const char* data)
{
  return mount(source, target, fsType, flags, data);
}

int HP_Umount(const char* target) { return umount(target); }
