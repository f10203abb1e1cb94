#include "hp_status.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

HP_STATUS_ASK HP_eAskStatus(const std::string& fifo, const std::string& id, const std::string& items, int waitMs,
                            std::string& answer)
{
  const std::string answerPath = fifo + "." + id;
  unlink(answerPath.c_str());
  // Without a reader (no unit, or one that has ended) the open fails with ENXIO.
  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return HP_STATUS_NO_UNIT;
  const std::string request = id + (items.empty() ? "" : " " + items) + "\n";
  const bool sent = write(fd, request.data(), request.size()) == (ssize_t)request.size();
  close(fd);
  if (!sent) return HP_STATUS_NO_UNIT;
  const struct timespec pause = {0, 2 * 1000 * 1000};
  for (int waited = 0; waited < waitMs; waited += 2) {
    // The unit renames a complete answer into place, so a file that is there is whole.
    std::ifstream in(answerPath);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      unlink(answerPath.c_str());
      answer = text.str();
      return HP_STATUS_ANSWERED;
    }
    nanosleep(&pause, nullptr);
  }
  return HP_STATUS_NO_ANSWER;
}
