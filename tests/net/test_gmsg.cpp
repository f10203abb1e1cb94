// Messages without sockets: the header's byte image, tokens, composing, taking over delivered
// messages, dispatch through a message map, and the pending requests of a mailbox.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "gmsg.h"
#include "u_gmsg.h"
#include "h_memory.h"
#include "l_mutex.h"

namespace {

// CatchStatus is a plain function without a context argument, so it leaves what it saw in this
// global. SetUp and the dispatch test's loop clear it, so that counts do not add up across cases.
struct StatusAnswer {
  int count = 0;
  GMSG_ID_TYPE id = 0;
  U32 status = 0;
} g_answer;

// The message tasks' status answer, caught here.
BOOLEAN CatchStatus(MBOX, GMSG_INFO* pRequest, U32 u32Status)
{
  ++g_answer.count;
  g_answer.id = pRequest->pMsgHeader->u32MsgId;
  g_answer.status = u32Status;
  return TRUE;
}

// The first number goes into the lowest byte: Ip(10, 0, 0, 9) is 0x0900000A. Stored low byte
// first, the address reads 10, 0, 0, 9, the order it has in the header image.
U32 Ip(int a, int b, int c, int d) { return (U32)a | (U32)b << 8 | (U32)c << 16 | (U32)d << 24; }

class Gmsg : public testing::Test {
 protected:
  // GoogleTest calls this once for each suite, so it runs again for GmsgRequests, which inherits
  // it.
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    g_answer = {};
    // From here on status answers end in CatchStatus and are not sent. TearDown takes the hook out
    // again so that it does not reach into other suites.
    U_GMSG_vSetStatusReplyForTest(CatchStatus);
  }
  void TearDown() override { U_GMSG_vSetStatusReplyForTest(nullptr); }
};

// A delivered message as the segmented transport hands it over: header image and body.
std::vector<U8> Delivered(GMSG_ID_TYPE id, U32 flags, const std::vector<U8>& body, U64 token = 7, U64 reply = 12)
{
  GMSG_HEADER h = {};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = id;
  h.u32MsgFlags = flags;
  // The size field counts the body only, without the 72 header bytes. A status message of 20 body
  // bytes is thus delivered with a length of 92.
  h.u32MsgSize = (U32)body.size();
  GMSG_vMakeSocketAddress(&h.SrcAddress, Ip(10, 0, 0, 9), SERVICE_PORT_QZ_FCID_BASE);
  h.u64Token = token;
  h.__u64ReplyToken = reply;
  std::vector<U8> out(GMSG_HEADER_BYTES);
  GMSG_vEncodeHeader(&h, out.data());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Takes bytes over as the transport does: copied into the program allocator.
BOOLEAN TakeOver(const std::vector<U8>& bytes, GMSG_INFO* m, U32 length)
{
  // The buffer passes to GMSG_bReceiveSocketAdapter: an accepted message keeps it until
  // GMSG_bFree, a refused one has it freed. The length is a separate argument so that a case can
  // announce another one than the bytes have. At least 1 byte is requested, so an empty message
  // gets a block too.
  void* buffer = H_MEMORY_pvMalloc(bytes.size() ? bytes.size() : 1);
  memcpy(buffer, bytes.data(), bytes.size());
  return GMSG_bReceiveSocketAdapter(buffer, length, m);
}

std::vector<U8> StatusBody(U32 status, U32 id, U64 token)
{
  GMSG_STATUS s = {status, id, token};
  std::vector<U8> out(20);
  // The serializer moves the pointer it is given, so it gets a copy and not the vector's own.
  void* at = out.data();
  int remaining = 20, size = 0;
  EXPECT_EQ(DT_GMSG_STATUS.pfSerialize(&s, &at, &remaining, &size, &DT_GMSG_STATUS), 20);
  return out;
}

// What OnStatus saw and what it is to answer. The map entry carries a pointer to it, which the
// handler gets as its third argument.
struct Seen {
  int calls = 0;
  GMSG_STATUS status = {};
  BOOLEAN answer = TRUE;
};

BOOLEAN OnStatus(MBOX, GMSG_INFO* m, void* pvSeen, void*)
{
  Seen* seen = (Seen*)pvSeen;
  ++seen->calls;
  // The rebuilt payload is released with the message, so it is copied out and no pointer to it is
  // kept.
  if (m->pStructMsg) seen->status = *(GMSG_STATUS*)m->pStructMsg;
  return seen->answer;
}

}  // namespace


