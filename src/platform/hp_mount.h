// Mount seam of the SD card slots. Both calls take board paths and answer like mount(2) and
// umount(2): 0, or -1 with errno set.
// Board: the system calls. Host: no file system is ever mounted. A card is a directory under
// ROOT/dev ("/dev/mmcblk0p1", or "/dev/mmcblk0" for a card without partitions); mounting
// turns the mount point under ROOT/mnt into a symbolic link to it, unmounting makes it an
// empty directory again. Marker files in the card directory stand in for the hardware:
// ".write-protect" makes a read-write mount fail with EROFS, ".busy" makes the unmount fail
// with EBUSY. Every request goes to the command journal.
#pragma once

int HP_Mount(const char* source, const char* target, const char* fsType, unsigned long flags, const char* data);
int HP_Umount(const char* target);
