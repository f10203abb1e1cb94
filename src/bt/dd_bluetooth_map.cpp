// Bluetooth driver: the phone's text messages through the message-access client's line
// protocol, and its phone book through the phone-book client's contact files.
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "dd_bluetooth_int.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "u_wstring.h"

enum { BODY_MAX = 256, SENDER_MAX = 100, POLL_MS = 6000, MAX_STRIKES = 5, LINE_MAX_BYTES = 1024 };
constexpr size_t CONTACT_MAX = 255;  // bytes kept of a contact file's line

static const ARRAY_OF_STRING_PTRS New_Message = {
    "New Message", "Ny besked", "Nieuw bericht", "Uusi viesti", "Nouveau message", "Neue Nachricht", "New Message",
    "Uj uzenet", "Nuovo messaggio", "Ny melding", "Nowa wiadomosc", "Nova mensagem", "Nuevo mensaje", "Nytt meddelande",
    "Nova zprava", "Nova poruka", "New Message", "New Message", "Uus sonum", "Jauna zina", "Nauja zinute", "Yeni mesaj",
    U_WSTRING_pcWide<"New Message">(), U_WSTRING_pcWide<"New Message">(), U_WSTRING_pcWide<"New Message">(),
    U_WSTRING_pcWide<"New Message">(), U_WSTRING_pcWide<"New Message">()};

// Newest first; guarded by g_ddBt.lock.
static TEXT_MESSAGE_LIST* s_text_messages;
// The phone book: name and digits per contact.
static pthread_mutex_t s_pbLock = PTHREAD_MUTEX_INITIALIZER;
static std::vector<std::pair<std::string, std::string>> s_phonebook;
static std::atomic<int> s_bMAPResultReady{0};
static DD_BT_PEER_LOG s_peerLog("MAP");  // the client's lines, as the phone's messages make them

const char* DD_Bluetooth_pcMapBodyDir(void)
{
  return DD_BT_SBIN "/map";
}

// Text list.

TEXT_MESSAGE_LIST* DD_Bluetooth_vGetTextList(void)
{
  pthread_mutex_lock(&g_ddBt.lock);
  TEXT_MESSAGE_LIST* head = s_text_messages;
  pthread_mutex_unlock(&g_ddBt.lock);
  return head;
}

void DD_Bluetooth_vFreeFirstItemInTextList(TEXT_MESSAGE_LIST* list)
{
  if (!list) return;
  pthread_mutex_lock(&g_ddBt.lock);
  bool head = list == s_text_messages;
  if (head) s_text_messages = list->next;
  pthread_mutex_unlock(&g_ddBt.lock);
  if (!head) return;  // only the head is the task's to drop
  free(list->msg);
  free(list->number);
  free(list);
}

void DD_Bluetooth_vSetTextList(TEXT_MESSAGE_LIST* list)
{
  pthread_mutex_lock(&g_ddBt.lock);
  s_text_messages = list;
  pthread_mutex_unlock(&g_ddBt.lock);
}

static void s_pushMessage(TEXT_MESSAGE_LIST* m)
{
  pthread_mutex_lock(&g_ddBt.lock);
  m->next = s_text_messages;
  s_text_messages = m;
  pthread_mutex_unlock(&g_ddBt.lock);
  L_SEMA_Signal(SEMA_BT_TEXT_MESSAGE);
}

// Phone book.

static bool s_matches(const std::string& number, const char* digits)
{
  size_t n = strlen(digits);
  if (n == 0 || number.empty()) return false;
  size_t diff = number.size() > n ? number.size() - n : n - number.size();
  return diff <= 3 && (number.find(digits) != std::string::npos || strstr(digits, number.c_str()) != nullptr);
}

bool DD_BT_bPhoneBookName(const char* digits, char* out, int size)
{
  pthread_mutex_lock(&s_pbLock);
  bool found = false;
  for (const auto& e : s_phonebook) {
    if (!s_matches(e.second, digits)) continue;
    snprintf(out, (size_t)size, "%s", e.first.c_str());
    found = true;
    break;
  }
  pthread_mutex_unlock(&s_pbLock);
  return found;
}

static std::string s_digitsOf(const char* s)
{
  std::string d;
  for (; *s; ++s)
    if (*s >= '0' && *s <= '9') d += *s;
  return d;
}