TEST_F(Gmsg, HeaderImageFieldByField)
{
  GMSG_HEADER h = {};
  // The class is in the upper 16 bits of an id and the offset in the lower: 0x190001 is class
  // 0x19, offset 1, and goes out low byte first as 01 00 19 00.
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = 0x190001;
  h.u32MsgFlags = GMSG_FLAG_REQUEST;
  h.u32MsgSize = 20;
  GMSG_vMakeSocketAddress(&h.SrcAddress, Ip(192, 168, 1, 5), 50752);
  GMSG_vMakeSocketAddress(&h.DstAddress, Ip(10, 1, 2, 3), 51072);
  h.u64Token = 0x1122334455667788ull;
  h.__u64ReplyToken = 3;
  U8 wire[GMSG_HEADER_BYTES];
  GMSG_vEncodeHeader(&h, wire);
  // Four words (signature, id, flags, size) make 16 bytes, each address 20 and the two tokens 16,
  // together 72. An address is its type, the IP, the port as a 4-byte word and two unused words.
  // Port 50752 is 0xC640 and so appears as 40 C6; 51072 is 0xC780 and appears as 80 C7.
  const U8 expected[GMSG_HEADER_BYTES] = {
      'G', 'M', 'S', 'G', 0x01, 0x00, 0x19, 0x00, 1, 0, 0, 0, 20, 0, 0, 0,
      0, 0, 0, 0, 192, 168, 1, 5, 0x40, 0xC6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 10, 1, 2, 3, 0x80, 0xC7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 3, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(memcmp(wire, expected, sizeof wire), 0);
  // Left uninitialized on purpose of the comparison below: it holds only if decoding sets the
  // whole structure, the unused address words included.
  GMSG_HEADER back;
  GMSG_vDecodeHeader(wire, &back);
  EXPECT_EQ(memcmp(&back, &h, sizeof h), 0);
}

TEST_F(Gmsg, AddressesCompareByAddressAndPortOfSocketsOnly)
{
  GMSG_ADDRESS a, b;
  GMSG_vMakeSocketAddress(&a, Ip(192, 168, 1, 5), 50752);
  GMSG_vMakeSocketAddress(&b, Ip(192, 168, 1, 5), 50752);
  EXPECT_EQ(a.MsgAddressType, GMSG_ADDRESS_TYPE_SOCKET);
  b.uAddr.Socket.u32Unused1 = 9;
  EXPECT_TRUE(GMSG_bAddressEqual(&a, &b)) << "the unused words are ignored";
  b.uAddr.Socket.u32Port = 50753;
  EXPECT_FALSE(GMSG_bAddressEqual(&a, &b));
  GMSG_ADDRESS q = {};
  q.MsgAddressType = GMSG_ADDRESS_TYPE_QUEUE;
  strcpy(q.uAddr.Queue, "service");
  EXPECT_FALSE(GMSG_bAddressEqual(&q, &q)) << "a queue address equals nothing, not even itself";
}

TEST_F(Gmsg, ClassNamesAndPorts)
{
  // The name follows from the class alone, so 0x1 is class 0 with offset 1. Classes without a
  // name, and 0xffff far above the others, have to give "Unknown".
  struct Case {
    GMSG_ID_TYPE id;
    const char* name;
  } cases[] = {{0x1e0002, "FCID_Server"}, {0x1, "Default"},  {0xf0001, "Radar"},
               {0x1b0000, "QZMCast"},     {0x1f0001, "Unknown"}, {0xffff0003, "Unknown"}};
  for (const Case& c : cases) EXPECT_STREQ(GMSG_pcClassName(c.id), c.name) << std::hex << c.id;
  // The ports lie 64 apart for each class number: 49152 + 64 * 15 = 50112 for class 0xf, 49152 +
  // 64 * 25 = 50752 for 0x19 and 49152 + 64 * 30 = 51072 for 0x1e.
  EXPECT_EQ(SERVICE_PORT_RADAR_BASE, 50112);
  EXPECT_EQ(SERVICE_PORT_QZ_ALARM_BASE, 50752);
  EXPECT_EQ(SERVICE_PORT_QZ_FCID_BASE, 51072);
}

// Two requests and a plain message between them: TRUE when the requests carry 1 and 2.
static bool FirstTwoRequestTokens()
{
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, Ip(10, 0, 0, 2), 51072);
  GMSG_INFO a, b, plain;
  // A reply token of 0 on a request makes composing draw the next one from the counter. The plain
  // message names GMSG_TOKEN_NONE and draws nothing, so the second request gets 2 and not 3.
  GMSG_bCompose(&a, nullptr, &to, GMSG_ID_FCID_REQUEST_DATA, nullptr, nullptr, 5, 0, GMSG_FLAG_REQUEST, FALSE, 0);
  GMSG_bCompose(&plain, nullptr, &to, GMSG_ID_TEST, nullptr, nullptr, 5, GMSG_TOKEN_NONE, 0, FALSE, 0);
  GMSG_bCompose(&b, nullptr, &to, GMSG_ID_FCID_REQUEST_DATA, nullptr, nullptr, 6, 0, GMSG_FLAG_REQUEST, FALSE, 0);
  const bool ok = a.pMsgHeader->__u64ReplyToken == 1 && b.pMsgHeader->__u64ReplyToken == 2 &&
                  plain.pMsgHeader->__u64ReplyToken == GMSG_TOKEN_NONE;
  GMSG_bFree(&a);
  GMSG_bFree(&b);
  GMSG_bFree(&plain);
  return ok;
}

