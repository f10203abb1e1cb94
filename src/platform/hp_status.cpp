#include "hp_status.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

const char* const HP_STATUS_ITEMS =
    "a four-character settings key, waypoints, sources0..sources8, n2k:ID, menu, boxes, keystaken, alarm, pending:KEY, ais, "
    "itemclashes, pool or poollow";

bool HP_bStatusKey(const std::string& word)
{
  if (word.size() != 4) return false;
  for (char c : word)
    if (!isalnum((unsigned char)c)) return false;
  return true;
}

bool HP_bStatusWord(const std::string& word)
{
  static const char* const WORDS[] = {"waypoints", "menu", "boxes", "keystaken", "alarm", "ais", "itemclashes", "pool",
                                      "poollow"};
  for (const char* w : WORDS)
    if (word == w) return true;
  return false;
}

bool HP_bStatusItem(const std::string& word)
{
  if (HP_bStatusWord(word)) return true;
  if (word.size() == 8 && word.compare(0, 7, "sources") == 0) return word[7] >= '0' && word[7] <= '8';
  if (word.compare(0, 4, "n2k:") == 0) return word.size() > 4;
  if (word.compare(0, 8, "pending:") == 0) return HP_bStatusKey(word.substr(8));
  return HP_bStatusKey(word);
}

// A whole answer file renamed into place at path.
static bool s_readAnswerFile(const std::string& path, std::string& answer)
{
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  unlink(path.c_str());
  answer = text.str();
  return true;
}

// The answer read from a FIFO the asker made: the unit writes it whole and closes, so an end of
// file after some bytes is the end of the answer. Before the unit opens it a read sees an end
// of file with nothing read, which only means "not yet". An answerer that writes files renames
// its answer over the FIFO: that file is taken as well.
static HP_STATUS_ASK s_readFifoAnswer(int fd, const std::string& path, int waitMs, std::string& answer)
{
  const struct timespec pause = {0, 2 * 1000 * 1000};
  std::string text;
  char buf[4096];
  for (int waited = 0; waited < waitMs;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, (size_t)n);
      continue;
    }
    if (n == 0 && !text.empty()) {
      answer = text;
      return HP_STATUS_ANSWERED;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    struct stat st;
    if (text.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && s_readAnswerFile(path, answer))
      return HP_STATUS_ANSWERED;
    nanosleep(&pause, nullptr);
    waited += 2;
  }
  return HP_STATUS_NO_ANSWER;
}

HP_STATUS_ASK HP_eAskStatus(const std::string& fifo, const std::string& id, const std::string& items, int waitMs,
                            std::string& answer)
{
  const std::string answerPath = fifo + "." + id;
  unlink(answerPath.c_str());
  // The answer comes through a FIFO of the asker's own where one can be made (a FIFO takes no
  // disk room, so a unit on a full disk can still answer), else as a file renamed into place.
  int answerFd = -1;
  if (mkfifo(answerPath.c_str(), 0600) == 0) {
    answerFd = open(answerPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (answerFd < 0) unlink(answerPath.c_str());
  }
  const auto done = [&](HP_STATUS_ASK result) {
    if (answerFd >= 0) {
      close(answerFd);
      unlink(answerPath.c_str());
    }
    return result;
  };
  // Without a reader (no unit, or one that has ended) the open fails with ENXIO.
  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return done(HP_STATUS_NO_UNIT);
  const std::string request = id + (items.empty() ? "" : " " + items) + "\n";
  const bool sent = write(fd, request.data(), request.size()) == (ssize_t)request.size();
  close(fd);
  if (!sent) return done(HP_STATUS_NO_UNIT);
  if (answerFd >= 0) return done(s_readFifoAnswer(answerFd, answerPath, waitMs, answer));
  const struct timespec pause = {0, 2 * 1000 * 1000};
  for (int waited = 0; waited < waitMs; waited += 2) {
    // The unit renames a complete answer into place, so a file that is there is whole.
    if (s_readAnswerFile(answerPath, answer)) return HP_STATUS_ANSWERED;
    nanosleep(&pause, nullptr);
  }
  return HP_STATUS_NO_ANSWER;
}
