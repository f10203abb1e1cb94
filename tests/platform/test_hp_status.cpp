// The asking side of the unit's status exchange: answers come through a FIFO the asker makes
// (no disk room needed), or as a file an answerer renames into place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "hp_status.h"
#include "temp_dir.h"

namespace {

// A unit's status FIFO whose answerer writes `reply` for every request, through the asker's
// FIFO when there is one (as the unit does), or never answers.
struct FakeStatus {
  std::string dir = test_support::MakeTempDir("hp-status");
  std::string fifo = dir + "/korvel-status";
  std::string reply;
  bool answers = true;
  int fd = -1;
  std::atomic<bool> stop{false};
  std::thread server;
  explicit FakeStatus(std::string r) : reply(std::move(r))
  {
    mkfifo(fifo.c_str(), 0600);
    fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    server = std::thread([this] { Serve(); });
  }
  ~FakeStatus()
  {
    stop = true;
    server.join();
    close(fd);
    test_support::RemoveTree(dir);
  }
  void Serve()
  {
    std::string pending;
    while (!stop) {
      char buf[256];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) {
        usleep(1000);
        continue;
      }
      pending.append(buf, (size_t)n);
      for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
        if (!answers) continue;
        const std::string path = fifo + "." + pending.substr(0, pending.find(' '));
        const int out = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (out < 0) continue;
        for (size_t done = 0; done < reply.size();) {  // blocking: in pieces as the asker reads
          const ssize_t w = write(out, reply.data() + done, reply.size() - done);
          if (w <= 0) break;
          done += (size_t)w;
        }
        close(out);
      }
    }
  }
  bool LeftOver() const { return access((fifo + ".7").c_str(), F_OK) == 0; }
};

}  // namespace

TEST(HostStatusAsk, AnAnswerLargerThanAPipeHoldsComesWholeThroughTheAskersFifo)
{
  std::string big = "running\n";
  while (big.size() < 300000) big += "menu A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P\n";
  FakeStatus unit(big);
  std::string answer;
  ASSERT_EQ(HP_eAskStatus(unit.fifo, "7", "menu", 5000, answer), HP_STATUS_ANSWERED);
  EXPECT_EQ(answer, big);
  EXPECT_FALSE(unit.LeftOver()) << "the asker's FIFO is removed";
}

TEST(HostStatusAsk, NoUnitAndASilentUnitAreToldApartAndLeaveNothingBehind)
{
  FakeStatus unit("running\n");
  unit.answers = false;
  std::string answer;
  EXPECT_EQ(HP_eAskStatus(unit.fifo, "7", "", 200, answer), HP_STATUS_NO_ANSWER);
  EXPECT_FALSE(unit.LeftOver());
  EXPECT_EQ(HP_eAskStatus(unit.dir + "/none", "7", "", 200, answer), HP_STATUS_NO_UNIT);
  EXPECT_NE(access((unit.dir + "/none.7").c_str(), F_OK), 0);
}