// The counter starts at 0 at power-up: checked in a program of its own.
TEST_F(Gmsg, FirstRequestsAfterStartCarryReplyTokensOneThenTwo)
{
  // The "threadsafe" style starts the test program anew for the child, so requests composed by
  // earlier tests have not moved the counter. With a bare fork the child would inherit its present
  // value.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(FirstTwoRequestTokens() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(Gmsg, AReplyCarriesTheRequestsTokensToItsSource)
{
  GMSG_INFO request;
  ASSERT_TRUE(TakeOver(Delivered(GMSG_ID_FCID_REQUEST_DATA, GMSG_FLAG_REQUEST, {}, 7, 12), &request, 72));
  // rq points into the received message, so request is freed only after the last comparison with
  // it.
  const GMSG_HEADER* rq = request.pMsgHeader;
  GMSG_STATUS status = {5, rq->u32MsgId, rq->u64Token};
  GMSG_INFO reply;
  // The reply token is handed over as it came, 12, and not as 0, which would be a request for a
  // new one. The sender finds its pending request by this number.
  ASSERT_TRUE(GMSG_bCompose(&reply, nullptr, &rq->SrcAddress, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status, rq->u64Token,
                            rq->__u64ReplyToken, GMSG_FLAG_REPLY, FALSE, 0));
  const GMSG_HEADER* h = reply.pMsgHeader;
  EXPECT_EQ(h->u32MsgFlags, 2u);
  EXPECT_EQ(h->u64Token, 7u);
  EXPECT_EQ(h->__u64ReplyToken, 12u);
  EXPECT_TRUE(GMSG_bAddressEqual(&h->DstAddress, &rq->SrcAddress));
  EXPECT_EQ(h->u32MsgSize, 20u);
  EXPECT_EQ(h->u32MsgSignature, GMSG_SIGNATURE);
  EXPECT_EQ(memcmp((U8*)h + GMSG_HEADER_BYTES, StatusBody(5, GMSG_ID_FCID_REQUEST_DATA, 7).data(), 20), 0);
  GMSG_bFree(&reply);
  GMSG_bFree(&request);
}

TEST_F(Gmsg, ComposeEnlargesTheBufferUpToItsLimit)
{
  std::vector<U8> payload(300000, 0x42);
  // DT_BUFFER puts a 4-byte size in front of the data: 4,996 + 4 = 5,000.
  C_BUFFER fits = {4996, payload.data()};  // 5,000 body bytes: past the first 4,096-byte buffer
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, Ip(10, 0, 0, 2), 50000);
  GMSG_INFO m;
  ASSERT_TRUE(GMSG_bCompose(&m, nullptr, &to, GMSG_ID_TEST, &DT_BUFFER, &fits, 1, GMSG_TOKEN_NONE, 0, FALSE, 0));
  EXPECT_EQ(m.pMsgHeader->u32MsgSize, 5000u);
  EXPECT_EQ(((U8*)m.pMsgHeader)[GMSG_HEADER_BYTES + 4999], 0x42);
  GMSG_bFree(&m);
  // With the size word this is a body of 300,000 bytes, too large for any buffer that composing
  // will use. The call fails, says so in the log and leaves pMsgHeader null, so there is nothing
  // to free.
  C_BUFFER tooLarge = {299996, payload.data()};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GMSG_bCompose(&m, nullptr, &to, GMSG_ID_TEST, &DT_BUFFER, &tooLarge, 1, GMSG_TOKEN_NONE, 0, FALSE, 0));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("GMSG_bSerialize: serialization error"), std::string::npos);
  EXPECT_EQ(m.pMsgHeader, nullptr);
}