// The next line of f without its line end, its first CONTACT_MAX bytes kept: false at the end.
// A long line stays one line, so that the n-th name keeps the n-th number.
static bool s_contactLine(FILE* f, std::string* line)
{
  line->clear();
  int c = EOF;
  while ((c = getc(f)) != EOF && c != '\n')
    if (line->size() < CONTACT_MAX) line->push_back((char)c);
  if (c == EOF && line->empty()) return false;
  while (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// The contact files as the phone-book client left them: false when one cannot be opened.
bool DD_BT_bImportPhoneBook(void)
{
  std::string names = HP_Path(DD_BT_SBIN "/contact_names.txt"), numbers = HP_Path(DD_BT_SBIN "/contact_numbers.txt");
  FILE* fn = fopen(names.c_str(), "re");
  FILE* fd = fopen(numbers.c_str(), "re");
  if (!fn || !fd) {
    DD_BT_vLog("error opening %s!", fn ? "contact_numbers.txt" : "contact_names.txt");
    if (fn) fclose(fn);
    if (fd) fclose(fd);
    return false;
  }
  std::vector<std::pair<std::string, std::string>> book;
  std::string name, number;
  while (s_contactLine(fn, &name)) {
    const std::string digits = s_contactLine(fd, &number) ? s_digitsOf(number.c_str()) : "";
    book.emplace_back(name.c_str(), digits);  // a name ends at a zero byte, as it is shown
  }
  fclose(fn);
  fclose(fd);
  pthread_mutex_lock(&s_pbLock);
  s_phonebook.swap(book);
  pthread_mutex_unlock(&s_pbLock);
  unlink(names.c_str());
  unlink(numbers.c_str());
  return true;
}

static void* s_phoneBookThread(void* arg)
{
  char* addr = (char*)arg;
  const char* const argv[] = {"/usr/bin/python", DD_BT_SBIN "/pbapclient.py", addr, nullptr};
  HP_RunProgram(argv, true, nullptr);
  DD_BT_bImportPhoneBook();
  free(addr);
  return nullptr;
}

int DD_Bluetooth_StartPhonebookAccessProfile(const char* bdaddr)
{
  DD_BT_vStartThread("pbap", s_phoneBookThread, strndup(bdaddr, 17));
  return 1;
}

// Message-access session.

// The number of the newest session: one started while an older one still waits on its pipe (the
// phone released and wanted again within a poll) takes over, and the older one ends quietly.
static std::atomic<unsigned> s_mapSession{0};

struct LINE_READER {
  int fd;
  std::string pending;
  int strikes;
  unsigned session;
};

// The next complete line (line end kept) into line: 1, or 0 when the session must end.
static int s_nextLine(LINE_READER* r, std::string* line)
{
  for (;;) {
    size_t nl = r->pending.find('\n');
    if (nl != std::string::npos) {
      *line = r->pending.substr(0, nl + 1);
      r->pending.erase(0, nl + 1);
      r->strikes = 0;
      return 1;
    }
    if (!g_ddBt.phoneStillConnected || r->session != s_mapSession || r->strikes >= MAX_STRIKES) {
      if (r->strikes >= MAX_STRIKES) DD_BT_vLog("MAP: the client's pipe failed");
      return 0;
    }
    struct pollfd p = {r->fd, POLLIN, 0};
    int n = poll(&p, 1, (int)DD_BT_u32ScaledMs(POLL_MS));
    if (n < 0 && errno == EINTR) continue;
    // A quiet client is a phone without new messages, not a failure: the session stays until the
    // client goes (its end of the pipe hangs up), says its time-out line, or the phone is released.
    if (n == 0) {
      s_peerLog.vFlush();  // quiet: the count of what the log left out is not kept back
      continue;
    }
    if (n < 0 || !(p.revents & POLLIN)) {
      r->strikes++;
      continue;
    }
    if (r->session != s_mapSession) return 0;  // the lines are the newer session's
    char buf[256];
    ssize_t got = read(r->fd, buf, sizeof buf);
    if (got <= 0) {
      r->strikes = 0;
      continue;
    }
    if (r->pending.size() < LINE_MAX_BYTES) r->pending.append(buf, (size_t)got);
    else r->pending.clear();  // a line past any sense: drop it
  }
}

static void s_spacesForLineEnds(std::string* s)
{
  for (char& c : *s)
    if (c == '\r' || c == '\n') c = ' ';
}

static char* s_dupText(const std::string& s)
{
  char* p = (char*)calloc(s.size() + 2, 1);  // two NULs behind the text
  if (p) memcpy(p, s.data(), s.size());
  return p;
}

// The body file, when it lies inside the directory given to the client: its first 256 bytes.
static bool s_readBody(const std::string& boardPath, std::string* body)
{
  char dir[PATH_MAX], file[PATH_MAX];
  std::string real = HP_Path(boardPath.c_str());
  if (!realpath(HP_Path(DD_Bluetooth_pcMapBodyDir()).c_str(), dir) || !realpath(real.c_str(), file) ||
      strncmp(file, dir, strlen(dir)) != 0 || file[strlen(dir)] != '/') {
    if (s_peerLog.bTake(boardPath.size()))
      DD_BT_vLog("Bluetooth: message body %s is not in the client's directory: message dropped",
                 DD_BT_sPeerText(boardPath.data(), boardPath.size()).c_str());
    return false;
  }
  FILE* f = fopen(file, "re");
  if (!f) return false;
  char buf[BODY_MAX];
  size_t n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  unlink(file);
  body->assign(buf, n);
  return true;
}

static std::string s_sender(const std::string& line)
{
  std::string sender = line.substr(0, SENDER_MAX);
  int digits = 0, others = 0;
  for (char c : sender) (c >= '0' && c <= '9' ? digits : others)++;
  char name[SENDER_MAX + 1];
  if (digits > others && DD_BT_bPhoneBookName(s_digitsOf(sender.c_str()).c_str(), name, sizeof name)) sender = name;
  s_spacesForLineEnds(&sender);
  return sender;
}

static char* s_messageText(std::string body)
{
  int lang = nCurrentLanguage();
  if (lang != LANGUAGE_ENGLISH && lang != LANGUAGE_ENGLISH_UNICODE) {
    const char* t = New_Message[lang];
    U32 len = U_WSTRING_u32w_strlen(t, FALSE);
    char* p = (char*)calloc(len + 4, 1);
    if (p) U_WSTRING_vw_strncpy(p, t, len + 2, FALSE);
    return p;
  }
  s_spacesForLineEnds(&body);
  if (body.size() >= BODY_MAX) body = body.substr(0, BODY_MAX - 3) + "...";
  return s_dupText(body);
}

// "NE" and its three lines: false when the session must end.
static bool s_newMessage(LINE_READER* r)
{
  std::string flag, senderLine, path;
  if (!s_nextLine(r, &flag) || !s_nextLine(r, &senderLine) || !s_nextLine(r, &path)) return false;
  path.erase(path.find_last_not_of("\r\n") + 1);
  std::string body;
  if (!s_readBody(path, &body)) return false;
  TEXT_MESSAGE_LIST* m = (TEXT_MESSAGE_LIST*)calloc(1, sizeof *m);
  if (!m) return false;
  m->attachment = flag[0] == '0' ? 0 : 1;
  m->number = s_dupText(s_sender(senderLine));
  m->msg = s_messageText(body);
  s_pushMessage(m);
  return true;
}

// One session line: 1 go on, 0 end, 2 end by the client's own "No".
static int s_handleLine(LINE_READER* r, const std::string& line, bool first)
{
  if (first) s_bMAPResultReady = 1;
  if (line.size() > 10 && line.compare(0, 2, "NE") == 0) return s_newMessage(r) ? 1 : 0;
  if (line.size() > 8 && line.compare(0, 2, "HE") == 0) return 1;
  if (line.compare(0, 2, "No") == 0) return first ? 2 : 1;
  if (line[0] == 'T') return 0;
  s_peerLog.vRead(line.data(), line.size());
  return 1;
}

// Handles the client's lines from fd until the session ends: 2 when it ended by "No".
int DD_BT_iRunMapSession(int fd)
{
  LINE_READER r{fd, "", 0, s_mapSession.load()};
  std::string line;
  int how = 1;
  for (bool first = true; how == 1 && s_nextLine(&r, &line); first = false) how = s_handleLine(&r, line, first);
  s_peerLog.vFlush();
  return how;
}

static void* s_mapThread(void* arg)
{
  BT_ADDR_AND_PORT* ap = (BT_ADDR_AND_PORT*)arg;
  const unsigned session = ++s_mapSession;
  g_ddBt.mapRunning = 1;
  HP_MakeDirsUnder(HP_Path(DD_BT_SBIN), HP_Path(DD_Bluetooth_pcMapBodyDir()));
  int fd = -1;
  L_MUTEX_LockWait(RES_FS_GUNZIP);
  pid_t pid = HP_BT_iStartMapClient(ap->pAddr, ap->iPort, DD_Bluetooth_pcMapBodyDir(), &fd);
  L_MUTEX_Unlock(RES_FS_GUNZIP);
  g_ddBt.mapPid = pid;
  if (pid < 0) DD_BT_vLog("Error forking MAP");
  else DD_BT_iRunMapSession(fd);
  if (session != s_mapSession) {  // taken over: the newer session owns the state and the reconnect
    pid_t mine = pid;
    g_ddBt.mapPid.compare_exchange_strong(mine, -1);
    HP_BT_vEndChild(pid);
    if (fd >= 0) close(fd);
    free(ap->pAddr);
    free(ap);
    return nullptr;
  }
  // ended by its own "No" the client has gone already: reaping it is all that is left
  HP_BT_vEndChild(g_ddBt.mapPid.exchange(-1));
  if (fd >= 0) close(fd);
  g_ddBt.triedMap = 1;
  g_ddBt.mapRunning = 0;
  free(ap->pAddr);
  free(ap);
  if (g_ddBt.phoneStillConnected) {
    g_ddBt.mapReconnecting = 1;
    DD_BT_vSleepMs(7000);
    L_SEMA_Signal(SEMA_BT_MAP_DISC);
  }
  return nullptr;
}

void DD_BT_vStartMap(const char* addr, int port)
{
  DD_BT_vLog("Starting MAP on addr %s, port %d", addr, port);
  BT_ADDR_AND_PORT* ap = (BT_ADDR_AND_PORT*)calloc(1, sizeof *ap);
  if (!ap) return;
  ap->pAddr = strndup(addr, 17);
  ap->iPort = port;
  DD_BT_vStartThread("map", s_mapThread, ap);
}

int DD_Bluetooth_StartMessageAccessProfile(const char* bdaddr)
{
  DD_BT_vStartMap(bdaddr, DD_BLUETOOTH_iGetPortFromUUID16(0x1132, bdaddr));
  return 1;
}
