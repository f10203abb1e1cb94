// Host backend of the mount seam: card directories under the host root stand in for the
// cards, and a mount point is a symbolic link to the slot's files (ROOT/dev/mmcblkNp1, itself
// the card directory or a link to it). A mis-mapped mount on a PC run as root could unmount or
// overwrite a real disk, so mount(2) is never called here.
#include "hp_mount.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hp_path.h"

static bool s_under(const std::string& path, const std::string& dir)
{
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

static std::string s_real(const std::string& path)
{
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

static bool s_exists(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

static int s_fail(int error)
{
  errno = error;
  return -1;
}

// The card directory a source names: 0, or the errno of the failure. The source lies under
// ROOT/dev; its files may be a link to the directory chosen as the card (korvel-hostctl card).
static int s_cardDirectory(const char* source, std::string* pCard)
{
  const std::string mapped = HP_Path(source);
  const std::string parent = mapped.substr(0, mapped.rfind('/'));
  if (!s_under(s_real(parent) + mapped.substr(mapped.rfind('/')), s_real(std::string(HP_Root()) + "/dev")))
    return EACCES;
  std::string card = s_real(mapped);
  if (card.empty()) return ENOENT;
  if (!HP_bMayWrite(card.c_str())) return EACCES;
  struct stat st;
  if (stat(card.c_str(), &st) != 0) return ENOENT;
  if (!S_ISDIR(st.st_mode)) return EINVAL;  // a node without a file system on it
  *pCard = card;
  return 0;
}

// Replaces the empty mount-point directory by a link to the card.
static int s_link(const std::string& point, const std::string& card)
{
  struct stat st;
  if (lstat(point.c_str(), &st) != 0) return ENOENT;
  if (S_ISLNK(st.st_mode)) return EBUSY;  // already holds a card
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (rmdir(point.c_str()) != 0) return EBUSY;
  if (symlink(card.c_str(), point.c_str()) != 0) {
    int error = errno;
    mkdir(point.c_str(), 0755);
    return error;
  }
  return 0;
}

int HP_Mount(const char* source, const char* target, const char* fsType, unsigned long flags, const char* data)
{
  (void)fsType;
  (void)data;
  HP_vInit();
  bool readOnly = (flags & MS_RDONLY) != 0;
  std::string line = std::string(source ? source : "") + " " + (target ? target : "") + (readOnly ? " ro" : " rw");
  HP_Journal("mount", line.c_str());
  if (!source || !target) return s_fail(EFAULT);
  std::string card;
  int error = s_cardDirectory(source, &card);
  if (error) return s_fail(error);
  if (!readOnly && s_exists(card + "/.write-protect")) return s_fail(EROFS);
  std::string point = HP_Path(target);
  if (!HP_bMayWrite(point.c_str())) return s_fail(EACCES);
  // the link goes to the slot's files, not past them: a card taken out takes its files away
  // from the mount point too, as a card leaving its slot does
  error = s_link(point, HP_Path(source));
  return error ? s_fail(error) : 0;
}

int HP_Umount(const char* target)
{
  HP_vInit();
  HP_Journal("umount", target ? target : "");
  if (!target) return s_fail(EFAULT);
  std::string point = HP_Path(target);
  if (!HP_bMayWrite(point.c_str())) return s_fail(EACCES);
  struct stat st;
  if (lstat(point.c_str(), &st) != 0) return s_fail(ENOENT);
  if (!S_ISLNK(st.st_mode)) return s_fail(EINVAL);  // nothing mounted there
  std::string card = s_real(point);
  if (!card.empty() && s_exists(card + "/.busy")) return s_fail(EBUSY);
  if (unlink(point.c_str()) != 0) return -1;
  mkdir(point.c_str(), 0755);
  return 0;
}