TEST_F(Gmsg, DeliveredMessagesAreCheckedBeforeTheyAreTakenOver)
{
  const std::vector<U8> good = Delivered(0x190001, 0, StatusBody(1, 2, 3));
  std::vector<U8> badSignature = good;
  badSignature[3] = 'X';
  std::vector<U8> tooLarge = Delivered(0x190001, 0, {});
  // Bytes 12 to 14 are the low bytes of the size field: 0x03FFB9 is 262,073. With the 72 of the
  // header that is 262,145, one more than 256 KiB.
  tooLarge[12] = 0xB9, tooLarge[13] = 0xFF, tooLarge[14] = 0x03;  // 262,073 announced
  struct Case {
    std::vector<U8> bytes;
    U32 length;
    const char* log;
  } cases[] = {
      {badSignature, 92, "GMSG_nReceiveSocketAdapter: msg header signature error"},
      {good, 91, "GMSG_nReceiveSocketAdapter"},  // shorter than header and body
      {std::vector<U8>(good.begin(), good.begin() + 40), 40, "GMSG_nReceiveSocketAdapter"},
      {tooLarge, 72, "GMSG_nReceiveSocketAdapter"},
  };
  // The log is captured for each case, so that a line from one refusal cannot satisfy the check of
  // the next.
  for (const Case& c : cases) {
    GMSG_INFO m;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TakeOver(c.bytes, &m, c.length));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.log), std::string::npos);
    EXPECT_EQ(m.pMsgHeader, nullptr) << "the buffer is freed, nothing is left to the caller";
  }
  GMSG_INFO m;
  ASSERT_TRUE(TakeOver(good, &m, 92));
  EXPECT_TRUE(m.bReceived);
  EXPECT_EQ(m.pMsgHeader->u32MsgSize, 20u);
  // The body is not copied: pRawMsg points into the block that begins with the header, 72 bytes
  // on, and is valid as long as that block.
  EXPECT_EQ(m.pRawMsg, (void*)((U8*)m.pMsgHeader + 72));
  EXPECT_EQ(m.pMsgHeader->u64Token, 7u);
  GMSG_bFree(&m);
}

