// korvel-hostctl card: puts a card into a slot of the host stand-in, or takes it out.
// A card is its files in ROOT/dev/mmcblkNp1 (a link to the directory given), its entry in the
// device tree ROOT/sys/class/mmc_host/<host>/<host>:0001/ (cid, type, block/mmcblkN/) and the node
// ROOT/dev/mmcblkN, made last because the unit's watcher reacts to it. Removal takes the
// device-tree entry first and the node after it; the card's files stay where they are.
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostctl.h"
#include "hp_path.h"

static const char s_defaultCid[] = "035344534430344780a1b2c3d4012345";

struct Slot {
  const char* host;
  int block;
};
static const Slot s_slots[] = {{"mmc0", 0}, {"mmc2", 2}};

static int s_usage(void)
{
  fprintf(stderr, "usage: korvel-hostctl card insert SLOT DIR [--protect] [--cid HEX] | card remove SLOT\n");
  return 2;
}

static const Slot* s_slot(const char* word)
{
  if (strcmp(word, "0") == 0) return &s_slots[0];
  if (strcmp(word, "1") == 0) return &s_slots[1];
  return nullptr;
}

static std::string s_entry(const Slot* s)
{
  return HP_Path("/sys/class/mmc_host") + "/" + s->host + "/" + s->host + ":0001";
}
static std::string s_node(const Slot* s) { return HP_Path("/dev/mmcblk") + std::to_string(s->block); }
static std::string s_files(const Slot* s) { return s_node(s) + "p1"; }

static bool s_exists(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

static bool s_writeFile(const std::string& path, const char* text)
{
  if (!HP_bMayWrite(path.c_str())) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t len = strlen(text);
  bool ok = write(fd, text, len) == (ssize_t)len;
  return close(fd) == 0 && ok;
}

static bool s_mkdir(const std::string& path)
{
  return HP_bMayWrite(path.c_str()) && (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST);
}

// Removes a tree below the host root; symbolic links are removed, never followed: a link is
// an entry of its directory, which must be the root's, wherever the link leads (the card before,
// whose directory may be gone).
static bool s_removeTree(const std::string& path)
{
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) {
    const size_t slash = path.rfind('/');
    return slash != std::string::npos && slash > 0 && HP_bMayWrite(path.substr(0, slash).c_str()) && unlink(path.c_str()) == 0;
  }
  if (!HP_bMayWrite(path.c_str())) return false;
  if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
  DIR* d = opendir(path.c_str());
  if (!d) return false;
  bool ok = true;
  while (struct dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    ok = s_removeTree(path + "/" + e->d_name) && ok;
  }
  closedir(d);
  return rmdir(path.c_str()) == 0 && ok;
}

static bool s_isHex(const char* text)
{
  size_t n = strlen(text);
  if (n == 0 || n > 32) return false;
  for (size_t i = 0; i < n; i++)
    if (!isxdigit((unsigned char)text[i])) return false;
  return true;
}

static std::string s_real(const char* path)
{
  char buf[PATH_MAX];
  return realpath(path, buf) ? std::string(buf) : std::string();
}

static bool s_within(const std::string& path, const std::string& dir)
{
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

// The card's files: ROOT/dev/mmcblkNp1 becomes a link to dir, so that what the unit writes on the
// card (snapshots, recordings) lands in dir; dir may also be that card directory itself.
static bool s_placeFiles(const Slot* s, const char* dir, bool protect)
{
  std::string files = s_files(s);
  std::string source = s_real(dir);
  std::string place = s_real(HP_Path("/dev").c_str()) + files.substr(files.rfind('/'));
  std::string current = s_real(files.c_str());
  if (source != place && source != current) {
    // The unit may clear a card: never one that holds the host root or the whole PC; and the
    // new card and the one before hold no part of each other.
    if (source == "/" || s_within(place, source) ||
        (!current.empty() && (s_within(source, current) || s_within(current, source)))) {
      fprintf(stderr, "korvel-hostctl card: %s overlaps the card directory %s\n", dir, files.c_str());
      return false;
    }
    if (!s_removeTree(files) || !HP_bMayWrite(files.c_str()) || symlink(source.c_str(), files.c_str()) != 0)
      return false;
  }
  return !protect || s_writeFile(files + "/.write-protect", "");
}

static bool s_placeEntry(const Slot* s, const char* cid)
{
  std::string entry = s_entry(s);
  std::string text = std::string(cid) + "\n";
  return s_mkdir(HP_Path("/sys/class/mmc_host") + "/" + s->host) && s_mkdir(entry) &&
         s_writeFile(entry + "/cid", text.c_str()) && s_writeFile(entry + "/type", "SD\n") &&
         s_mkdir(entry + "/block") && s_mkdir(entry + "/block/mmcblk" + std::to_string(s->block));
}

static int s_insert(int argc, char** argv)
{
  if (argc < 2) return s_usage();
  const Slot* s = s_slot(argv[0]);
  const char* dir = argv[1];
  bool protect = false;
  const char* cid = s_defaultCid;
  for (int i = 2; i < argc; i++) {
    if (strcmp(argv[i], "--protect") == 0) protect = true;
    else if (strcmp(argv[i], "--cid") == 0 && i + 1 < argc) cid = argv[++i];
    else return s_usage();
  }
  struct stat st;
  if (!s) return s_usage();
  if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "korvel-hostctl card: %s is not a directory\n", dir);
    return 2;
  }
  if (!s_isHex(cid)) {
    fprintf(stderr, "korvel-hostctl card: the CID is 1 to 32 hexadecimal digits\n");
    return 2;
  }
  if (!HOSTCTL_bOpenRoot("card", false)) return 1;
  if (s_exists(s_node(s)) || s_exists(s_entry(s))) {
    fprintf(stderr, "korvel-hostctl card: slot %s already holds a card\n", argv[0]);
    return 1;
  }
  bool ok = s_placeFiles(s, dir, protect) && s_placeEntry(s, cid) && s_writeFile(s_node(s), "");
  if (!ok) fprintf(stderr, "korvel-hostctl card: cannot make the card under %s\n", HP_Root());
  else printf("card %s in slot %s of %s%s\n", dir, argv[0], HP_Root(), protect ? ", write-protected" : "");
  return ok ? 0 : 1;
}

static int s_remove(int argc, char** argv)
{
  if (argc != 1) return s_usage();
  const Slot* s = s_slot(argv[0]);
  if (!s) return s_usage();
  if (!HOSTCTL_bOpenRoot("card", false)) return 1;
  if (!s_exists(s_node(s)) && !s_exists(s_entry(s))) {
    fprintf(stderr, "korvel-hostctl card: slot %s is empty\n", argv[0]);
    return 1;
  }
  bool ok = s_removeTree(s_entry(s)) && s_removeTree(s_node(s));
  // the card's files leave with it, as they do from a slot: the link to the directory given goes
  // (a card directory made in place stays)
  struct stat st;
  const std::string files = s_files(s);
  if (ok && lstat(files.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ok = unlink(files.c_str()) == 0;
  if (!ok) fprintf(stderr, "korvel-hostctl card: cannot take the card out under %s\n", HP_Root());
  else printf("card taken out of slot %s of %s\n", argv[0], HP_Root());
  return ok ? 0 : 1;
}

int HOSTCTL_iCard(int argc, char** argv)
{
  if (argc >= 1 && strcmp(argv[0], "insert") == 0) return s_insert(argc - 1, argv + 1);
  if (argc >= 1 && strcmp(argv[0], "remove") == 0) return s_remove(argc - 1, argv + 1);
  return s_usage();
}
