// Test support for the NMEA task: the task started in the test's thread on a fresh settings
// database, its serial ports fed through their receive queues as the serial-port task fills
// them, its own mail handled as its loop would, and sentences built with their checksums.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_queue.h"
#include "l_utils.h"
#include "t_nmea.h"
#include "t_nmea_out.h"
#include "t_startup.h"
#include "u_uart.h"
#include "u_convert.h"
#include "temp_dir.h"

namespace nmea_test {

inline std::string g_root;
// Sentences the task offered its network clients.
inline std::vector<std::string> g_forwarded;
inline void RecordForwarded(const char* pSentence, GPS_SOURCE_ID) { g_forwarded.push_back(pSentence); }

// "$" + body + "*" + checksum + CR LF.
inline std::string Sentence(const std::string& body, bool lowerCase = false, char start = '$')
{
  unsigned x = 0;
  for (char c : body) x ^= (unsigned char)c;
  char tail[8];
  snprintf(tail, sizeof tail, lowerCase ? "*%02x\r\n" : "*%02X\r\n", x);
  return std::string(1, start) + body + tail;
}

inline float Float(const char* key)
{
  FOURCHARID id = FOURCC(key[0], key[1], key[2], key[3]);
  F32 f = -9999.0f;
  H_DATABASE_bFetchFloat(id, &f, nullptr, nullptr);
  return f;
}

inline U32 U32Item(const char* key, U32 otherwise = 0xDEADBEEF)
{
  FOURCHARID id = FOURCC(key[0], key[1], key[2], key[3]);
  U32 u = otherwise;
  H_DATABASE_bFetchU32(id, &u, nullptr, nullptr);
  return u;
}

inline bool Exists(const char* key)
{
  return H_DATABASE_bFetch(FOURCC(key[0], key[1], key[2], key[3]), nullptr, nullptr, nullptr) == TRUE;
}

inline NMEA_PORT_INFO* Port(GPS_SOURCE_ID id) { return T_NMEA_pGetPortInfo(id); }

// The task's sleep between lines, for tests where no serial-port task drains them.
inline void NoPause(TICKS) {}

// What the task asked of the serial-port task: command, port and the rate, flag or match character.
struct UartMail {
  CMD_ID cmd;
  U32 port;
  U32 value;
  bool waited = false;  // the sender waits for the acknowledgement
};

// The serial-port task's mailbox ('TURT') served in a thread of its own, as the task serves it:
// every mail kept in order and acknowledged, so a sender that waits for its change goes on.
class UartTaskDouble {
 public:
  void Start()
  {
    H_DATABASE_bUpdateEverythingU32(FCC("TURT"), M_COM1A, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    running_ = true;
    thread_ = std::thread([this] {
      while (running_)
        if (!Serve()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  void Stop()
  {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    Take();
    H_DATABASE_vDeleteEntry(FCC("TURT"));  // later fixtures find no serial-port task
  }
  // The mail since the last call, with any still in the mailbox.
  std::vector<UartMail> Take()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (ServeLocked()) {
    }
    std::vector<UartMail> out;
    out.swap(mail_);
    return out;
  }

 private:
  bool Serve()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return ServeLocked();
  }
  bool ServeLocked()
  {
    RTXCMSG* m = L_MBOX_Receive(M_COM1A);
    if (!m) return false;
    auto* g = (GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_CHANGE_BAUD_RATE) {
      auto* b = (MSG_CHANGE_BAUD_RATE*)g;
      mail_.push_back({g->Cmd, b->uart, b->baud_rate, m->sema != 0});
      b->flag = TRUE;
    } else if (g->Cmd == CMD_ID_DISCONNECT) {
      auto* d = (MSG_DISCONNECT*)g;
      mail_.push_back({g->Cmd, d->channel, d->flag});
    } else if (g->Cmd == CMD_ID_CAPTURE_CHANNEL) {
      auto* c = (MSG_CAPTURE_CHANNEL*)g;
      mail_.push_back({g->Cmd, c->uart, c->byteMatchCharacter});
    }
    H_MEMORY_vDumpMail(m);
    return true;
  }
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<UartMail> mail_;
};

// Handles every mail the task has been sent, as its loop does.
inline void HandleMail()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_NMEA)) {
    T_NMEA_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

inline void SetU32(const char* key, U32 value, U32 priority = P_NORMAL)
{
  H_DATABASE_bUpdateEverythingU32(FOURCC(key[0], key[1], key[2], key[3]), value, priority, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
  HandleMail();
}

inline void SetState(U32 state) { SetU32("CCST", state); }

// Items written without handling the task's mail.
inline void SetFloat(const char* key, float f)
{
  H_DATABASE_bUpdateEverythingFloat(FOURCC(key[0], key[1], key[2], key[3]), f, P_NORMAL, D_UNKNOWN, nullptr,
                                    DB_NEVER_STALE);
}

inline void SetS32(const char* key, S32 v)
{
  H_DATABASE_bUpdateEverythingS32(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
}

// Queues the bytes as receive elements of 16 bits (flags in the high byte).
inline void Put(QUEUE q, const std::string& bytes, U16 flags = 0)
{
  for (unsigned char c : bytes) {
    U16 e = (U16)(c | flags);
    ASSERT_EQ(0, L_QUEUE_Put(q, &e));
  }
}

// Queues the bytes on the source's port and lets the task take them in one call.
inline void Feed(GPS_SOURCE_ID id, const std::string& bytes, BOOLEAN bIgnore = FALSE)
{
  NMEA_PORT_INFO* p = Port(id);
  ASSERT_NE(nullptr, p);
  Put(p->pSerialInfo->RxDataQueue, bytes);
  T_NMEA_vHandleReceive(bIgnore, p);
  HandleMail();
}

// Everything waiting in a transmit queue.
inline std::string Transmitted(QUEUE q)
{
  std::string out;
  U8 b;
  while (L_QUEUE_Get(q, &b) == 0) out += (char)b;
  return out;
}

inline std::string ReadFile(const std::string& path)
{
  std::string out;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
  }
  return out;
}

inline std::string Journal() { return ReadFile(g_root + "/tmp/host-commands.log"); }

inline int Count(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

class NmeaTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    g_root = test_support::MakeTempDir("nmea-test");
    HP_SetRootWithTree(g_root.c_str());
  }
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    for (QUEUE q : {Q_RECEIVE_UART1, Q_RECEIVE_UART2, Q_RECEIVE_UART3}) L_QUEUE_Define(q, 2, 8192, nullptr, 0);
    for (QUEUE q : {Q_TRANSMIT_UART1, Q_TRANSMIT_UART2}) L_QUEUE_Define(q, 1, 4096, nullptr, 0);
    H_DATABASE_bUpdateEverythingS32(FCC("SDTM"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_NMEA_vInit();
    g_forwarded.clear();
    T_NMEA_vSetForwardObserverForTest(RecordForwarded);
    SetState(STATE_NORMAL_RUN);
    HandleMail();
  }
  void TearDown() override
  {
    HandleMail();
    for (QUEUE q : {Q_RECEIVE_UART1, Q_RECEIVE_UART2, Q_RECEIVE_UART3, Q_TRANSMIT_UART1, Q_TRANSMIT_UART2})
      L_QUEUE_Purge(q);
  }
};

}  // namespace nmea_test
