// Test support of the ping modules: settings notifications handed to the ping task's handler
// as the database would send them, and a small descriptor pool on Q_PING.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "h_database.h"
#include "h_ping.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "sonar_fixture.h"
#include "t_n_ping_settings.h"
#include "t_startup.h"
#include "u_convert.h"

namespace ping_test {

// A private host root with the unit conversion the depth rules need.
// Unless a test set them, the unit is past start-up: the system state is published and a
// transducer is detected, which the ping task's transducer change waits for and reads.
struct Root : sonar_test::HostRoot {
  Root()
  {
    U_CONVERT_vInitialiseConversionUtility();
    if (!H_DATABASE_bFetchU32(FCC("CCST"), nullptr, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    if (!H_DATABASE_bFetchU32(FCC("ITXD"), nullptr, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingU32(FCC("ITXD"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // No history or processing task registers here.
    T_N_PING_vSetSettingOwnersWaitForTest([] {});
  }
};

// One simulation record as the files hold it (big-endian fields).
struct SimRecord {
  U8 beam;
  U32 hertz;
  U32 samples;
  U32 periodUs;
  U8 fill;
  S32 lon = 0, lat = 0;
  U8 cycles = 5, power = 2;
};

inline void PutBE32(std::string& s, U32 v)
{
  for (int sh = 24; sh >= 0; sh -= 8) s += (char)(v >> sh);
}

inline std::string RecordBytes(const SimRecord& r)
{
  std::string s(1, (char)r.beam);
  PutBE32(s, r.hertz);
  PutBE32(s, (U32)r.lon);
  PutBE32(s, (U32)r.lat);
  s += (char)r.cycles;
  s += (char)r.power;
  PutBE32(s, r.samples);
  PutBE32(s, r.periodUs);
  s += std::string(r.samples, (char)r.fill);
  return s;
}

// Writes the pair "SONARSIM/<base>.SON" and ".IDX" from whole records; `cut` bytes are left
// off the end of the data file (a truncated last record).
inline void WriteSim(const Root& root, const std::vector<SimRecord>& records, const char* base = "HDSI",
                     size_t cut = 0)
{
  std::string data, index;
  for (const SimRecord& r : records) {
    PutBE32(index, (U32)data.size());
    data += RecordBytes(r);
  }
  data.resize(data.size() - cut);
  std::string dir = "/usr/korvel/SONARSIM/";
  root.Write((dir + base + ".SON").c_str(), data);
  root.Write((dir + base + ".IDX").c_str(), index);
}

// Writes the item (so readers see it) and hands the notification to the handler.
inline void Set(FOURCHARID id, U32 value)
{
  H_DATABASE_bUpdateEverythingU32(id, value, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  MESSAGE_NEW_DATA m{};
  m.FourCharId = id;
  m.dbValue.u32Val = value;
  m.bValid = TRUE;
  vHandleNewData(&m);
}

inline void SetFloat(FOURCHARID id, float value, DATA_TYPE type = D_DEPTH)
{
  H_DATABASE_bUpdateEverythingFloat(id, value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
  MESSAGE_NEW_DATA m{};
  m.FourCharId = id;
  m.dbValue.fVal = value;
  m.bValid = TRUE;
  vHandleNewData(&m);
}

inline float FetchFloat(FOURCHARID id, float fallback = -1)
{
  F32 v = fallback;
  H_DATABASE_bFetchFloat(id, &v, nullptr, nullptr);
  return v;
}

// Q_PING with `count` descriptors whose buffers the pool owns; defined once per program.
struct Pool {
  std::vector<PING_DESCRIPTOR> d;
  std::vector<std::vector<U8>> raw;
  PING_DESCRIPTOR* slots[PING_DESCRIPTORS];
  explicit Pool(size_t count) : d(count), raw(count)
  {
    EXPECT_EQ(L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTORS, slots, 0), 0);
    for (size_t i = 0; i < count; ++i) {
      raw[i].assign(2 * PING_SAMPLE_BUFFER_BYTES, 0);
      d[i].pu8RawSonarData = raw[i].data();
      d[i].pu8TvgdData = raw[i].data() + PING_SAMPLE_BUFFER_BYTES;
      PING_DESCRIPTOR* p = &d[i];
      L_QUEUE_Put(Q_PING, &p);
    }
  }
};

// Every ping mailed to the processing task since the last call; each descriptor goes back.
inline std::vector<PING_DESCRIPTOR> TakeProcessed()
{
  std::vector<PING_DESCRIPTOR> out;
  RTXCMSG* mail;
  while ((mail = L_MBOX_Receive(M_PROCESS)) != nullptr) {
    auto* g = (GENERIC_MESSAGE*)mail;
    if (g->Cmd == CMD_ID_SONAR_PROCESS_PING) {
      PING_DESCRIPTOR* p = ((PING_MESSAGE*)g)->pReturnDescriptor;
      out.push_back(*p);
      L_QUEUE_Put(Q_PING, &p);
    }
    H_MEMORY_vDumpMail(mail);
  }
  return out;
}

inline S32 FreeDescriptors() { return L_QUEUE_Inquire(Q_PING); }

}  // namespace ping_test