TEST_F(Gmsg, DispatchRebuildsThePayloadOrTreatsTheMessageAsUnhandled)
{
  Seen seen;
  // The entry with id 0 and no handler ends the map, which carries no length. The payload
  // descriptor in the first entry is what the body is rebuilt with before OnStatus is called.
  const GMSG_MAP_INFO map[] = {{0x190001, OnStatus, &DT_GMSG_STATUS, &seen, nullptr}, {0, nullptr, nullptr, nullptr, nullptr}};
  GMSG_MAILBOX mb = {};
  mb.pMsgMapInfoArray = map;
  mb.RtxcMailbox = 17;
  // A message counts as handled only if its id is in the map, its payload can be rebuilt and the
  // handler returns TRUE. Otherwise its class and offset are logged, and a request also gets a
  // status answer, so that its sender is not left waiting. The unknown class 0x2a came without the
  // request flag and is only logged.
  struct Case {
    std::vector<U8> bytes;
    BOOLEAN handlerAnswer;
    int calls;
    BOOLEAN handled;
    const char* log;  // empty: nothing logged
    int answers;      // status-2 answers
  } cases[] = {
      {Delivered(0x190001, 0, StatusBody(4, 5, 6)), TRUE, 1, TRUE, "", 0},
      {Delivered(0x190001, GMSG_FLAG_REQUEST, StatusBody(4, 5, 6)), FALSE, 1, FALSE, "Unhandled Message - Class: QZAlarm, Offset: 1", 1},
      {Delivered(0x1e0002, GMSG_FLAG_REQUEST, {}), TRUE, 0, FALSE, "Unhandled Message - Class: FCID_Server, Offset: 2", 1},
      {Delivered(0x2a0007, 0, {}), TRUE, 0, FALSE, "Unhandled Message - Class: Unknown, Offset: 7", 0},
      // payload bytes that do not fit the descriptor: never handed to the handler
      {Delivered(0x190001, GMSG_FLAG_REQUEST, {1, 0, 0, 0, 4, 0}), TRUE, 0, FALSE, "Unhandled Message - Class: QZAlarm, Offset: 1", 1},
  };
  for (const Case& c : cases) {
    // Reset in place, because the map holds the address of this object.
    seen = Seen{};
    seen.answer = c.handlerAnswer;
    g_answer = {};
    GMSG_INFO m;
    ASSERT_TRUE(TakeOver(c.bytes, &m, (U32)c.bytes.size()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GMSG_bHandleMsg(&mb, &m), c.handled);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen.calls, c.calls);
    if (*c.log) {
      EXPECT_NE(out.find(c.log), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(g_answer.count, c.answers);
    if (c.answers) {
      // Status 2 is the answer for an unhandled request, whether no handler was found, the handler
      // refused or the payload was bad.
      EXPECT_EQ(g_answer.status, 2u);
    }
    if (c.calls) {
      // 6 is the token from StatusBody(4, 5, 6), which shows that the handler was given the
      // rebuilt payload. The second case gets this far too, although its handler then returns
      // FALSE.
      EXPECT_EQ(seen.status.u64Token, 6u);
    } else {
      EXPECT_EQ(m.pStructMsg, nullptr) << "what was rebuilt is freed";
    }
    GMSG_bFree(&m);
  }
}

class GmsgRequests : public Gmsg {
 protected:
  GMSG_MAILBOX mb = {};
  void SetUp() override
  {
    Gmsg::SetUp();
    // The request list is guarded by this mutex, so it has to be named before the first request is
    // recorded.
    mb.MsgRequestInfo.RequestMutex = RES_GMSG_TEST;
    mb.MsgObject.Socket.nSocket = -1;  // no socket: only the request list is used
  }
  void TearDown() override
  {
    // Frees the requests a test left pending. One test has closed the mailbox itself by then, so
    // closing has to work on an empty list too.
    GMSG_bCloseMailbox(&mb);
    Gmsg::TearDown();
  }
  // Records an outgoing request with a payload, as the message task does when it sends one.
  U64 Request(U32 status)
  {
    // Composes a request, records it in the mailbox's list and returns the reply token drawn for
    // it, by which the tests find it again. The list keeps its own copy of the payload, so the
    // message can be freed at once.
    GMSG_ADDRESS to;
    GMSG_vMakeSocketAddress(&to, Ip(10, 0, 0, 2), 51072);
    GMSG_STATUS payload = {status, 0, 0};
    GMSG_INFO m;
    EXPECT_TRUE(GMSG_bCompose(&m, nullptr, &to, GMSG_ID_FCID_REQUEST_DATA, &DT_GMSG_STATUS, &payload, 3, 0,
                              GMSG_FLAG_REQUEST, FALSE, 0));
    EXPECT_TRUE(GMSG_bHandleRequests(&mb.MsgRequestInfo, &m));
    const U64 token = m.pMsgHeader->__u64ReplyToken;
    GMSG_bFree(&m);
    return token;
  }
  // Counts all nodes of the list, those already reported as expired included.
  int Pending() const
  {
    int n = 0;
    for (GMSG_REQUEST_NODE* p = mb.MsgRequestInfo.pHead; p; p = p->pNext) ++n;
    return n;
  }
};

TEST_F(GmsgRequests, ASecondRequestWithAPendingReplyTokenIsRefused)
{
  const U64 token = Request(1);
  // Made by hand with the token that is already in use and without a payload, so a refusal leaves
  // nothing to free.
  GMSG_REQUEST again = {GMSG_ID_FCID_REQUEST_DATA, GMSG_REQUEST_TICKS, 3, token, nullptr, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GMSG_bAddRequest(&mb.MsgRequestInfo, &again));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("GMSG_bAddRequest: token not unique."), std::string::npos);
  EXPECT_EQ(Pending(), 1);
  // The first deletion takes the only node out; the same token is then unknown, and the second one
  // fails and logs it.
  EXPECT_TRUE(GMSG_bDeleteRequestByToken(&mb.MsgRequestInfo, token));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GMSG_bDeleteRequestByToken(&mb.MsgRequestInfo, token));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("GMSG_bDeleteRequest: Node not found."), std::string::npos);
}

