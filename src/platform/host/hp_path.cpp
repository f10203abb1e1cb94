// Host backend of the path seam: every board path lives under one host root, nothing is
// written, removed or run outside it, and every outside request is journaled.
#include "hp_path.h"

#include "hp_udp.h"
#include "hp_devices.h"
#include "hp_keys.h"
#include "hp_mount.h"
#include "hp_spawn.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

// Never destroyed: tasks may still map paths while the process exits.
static std::mutex& s_lock = *new std::mutex;
static std::string& s_root = *new std::string;
static std::string& s_dataDir = *new std::string;
static pthread_once_t s_initOnce = PTHREAD_ONCE_INIT;

static const char* const s_mappedPrefixes[] = {"/mnt", "/dev", "/sys", "/tmp", "/etc/network", "/etc/korvel", "/var/lib/bluetooth"};
static const char s_boardDataDir[] = "/usr/korvel";
// What a card path that leads off its card maps to: a place below which nothing can be opened,
// listed or made, however the caller goes on to extend the path.
static const char s_offCard[] = "/proc/self/fd/-1";

// Folds "." and ".." and repeated slashes without touching the file system.
static std::string s_normalise(const std::string& path)
{
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

static std::string s_absolute(const char* dir)
{
  std::string d = dir;
  if (d.empty() || d[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) d = std::string(cwd) + "/" + d;
  }
  return s_normalise(d);
}

static bool s_hasPrefix(const std::string& path, const std::string& prefix)
{
  if (prefix == "/") return true;
  return path.compare(0, prefix.size(), prefix) == 0 && (path.size() == prefix.size() || path[prefix.size()] == '/');
}

void HP_MakeDirsUnder(const std::string& base, const std::string& dir)
{
  std::string b = s_normalise(base), d = s_normalise(dir);
  if (!s_hasPrefix(d, b)) return;
  mkdir(b.c_str(), 0755);  // only when its parent exists
  for (size_t i = b.size() + 1; i <= d.size(); i++)
    if (i == d.size() || d[i] == '/') mkdir(d.substr(0, i).c_str(), 0755);
}

// Everything the host makes lies under the root or the data directory; those two are made
// only where their parent exists.
static void s_mkdirs(const std::string& path)
{
  bool inData = !s_dataDir.empty() && s_hasPrefix(s_normalise(path), s_dataDir);
  HP_MakeDirsUnder(inData ? s_dataDir : s_root, path);
}

void HP_SetRoot(const char* dir)
{
  std::lock_guard<std::mutex> g(s_lock);
  s_root = s_absolute(dir);
  s_dataDir.clear();
  mkdir(s_root.c_str(), 0755);
}

static void s_createDefaultTree(void);

void HP_SetRootWithTree(const char* dir)
{
  HP_SetRoot(dir);
  s_createDefaultTree();
}

const char* HP_Root(void)
{
  std::lock_guard<std::mutex> g(s_lock);
  if (s_root.empty()) {
    const char* env = getenv("KORVEL_HOST_ROOT");
    s_root = s_absolute(env && *env ? env : "./korvel-root");
    mkdir(s_root.c_str(), 0755);
  }
  return s_root.c_str();
}

void HP_Sync(void)
{
  const int fd = open(HP_Root(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

const char* HP_DataDir(void)
{
  std::string root = HP_Root();
  std::lock_guard<std::mutex> g(s_lock);
  if (s_dataDir.empty()) {
    const char* env = getenv("KORVEL_CWD");
    s_dataDir = env && *env ? s_absolute(env) : root + s_boardDataDir;
    if (s_hasPrefix(s_dataDir, root)) HP_MakeDirsUnder(root, s_dataDir);
    else mkdir(s_dataDir.c_str(), 0755);
  }
  return s_dataDir.c_str();
}

// A card is FAT: it finds a name without regard to case. Each component below the card's
// mount point that does not exist as spelled takes the spelling of the first entry of its
// directory that matches it without case; a name that matches none keeps its spelling.
// *pbLinks is set when a component may be a link (one is, or was found without regard to case).
static std::string s_cardCase(const std::string& real, size_t mountEnd, bool* pbLinks)
{
  std::string out = real.substr(0, mountEnd);
  *pbLinks = false;
  for (size_t i = mountEnd + 1; i < real.size();) {
    size_t j = real.find('/', i);
    if (j == std::string::npos) j = real.size();
    std::string part = real.substr(i, j - i);
    struct stat st;
    if (lstat((out + "/" + part).c_str(), &st) == 0) {
      *pbLinks = *pbLinks || S_ISLNK(st.st_mode);
    } else if (DIR* d = opendir(out.c_str())) {
      while (struct dirent* e = readdir(d))
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
          part = e->d_name;
          *pbLinks = true;
          break;
        }
      closedir(d);
    }
    out += "/" + part;
    i = j + 1;
  }
  return out;
}

// The length of ROOT/mnt/mmcX of a card path, or 0 for any other path.
static size_t s_cardMountEnd(const std::string& boardPath, const std::string& root)
{
  if (boardPath.compare(0, 8, "/mnt/mmc") != 0) return 0;
  const size_t slash = boardPath.find('/', 8);
  return root.size() + (slash == std::string::npos ? boardPath.size() : slash);
}

// The root's and the data directory's real paths, resolved again only when the directory
// their name reaches is another one.
struct RealDir {
  std::string name, real;
  dev_t dev;
  ino_t ino;
};
static std::string s_cachedReal(RealDir& cache, const char* name)
{
  struct stat st;
  if (stat(name, &st) != 0) return name;
  std::lock_guard<std::mutex> g(s_lock);
  if (cache.name != name || cache.dev != st.st_dev || cache.ino != st.st_ino) {
    char buf[PATH_MAX];
    cache = RealDir{name, realpath(name, buf) ? std::string(buf) : std::string(name), st.st_dev, st.st_ino};
  }
  return cache.real;
}

// Where the parts rest lead from the real directory from ("" for "/"), every link followed as
// the kernel follows them; false when the links go round (more than 40) or cannot be read. A
// name that does not exist is taken as it stands, with what follows it.
static bool s_follow(const std::string& from, const std::string& rest, std::string* pOut)
{
  std::vector<std::string> todo;  // the parts still to walk, the next one last
  auto push = [&todo](const std::string& p) {
    for (size_t end = p.size(); end > 0;) {
      const size_t slash = p.rfind('/', end - 1);
      const size_t begin = slash == std::string::npos ? 0 : slash + 1;
      if (end > begin) todo.push_back(p.substr(begin, end - begin));
      if (slash == std::string::npos) break;
      end = slash;
    }
  };
  push(rest);
  std::string done = from == "/" ? "" : from;  // resolved so far; "" is "/"
  bool missing = false;
  for (int links = 0; !todo.empty();) {
    const std::string part = todo.back();
    todo.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      done.resize(done.empty() ? 0 : done.rfind('/'));
      continue;
    }
    const std::string next = done + "/" + part;
    struct stat st;
    if (!missing && lstat(next.c_str(), &st) != 0) missing = true;
    if (missing || !S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    char target[PATH_MAX];
    const ssize_t n = readlink(next.c_str(), target, sizeof target - 1);
    if (++links > 40 || n <= 0) return false;
    target[n] = 0;
    if (target[0] == '/') done.clear();
    push(target);
  }
  *pOut = done.empty() ? "/" : done;
  return true;
}

// A card path (real, its mount point ending at mountEnd) stays on the card the mount point
// holds: no link in it, of the card or made by a user of the host, leads off the card.
static bool s_staysOnCard(const std::string& real, size_t mountEnd)
{
  static std::map<std::string, RealDir>& cards = *new std::map<std::string, RealDir>;  // by mount point
  const std::string mount = real.substr(0, mountEnd);
  struct stat st;
  if (stat(mount.c_str(), &st) != 0) return true;  // no mount point, or a dangling one: nothing below it opens
  std::string card, landing;
  {
    std::lock_guard<std::mutex> g(s_lock);
    RealDir& c = cards[mount];
    if (c.real.empty() || c.dev != st.st_dev || c.ino != st.st_ino) {
      char buf[PATH_MAX];
      if (!realpath(mount.c_str(), buf)) return true;
      c = RealDir{mount, buf, st.st_dev, st.st_ino};
    }
    card = c.real;
  }
  return s_follow(card, real.substr(mountEnd), &landing) && s_hasPrefix(landing, card);
}

std::string HP_Path(const char* boardPath)
{
  if (!boardPath) return std::string();
  std::string p = boardPath;
  if (p.empty() || p[0] != '/') return p;
  std::string n = s_normalise(p);
  if (s_hasPrefix(n, s_boardDataDir)) return HP_DataDir() + n.substr(strlen(s_boardDataDir));
  for (const char* prefix : s_mappedPrefixes) {
    if (!s_hasPrefix(n, prefix)) continue;
    const std::string root = HP_Root();
    const size_t mountEnd = s_cardMountEnd(n, root);
    if (!mountEnd) return root + n;
    bool bLinks = false;
    std::string real = s_cardCase(root + n, mountEnd, &bLinks);
    if (!bLinks || s_staysOnCard(real, mountEnd)) return real;  // no link below the mount point: on the card
    HP_Journal("refused-card-path", real.c_str());
    return s_offCard + n;
  }
  return p;
}

std::string HP_BoardPath(const char* realPath)
{
  if (!realPath) return std::string();
  std::string n = s_normalise(realPath);
  std::string data = HP_DataDir();
  if (s_hasPrefix(n, data)) return s_boardDataDir + n.substr(data.size());
  std::string root = HP_Root();
  if (s_hasPrefix(n, root) && n.size() > root.size()) return n.substr(root.size());
  return realPath;
}

// The real location of a path whose last parts may not exist yet: the deepest existing
// ancestor is resolved (symbolic links included) and the rest appended. The path is not folded
// first: ".." after a link leads where the kernel takes it, not where the spelling suggests.
static std::string s_resolve(const std::string& path)
{
  std::string head = path;
  std::string tail;
  while (head.size() > 1) {
    char buf[PATH_MAX];
    if (realpath(head.c_str(), buf)) return s_normalise(std::string(buf) + tail);
    size_t cut = head.rfind('/');
    tail = head.substr(cut) + tail;
    head = cut == 0 ? "/" : head.substr(0, cut);
  }
  return s_normalise(tail);
}

// The real path of an existing directory, as the kernel resolved it (links and ".." included).
static bool s_realDir(const std::string& dir, std::string* pOut)
{
  const int fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  char link[32], buf[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, buf, sizeof buf);
  close(fd);
  if (n <= 0 || n >= (ssize_t)sizeof buf || buf[0] != '/') return false;  // no /proc: the caller resolves
  pOut->assign(buf, (size_t)n);
  return true;
}

// Where writing realPath lands: its directory's real path and its name; a name that is itself
// a link leads to the link's target (a dangling one to where creating through it would land).
static std::string s_writeTarget(const char* realPath)
{
  std::string path = realPath;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  std::string dir;
  if (name.empty() || name == "." || name == ".." || !s_realDir(slash ? path.substr(0, slash) : "/", &dir))
    return s_resolve(path);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return dir == "/" ? "/" + name : dir + "/" + name;
  char target[PATH_MAX];
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  if (n <= 0) return s_resolve(path);
  target[n] = 0;
  return s_resolve(target[0] == '/' ? std::string(target) : dir + "/" + target);
}


// A slot's card files may be a link to a directory of the PC that korvel-hostctl was given as
// the card: what lies there is the card's. Never the PC's root directory.
static bool s_onChosenCard(const std::string& p)
{
  for (const char* files : {"/dev/mmcblk0p1", "/dev/mmcblk2p1"}) {
    const std::string link = std::string(HP_Root()) + files;
    struct stat st;
    char buf[PATH_MAX];
    if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !realpath(link.c_str(), buf)) continue;
    if (strcmp(buf, "/") != 0 && s_hasPrefix(p, buf)) return true;
  }
  return false;
}

// The host's own places: the root, the data directory and the card directory chosen for a slot.
static bool s_insideHost(const std::string& p)
{
  static RealDir& rootCache = *new RealDir{};
  static RealDir& dataCache = *new RealDir{};
  return s_hasPrefix(p, s_cachedReal(rootCache, HP_Root())) || s_hasPrefix(p, s_cachedReal(dataCache, HP_DataDir())) ||
         s_onChosenCard(p);
}

bool HP_bMayWrite(const char* realPath)
{
  if (!realPath || !*realPath) return false;
  if (s_insideHost(s_writeTarget(realPath))) return true;
  HP_Journal("refused-write", realPath);
  return false;
}

bool HP_bMayRead(const char* realPath)
{
  if (!realPath || !*realPath) return false;
  std::string path = realPath;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  if (s_insideHost(s_resolve(path))) return true;
  HP_Journal("refused-read", realPath);
  return false;
}

void HP_Journal(const char* verdict, const char* what)
{
  std::string dir = std::string(HP_Root()) + "/tmp";
  s_mkdirs(dir);
  std::string log = dir + "/host-commands.log";
  int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  long long ms = (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
  dprintf(fd, "%lld %s %s\n", ms, verdict, what ? what : "");
  close(fd);
}

static bool s_startsWith(const char* s, const char* prefix)
{
  return strncmp(s, prefix, strlen(prefix)) == 0;
}

int HP_System(const char* cmdline)
{
  HP_vInit();
  if (!cmdline) return 127;
  // Setting the clock and restarting the network interface are the PC's business, not the unit's.
  static const char* const journalOnly[] = {"date -u -s ", "sudo date -u -s ", "sudo ntpdate ", "/sbin/ifdown eth0",
                                            "/sbin/ifup eth0"};
  for (const char* prefix : journalOnly) {
    if (s_startsWith(cmdline, prefix)) {
      HP_Journal("journal", cmdline);
      return 0;
    }
  }
  HP_Journal("refused", cmdline);
  return 127;
}

static std::string s_joinArgv(const char* const argv[])
{
  std::string s;
  for (int i = 0; argv[i]; ++i) {
    if (i) s += ' ';
    s += argv[i];
  }
  return s;
}

// Real tools that are run with their path arguments mapped under the host root.
static bool s_isAllowedTool(const char* prog)
{
  static const char* const tools[] = {"/bin/cp", "/bin/mv", "/bin/rm", "/bin/gunzip", "/usr/bin/sha1sum", "/usr/bin/md5sum", "/bin/uname"};
  for (const char* t : tools)
    if (strcmp(prog, t) == 0) return true;
  // ping fills the ARP table of the unit's own interface: only inside a private namespace
  return strcmp(prog, "/bin/ping") == 0 && HP_UDP_bNetworkAllowed();
}

// Board helpers that would drive the PC's own Bluetooth adapter or set its clock: only journaled,
// as if they ran.
static bool s_isJournalOnlyProgram(const char* const argv[])
{
  static const char* const programs[] = {"/usr/bin/hciconfig", "/usr/bin/pkill", "/usr/bin/bluetoothctl"};
  for (const char* p : programs)
    if (strcmp(argv[0], p) == 0) return true;
  // the clock setters: the PC's clock is not the unit's to set
  if (strcmp(argv[0], "/usr/bin/sudo") == 0 && argv[1])
    if (strcmp(argv[1], "date") == 0 || strcmp(argv[1], "ntpdate") == 0) return true;
  // the Bluetooth scripts and clients of the board's image
  static const char* const scripts[] = {"/usr/korvel/sbin/InitBluetooth.sh", "/usr/korvel/sbin/scanOn.sh",
                                        "/usr/korvel/sbin/forget_bt_device.sh", "/usr/korvel/sbin/pair_to_bt_dev.sh",
                                        "/usr/korvel/sbin/SetupCETest.sh", "/usr/korvel/sbin/RunCETest.sh"};
  if ((strcmp(argv[0], "/bin/sh") == 0 || strcmp(argv[0], "/usr/bin/python") == 0) && argv[1]) {
    for (int i = 1; i <= 2 && argv[i]; ++i) {
      for (const char* s : scripts)
        if (strcmp(argv[i], s) == 0) return true;
      if (strcmp(argv[i], "/usr/korvel/sbin/mapclient.py") == 0 || strcmp(argv[i], "/usr/korvel/sbin/pbapclient.py") == 0)
        return true;
    }
  }
  return false;
}

// The pair script pairs only the devices a test listed in ROOT/dev/bt/pairable.
static int s_journalOnlyStatus(const char* const argv[])
{
  if (strcmp(argv[0], "/bin/sh") != 0 || !argv[1] || strcmp(argv[1], "/usr/korvel/sbin/pair_to_bt_dev.sh") != 0) return 0;
  FILE* f = argv[2] ? fopen((std::string(HP_Root()) + "/dev/bt/pairable").c_str(), "re") : nullptr;
  if (!f) return 1 << 8;
  bool listed = false;
  char line[64];
  while (!listed && fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    listed = strcasecmp(line, argv[2]) == 0;
  }
  fclose(f);
  return listed ? 0 : 1 << 8;
}

static bool s_mapArguments(const char* const argv[], std::vector<std::string>& out)
{
  out.push_back(argv[0]);
  for (int i = 1; argv[i]; ++i) {
    if (argv[i][0] != '/') {
      out.push_back(argv[i]);
      continue;
    }
    std::string mapped = HP_Path(argv[i]);
    if (!HP_bMayWrite(mapped.c_str())) return false;
    out.push_back(mapped);
  }
  return true;
}

int HP_RunProgram(const char* const argv[], bool wait, int* stdoutFd)
{
  HP_vInit();
  if (!argv || !argv[0]) return -1;
  std::string line = s_joinArgv(argv);
  if (s_isJournalOnlyProgram(argv)) {
    HP_Journal("journal", line.c_str());
    return wait ? s_journalOnlyStatus(argv) : 0;
  }
  // the takeover mount of a card: the mount seam, no child; a failed mount ends as the mount
  // program does (status 32)
  if (strcmp(argv[0], "/bin/mount") == 0 && argv[1] && argv[2] && !argv[3]) {
    HP_Journal("run", line.c_str());
    return HP_Mount(argv[1], argv[2], nullptr, 0, nullptr) == 0 ? 0 : 32 << 8;
  }
  std::vector<std::string> mapped;
  if (!s_isAllowedTool(argv[0]) || !s_mapArguments(argv, mapped)) {
    HP_Journal("refused", line.c_str());
    return wait ? 127 << 8 : -1;
  }
  HP_Journal("run", line.c_str());
  std::vector<char*> args;
  for (std::string& a : mapped) args.push_back(a.data());
  args.push_back(nullptr);
  return HP_Spawn(args.data(), wait, stdoutFd);
}

static void s_openStandardFds(void)
{
  // Callers treat descriptor 0 as "no device"; CI has no standard input at all.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) {
      int n = open("/dev/null", O_RDWR);
      if (n >= 0 && n != fd) {
        dup2(n, fd);
        close(n);
      }
    }
  }
}

static void s_writeDefault(const std::string& path, const void* data, size_t size)
{
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;  // already there: never overwrite what a test or a person left
  if (size && write(fd, data, size) < 0) {
  }
  close(fd);
}

static void s_writeRaw12(const std::string& path, unsigned raw)
{
  unsigned char b[2] = {(unsigned char)(raw & 0xFF), (unsigned char)(raw >> 8)};
  s_writeDefault(path, b, 2);
}

static void s_createDefaultTree(void)
{
  std::string r = HP_Root();
  HP_DataDir();
  static const char* const dirs[] = {"/usr/korvel/sbin", "/usr/korvel/SONARSIM", "/dev/input", "/sys/class/backlight/pwm-backlight",
                                     "/sys/class/pwm/ehrpwm.2:0", "/sys/module/board_am335x_sabrell/parameters",
                                     "/sys/class/mmc_host/mmc0", "/sys/class/mmc_host/mmc2", "/mnt/mmc0", "/mnt/mmc1",
                                     "/mnt/mmc_ext4", "/etc/network", "/tmp/korvel"};
  for (const char* d : dirs) s_mkdirs(HP_Path(d));
  s_mkdirs(r + "/screen");
  mkfifo((r + HP_KEYS_acDevice).c_str(), 0644);
  s_writeRaw12(r + "/dev/ainput0", 2168);  // 13.01 V battery
  s_writeRaw12(r + "/dev/ainput1", 4095);
  s_writeRaw12(r + "/dev/ainput2", 4095);  // no thermistor
  s_writeDefault(r + "/dev/sonar1", nullptr, 0);
  const char scene[] = "transducer=1 depth_m=10 noise=20\n";
  s_writeDefault(r + "/dev/sonar2", scene, strlen(scene));
  HP_DEVICES_vCreateDefaults(r.c_str());
  // the Bluetooth stand-ins: phone sockets, SDP answers, management events, agent and client
  s_mkdirs(r + "/dev/bt/rfcomm");
  s_mkdirs(r + "/dev/bt/sdp");
  for (const char* fifo : {"mgmt", "agent.in", "agent.out", "map", "remote"}) mkfifo((r + "/dev/bt/" + fifo).c_str(), 0644);
}

static void s_init(void)
{
  s_openStandardFds();
  s_createDefaultTree();
}

void HP_vInit(void)
{
  pthread_once(&s_initOnce, s_init);
}

void HP_vKeepToolkitFoldersUnderRoot(void)
{
  const std::string xdg = std::string(HP_Root()) + "/tmp/xdg";
  const std::string runtime = xdg + "/runtime";
  s_mkdirs(runtime);
  chmod(runtime.c_str(), 0700);  // the toolkit takes no runtime folder that others may read
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (xdg + "/config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (xdg + "/etc").c_str(), 1);
  setenv("XDG_CACHE_HOME", (xdg + "/cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (xdg + "/data").c_str(), 1);
}
