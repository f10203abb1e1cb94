// Own test program: the settings-item server's answers to the discovery client are recorded here.
// The settings-item server: the byte images of a question and an answer, and two units, each a
// process with its message tasks and its server in a network namespace of its own, joined by a
// veth pair: the other unit listens only once its address is ready, answers every question to
// this unit's server port, and the answers are passed on by key. Each case runs in a child
// program of its own, so that it forks the other unit before any thread exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "l_timer.h"
#include "lsvc_fixture.h"
#include "net_address.h"
#include "net_case.h"
#include "net_deadline.h"
#include "net_namespace.h"
#include "t_fcidserver.h"
#include "t_slp_client_devices.h"
#include "t_gmsg.h"

namespace {

const char HERE_IP[] = "127.81.0.1";
const char THERE_IP[] = "127.81.0.2";
const U32 THERE_HOST_ORDER = 127u << 24 | 81u << 16 | 0u << 8 | 2u;

std::string Hex(const U8* p, int n)
{
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::string Image(void* pv, const G_DATA_TYPE* d)
{
  void* out = nullptr;
  int remaining = 0, size = 0;
  const int n = d->pfSerialize(pv, &out, &remaining, &size, d);
  if (n < 0) return "error";
  const std::string hex = Hex((const U8*)out, n);
  H_MEMORY_vFree(out);
  return hex;
}

struct Told {
  std::string what;
  U32 ip, value;
};
std::vector<Told> g_told;

void OnPing(FOURCHARID fcid, S32 value) { g_told.push_back({fcid == FCC("SSPM") ? "ping SSPM" : "ping ?", 0, (U32)value}); }

// The other unit: items of its own, its address ready two seconds after it starts.
int There()
{
  net_test::StartMessageTasks();
  H_DATABASE_bUpdateValueU32(FCC("SSPM"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SEDU"), 0xAB, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("IERD"), FALSE, P_NORMAL);
  lsvc_test::StartTask(FCIDSERVERTASK, T_FCIDSERVER_vMain);
  L_CLOCK_Sleep(2000);
  H_DATABASE_bUpdateValueBoolean(FCC("IERD"), TRUE, P_NORMAL);
  for (;;) L_CLOCK_Sleep(1000);
}

// Handles this unit's server mail until `count` answers were passed on, or the time went by.
bool AwaitAnswers(size_t count, int seconds = 10)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (g_told.size() < count && std::chrono::steady_clock::now() < end)
    if (RTXCMSG* m = L_MBOX_ReceiveWaitTicks(M_FCIDSERVER, 200)) {
      T_FCIDSERVER_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  return g_told.size() >= count;
}

int QuestionsAreAnsweredOnceTheAddressIsReady()
{
  const pid_t there = net_test::StartPeerUnit(HERE_IP, THERE_IP, There);
  CHECK(there >= 0);
  const net_test::CaseDeadline deadline(std::chrono::seconds(120));
  net_test::StartMessageTasks();
  T_FCIDSERVER_vSetPingInfo(OnPing);
  T_FCIDSERVER_vStart();

  // Before its address is ready the other unit does not listen: the question is not taken.
  fcidRequestDataType q = {FCC("SSPM"), THERE_HOST_ORDER};
  const GMSG_ADDRESS server = At(THERE_IP, SERVICE_PORT_QZ_FCID_BASE);
  CHECK(!U_GMSG_bSendMsgNoReply(M_FCIDSERVER, &server, GMSG_ID_FCID_REQUEST_DATA, &DT_FCID_REQUEST_DATA, &q, 0));
  // Asked until it answers (its address comes up within seconds).
  for (int i = 0; i < 100 && g_told.empty(); ++i) {
    T_FCIDSERVER_vRequestData(FCC("SSPM"), THERE_HOST_ORDER);
    AwaitAnswers(1, 1);
  }
  CHECK(g_told.size() == 1 && g_told[0].what == "ping SSPM" && g_told[0].value == 1);

  // A key it does not have: 0 and not valid, passed on by key; 'SFVR' not valid is dropped.
  g_told.clear();
  for (FOURCHARID key : {FCC("SFVR"), FCC("ITMP"), FCC("SEDU"), FCC("SENU"), FCC("ZZZZ")})
    T_FCIDSERVER_vRequestData(key, THERE_HOST_ORDER);
  CHECK(AwaitAnswers(2));
  CHECK(!AwaitAnswers(3, 2));  // nothing more is passed on
  CHECK(g_told.size() == 2);
  CHECK(g_told[0].what == "info ITMP" && g_told[0].ip == THERE_HOST_ORDER && g_told[0].value == 0);
  CHECK(g_told[1].what == "info SEDU" && g_told[1].value == 0xAB);
  net_test::Stop(there);
  return 0;
}

const U32 HERE_HOST_ORDER = 127u << 24 | 81u << 16 | 0u << 8 | 1u;
const U32 ELSEWHERE_HOST_ORDER = 127u << 24 | 81u << 16 | 0u << 8 | 9u;

// A host that answers questions nobody asked: before it serves, it sends this unit answers
// about itself for keys this unit does not ask, one about a third unit, one claiming that this
// unit answered, and one about the third unit this unit does ask (below) but from its own
// connection; then it answers as a unit does.
int UnaskingHost()
{
  net_test::StartMessageTasks();
  H_DATABASE_bUpdateValueU32(FCC("SSPM"), 1, P_NORMAL);
  T_FCIDSERVER_vStart();
  const GMSG_ADDRESS here = At(HERE_IP, SERVICE_PORT_QZ_FCID_BASE);
  fcidReceiveDataType unasked[] = {{FCC("SFVR"), THERE_HOST_ORDER, 0x666, TRUE},
                                   {FCC("IVLT"), THERE_HOST_ORDER, 1, TRUE},
                                   {FCC("SSPM"), ELSEWHERE_HOST_ORDER, 5, TRUE},
                                   {FCC("SENU"), HERE_HOST_ORDER, 7, TRUE},
                                   {FCC("SEDU"), ELSEWHERE_HOST_ORDER, 9, TRUE}};
  for (fcidReceiveDataType& a : unasked)
    for (int i = 0; i < 300 && !U_GMSG_bSendMsgNoReply(M_FCIDSERVER, &here, GMSG_ID_FCID_RECEIVE_DATA,
                                                       &DT_FCID_RECEIVE_DATA, &a, 0);
         ++i)
      L_CLOCK_Sleep(100);  // until this unit listens
  for (;;)
    if (RTXCMSG* m = L_MBOX_ReceiveWaitTicks(M_FCIDSERVER, 200)) {
      T_FCIDSERVER_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
}

int AnswersNobodyAskedForAreDropped()
{
  const pid_t there = net_test::StartPeerUnit(HERE_IP, THERE_IP, UnaskingHost);
  CHECK(there >= 0);
  const net_test::CaseDeadline deadline(std::chrono::seconds(120));
  net_test::StartMessageTasks();
  T_FCIDSERVER_vSetPingInfo(OnPing);
  T_FCIDSERVER_vStart();
  // This unit asks the third unit (its question goes nowhere) and then the host, whose answer
  // comes behind the unasked ones on its connection: only that answer is passed on.
  T_FCIDSERVER_vRequestData(FCC("SEDU"), ELSEWHERE_HOST_ORDER);
  for (int i = 0; i < 100 && g_told.empty(); ++i) {
    T_FCIDSERVER_vRequestData(FCC("SSPM"), THERE_HOST_ORDER);
    AwaitAnswers(1, 1);
  }
  CHECK(g_told.size() == 1 && g_told[0].what == "ping SSPM" && g_told[0].value == 1);
  net_test::Stop(there);
  return 0;
}

void RecordAnswer(FOURCHARID fcid, U32 u32IP, U32 u32Value)
{
  std::string key = "info ";
  for (int i = 0; i < 4; ++i) key += FCC_cChar(fcid, i);
  g_told.push_back({key, u32IP, u32Value});
}
[[maybe_unused]] const bool kObserving = (T_SLP_CLIENT_vObserveAnswersForTest(RecordAnswer), true);

}  // namespace

TEST(FcidServer, TheQuestionIsTwelveBytesAndTheAnswerSeventeen)
{
  fcidRequestDataType q = {FCC("SSPM"), 0x7F510002};
  EXPECT_EQ(Image(&q, &DT_FCID_REQUEST_DATA), "01000000" + Hex((const U8*)&q.fcid, 4) + "0200517f");
  fcidReceiveDataType a = {FCC("SSPM"), 0x7F510002, 0x01020304, TRUE};
  EXPECT_EQ(Image(&a, &DT_FCID_RECEIVE_DATA), "01000000" + Hex((const U8*)&a.fcid, 4) + "0200517f" "04030201" "01");
}

TEST(FcidServer, OnlyTheItemsAskersUseAreAnswered)
{
  for (FOURCHARID key : {FCC("SFVR"), FCC("SEDU"), FCC("GPSC"), FCC("IBTD"), FCC("SAGE"), FCC("IPFI"), FCC("IBTR"),
                         FCC("IVLT"), FCC("SEIU"), FCC("SENU"), FCC("ITMP"), FCC("ISTW"), FCC("SSPM")})
    EXPECT_TRUE(T_FCIDSERVER_bAnswerable(key)) << std::hex << key;
  // Mailboxes, this unit's identity and address set-up, and unknown keys stay inside.
  for (FOURCHARID key : {FCC("TFSM"), FCC("TSLC"), FCC("SMAC"), FCC("SIPA"), FCC("SUN0"), FCC("ZZZZ"), (FOURCHARID)0})
    EXPECT_FALSE(T_FCIDSERVER_bAnswerable(key)) << std::hex << key;
}

TEST(FcidServer, QuestionsAreAnsweredToTheAskersServerAndPassedOnByKey)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(QuestionsAreAnsweredOnceTheAddressIsReady()), testing::ExitedWithCode(0), "");
}

TEST(FcidServer, AnswersNobodyAskedForAreDropped)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(AnswersNobodyAskedForAreDropped()), testing::ExitedWithCode(0), "");
}