TEST_F(GmsgRequests, ARequestExpiresOnceAfterTwelveTicks)
{
  // Each call of GMSG_bMessageTimeout is one tick for every pending request. The first request is
  // there before tick 1, so it is still waiting after 11 ticks and expires with the twelfth.
  const U64 first = Request(1);
  for (int tick = 1; tick <= 11; ++tick) {
    GMSG_bMessageTimeout(&mb.MsgRequestInfo);
    EXPECT_EQ(GMSG_pFindExpiredRequest(&mb.MsgRequestInfo), nullptr) << "tick " << tick;
  }
  // Recorded after tick 11, so tick 12 is the first it counts. The loop below brings it to 11
  // ticks and the call after the loop to 12.
  const U64 second = Request(2);  // sent later: expires later
  GMSG_bMessageTimeout(&mb.MsgRequestInfo);
  GMSG_REQUEST_NODE* expired = GMSG_pFindExpiredRequest(&mb.MsgRequestInfo);
  ASSERT_NE(expired, nullptr);
  EXPECT_EQ(expired->MsgRequest.__u64ReplyToken, first);
  EXPECT_EQ(((GMSG_STATUS*)expired->MsgRequest.pData)->u32MsgStatus, 1u) << "the payload copy";
  // The search runs before each tick: it shows both that the first request is not reported again
  // and that the second is not reported too early.
  for (int tick = 0; tick < 10; ++tick) {
    EXPECT_EQ(GMSG_pFindExpiredRequest(&mb.MsgRequestInfo), nullptr) << "reported once";
    GMSG_bMessageTimeout(&mb.MsgRequestInfo);
  }
  GMSG_bMessageTimeout(&mb.MsgRequestInfo);
  expired = GMSG_pFindExpiredRequest(&mb.MsgRequestInfo);
  ASSERT_NE(expired, nullptr);
  EXPECT_EQ(expired->MsgRequest.__u64ReplyToken, second);
  EXPECT_EQ(Pending(), 2) << "expired requests stay until a reply or the closing removes them";
}

TEST_F(GmsgRequests, RepliesMeetTheirRequestsByReplyToken)
{
  const U64 token = Request(8);
  GMSG_INFO reply;
  // The reply is matched by its second token, the reply token; the 3 before it is the caller's own
  // token and plays no part.
  ASSERT_TRUE(TakeOver(Delivered(GMSG_ID_STATUS, GMSG_FLAG_REPLY, StatusBody(3, 0x1e0001, 3), 3, token), &reply, 92));
  EXPECT_TRUE(GMSG_bHandleReplies(&mb, &reply));
  EXPECT_TRUE(reply.bReply);
  // The request's payload copy moves from the list to the reply, so that a handler can see
  // question and answer together. The node is gone afterwards and Pending gives 0.
  ASSERT_NE(reply.pRequestMsg, nullptr);
  EXPECT_EQ(((GMSG_STATUS*)reply.pRequestMsg)->u32MsgStatus, 8u);
  EXPECT_EQ(Pending(), 0);
  GMSG_bFree(&reply);  // frees the request's payload copy too

  GMSG_INFO stray;
  // The same reply once more: its request was removed by the first one, so no match is left. The
  // call still returns TRUE, so the message is not lost.
  ASSERT_TRUE(TakeOver(Delivered(GMSG_ID_STATUS, GMSG_FLAG_REPLY, StatusBody(3, 0x1e0001, 3), 3, token), &stray, 92));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(GMSG_bHandleReplies(&mb, &stray));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GMSG_bHandleReplies: unable to find request"), std::string::npos);
  EXPECT_NE(out.find("GMSG_bHandleSynchronously: Got unmatched reply."), std::string::npos);
  EXPECT_FALSE(stray.bReply) << "delivered as a plain message";
  GMSG_bFree(&stray);
}

TEST_F(GmsgRequests, ClosingTheMailboxDropsPendingRequests)
{
  Request(1);
  Request(2);
  EXPECT_TRUE(GMSG_bCloseMailbox(&mb));
  EXPECT_EQ(Pending(), 0);  // and their payload copies (the leak check sees them)
}

// A host that connects in a loop: of each peer the first lines of a minute are written, the first
// left out says so, and the count of the rest comes in one line when the next minute begins; a
// second peer's lines are written meanwhile.
namespace {
// The log's clock in this test, in milliseconds. It moves only when the test adds to it, so a
// minute passes without waiting.
U64 g_peerLogNowMs;
U64 PeerLogNow() { return g_peerLogNowMs; }

size_t Occurrences(const std::string& text, const std::string& what)
{
  size_t n = 0;
  // The search goes on one character after each hit, so hits that overlap are counted too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

TEST(GmsgPeerLog, APeersLinesAreBoundedPerMinuteAndTheRestCounted)
{
  g_peerLogNowMs = 1000;
  GMSG_vSetPeerLogClockForTest(PeerLogNow);
  const U32 host = Ip(10, 0, 0, 9), other = Ip(10, 0, 0, 2);
  testing::internal::CaptureStdout();
  // 1,200 lines at 10 ms each take 12 s of the test's clock, so all of them fall into the first
  // minute.
  for (int i = 0; i < 1200; ++i) {
    GMSG_vLogPeer(host, "closed %d", i);
    g_peerLogNowMs += 10;  // 12 s in all
  }
  // The first host has used up its lines by now; this one is written all the same, because the
  // bound is kept for each address.
  GMSG_vLogPeer(other, "the other peer");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Occurrences(out, "closed "), (size_t)GMSG_PEER_LOG_LINES) << out;
  // The lines written are the first ten, "closed 0" to "closed 9".
  EXPECT_NE(out.find("closed 9"), std::string::npos);
  EXPECT_EQ(Occurrences(out, "more lines about the connections of 10.0.0.9 than 10 a minute"), 1u) << out;
  EXPECT_NE(out.find("the other peer"), std::string::npos);
  EXPECT_LT(out.size(), 2048u);

  // A full interval after the 12 s already gone, so the first host's minute is over by its next
  // line.
  g_peerLogNowMs += GMSG_PEER_LOG_MS;  // the next minute
  testing::internal::CaptureStdout();
  GMSG_vLogPeer(host, "closed again");
  out = testing::internal::GetCapturedStdout();
  // 1,200 lines less the 10 written are 1,190. The count comes out with the host's next line, not
  // by itself when the minute ends.
  EXPECT_NE(out.find("1190 lines about the connections of 10.0.0.9 left out of the log"), std::string::npos) << out;
  EXPECT_NE(out.find("closed again"), std::string::npos);
  // Takes the test's clock out again, so that later tests do not run on a time that stands still.
  GMSG_vSetPeerLogClockForTest(nullptr);
}
