// The UDP receive task: messages put together again from the send task's segments (in order,
// out of order, lost, repeated, overtaken and malformed segments as real bytes), plain
// datagrams, delivery raw or composed, and the slots' registration, in a network namespace of
// the test's own.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "gsocket.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "lsvc_fixture.h"
#include "net_namespace.h"
#include "t_sudp_in.h"
#include "t_sudp_out.h"
#include "u_gmsg.h"

namespace {

using Octets = std::vector<U8>;

Octets SudpMessage(U32 length)
{
  Octets b(length);
  for (U32 i = 0; i < length; ++i) b[i] = (U8)(i * 7 + 3);
  return b;
}

void Put32(U8* p, U32 v)
{
  for (int i = 0; i < 4; ++i) p[i] = (U8)(v >> (8 * i));
}

// One segment as the send task writes it: sequence, part, part count, length, 1,024 bytes.
Octets Segment(U32 sequence, U32 part, U32 parts, U32 length, const Octets& message)
{
  Octets s(SUDP_SEGMENT_BYTES, 0);
  Put32(&s[0], sequence);
  Put32(&s[4], part);
  Put32(&s[8], parts);
  Put32(&s[12], length);
  for (U32 i = 0; i < SUDP_SEGMENT_PAYLOAD_BYTES && part * 1024 + i < message.size(); ++i)
    s[16 + i] = message[part * 1024 + i];
  return s;
}

class UdpReceive : public testing::Test {
 protected:
  static inline int s_ready = -1;
  U16 port = 0;

  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    s_ready = net_test::EnterNamespace();
  }
  void SetUp() override
  {
    if (s_ready != 1) GTEST_SKIP() << "no network namespace of our own here";
    static U16 next = 54100;
    port = next++;
    T_SUDP_IN_vInit();
    Drain(M_GMSG_TEST);
    Drain(M_GMSG);
  }
  void TearDown() override
  {
    if (s_ready != 1) return;  // skipped before the slots were made: nothing of theirs to close
    for (U32 n = 0; n < SUDP_RECEIVE_SLOTS; ++n)
      if (T_SUDP_IN_pSlot(n)->readSocket >= 0)
        Register((U16)T_SUDP_IN_pSlot(n)->port, 0, 0, 0, T_SUDP_IN_pSlot(n)->mcastAddress, false);
    Drain(M_GMSG_TEST);
    Drain(M_GMSG);
  }
  static void Drain(MBOX mbox)
  {
    while (RTXCMSG* m = L_MBOX_Receive(mbox)) {
      if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_SUDP_IN_RECEIVE) H_MEMORY_vFree(((MSG_SUDP_IN_RECEIVE*)m)->cpMessageBody);
      if (((GENERIC_MESSAGE*)m)->Cmd == CMD_ID_GMSG_NEW_MESSAGE_EXT)
        H_MEMORY_vFree(((MSG_GMSG_NEW_MESSAGE_EXT*)m)->cpMessageBody);
      H_MEMORY_vDumpMail(m);
    }
  }
  static void Register(U16 onPort, U32 raw, U32 segmented, U32 source, const char* group = "0", bool on = true)
  {
    MSG_SUDP_IN_REGISTER m = {};
    m.GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
    m.doRegister = on;
    m.port = onPort;
    m.mailBox = M_GMSG_TEST;
    m.isRaw = raw;
    m.isMultiPacket = segmented;
    m.uiSourceType = source;
    snprintf(m.mcastAddress, sizeof m.mcastAddress, "%s", group);
    testing::internal::CaptureStdout();
    T_SUDP_IN_vHandleMail(&m.GenericMessage);
    testing::internal::GetCapturedStdout();
  }
  static int SlotOf(U16 onPort)
  {
    for (U32 n = 0; n < SUDP_RECEIVE_SLOTS; ++n)
      if (T_SUDP_IN_pSlot(n)->readSocket >= 0 && T_SUDP_IN_pSlot(n)->port == onPort) return (int)n;
    return -1;
  }
  // The messages delivered to the raw slots' mailbox, in order.
  static std::vector<Octets> Delivered()
  {
    std::vector<Octets> out;
    while (RTXCMSG* m = L_MBOX_Receive(M_GMSG_TEST)) {
      auto* r = (MSG_SUDP_IN_RECEIVE*)m;
      EXPECT_EQ(r->GenericMessage.Cmd, CMD_ID_SUDP_IN_RECEIVE);
      out.emplace_back(r->cpMessageBody, r->cpMessageBody + r->u32MessageLength);
      H_MEMORY_vFree(r->cpMessageBody);
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }
  static void Feed(int slot, const Octets& datagram)
  {
    testing::internal::CaptureStdout();
    T_SUDP_IN_vProcessDatagram((U32)slot, datagram.data(), (U32)datagram.size());
    testing::internal::GetCapturedStdout();
  }
};

TEST_F(UdpReceive, SegmentsArePutTogetherAgainOrDropped)
{
  const Octets m2500 = SudpMessage(2500), m1024 = SudpMessage(1024), m1025 = SudpMessage(1025), m2000 = SudpMessage(2000);
  auto seg = [](U32 seq, U32 part, U32 parts, const Octets& m) { return Segment(seq, part, parts, (U32)m.size(), m); };
  struct Case {
    const char* name;
    std::vector<Octets> datagrams;
    std::vector<Octets> delivered;
  } cases[] = {
      {"2,500 bytes in order", {seg(1, 0, 3, m2500), seg(1, 1, 3, m2500), seg(1, 2, 3, m2500)}, {m2500}},
      {"parts 0, 2, 1", {seg(1, 0, 3, m2500), seg(1, 2, 3, m2500), seg(1, 1, 3, m2500)}, {m2500}},
      {"1,024 bytes: one segment", {seg(2, 0, 1, m1024)}, {m1024}},
      {"1,025 bytes: two", {seg(3, 0, 2, m1025), seg(3, 1, 2, m1025)}, {m1025}},
      {"part 1 with nothing started", {seg(4, 1, 3, m2500)}, {}},
      {"a lost part", {seg(5, 0, 3, m2500), seg(5, 2, 3, m2500)}, {}},
      {"a repeated part is not counted twice", {seg(5, 0, 3, m2500), seg(5, 1, 3, m2500), seg(5, 1, 3, m2500)}, {}},
      {"message 8 overtakes message 7",
       {seg(7, 0, 3, m2500), seg(7, 1, 3, m2500), seg(8, 0, 2, m2000), seg(8, 1, 2, m2000)},
       {m2000}},
      {"a later part of another message", {seg(9, 0, 3, m2500), seg(10, 1, 3, m2500), seg(9, 1, 3, m2500)}, {}},
      {"a part number beyond the part count", {seg(11, 0, 3, m2500), seg(11, 5, 3, m2500), seg(11, 1, 3, m2500)}, {}},
      {"a 1,000-byte datagram", {Octets(1000, 1)}, {}},
      {"a 1,041-byte datagram", {Octets(1041, 1)}, {}},
      {"part count 0", {Segment(12, 0, 0, 100, m2500)}, {}},
      {"a length the parts cannot hold", {Segment(13, 0, 1, 2000, m2000)}, {}},
      {"more parts than a message may have", {Segment(14, 0, SUDP_MAX_PARTS + 1, 100, m2500)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Register(port, 1, 1, 2);
    const int slot = SlotOf(port);
    ASSERT_GE(slot, 0);
    for (const Octets& d : c.datagrams) Feed(slot, d);
    EXPECT_EQ(Delivered(), c.delivered);
    Register(port, 0, 0, 0, "0", false);  // a plain slot is found by its port
    EXPECT_EQ(SlotOf(port), -1);
  }
}

TEST_F(UdpReceive, AMessageOverTheSocketsArrivesWholeRawOrComposed)
{
  Register(port, 1, 1, 1);
  Register((U16)(port + 1), 0, 0, 2);
  ASSERT_GE(SlotOf(port), 0);
  ASSERT_GE(SlotOf((U16)(port + 1)), 0);
  GSOCKET out = {-1, {}, 0, FALSE, FALSE};
  ASSERT_TRUE(GSOCKET_bCreateUdp(&out, HP_UDP_u32ParseAddress(net_test::PEER_IP), 0, TRUE, 0, FALSE));
  const Octets message = SudpMessage(2500);
  const GSOCKET_ADDRESS to = {HP_UDP_u32ParseAddress(net_test::UNIT_IP), port, 0, 0};
  EXPECT_EQ(T_SUDP_OUT_s32SudpSend(message.data(), (U32)message.size(), 40, &out, &to), 0);
  const Octets plain = SudpMessage(300);
  const GSOCKET_ADDRESS toPlain = {to.u32Address, (U32)(port + 1), 0, 0};
  EXPECT_TRUE(GMSG_bSendSocketUDP(&out, plain.data(), (U32)plain.size(), &toPlain));
  std::vector<Octets> got;
  for (int round = 0; round < 50 && got.empty(); ++round) {
    T_SUDP_IN_vRound(100);
    got = Delivered();
  }
  EXPECT_EQ(got, std::vector<Octets>{message});
  // The plain slot carries composed messages: they go to the message task for its mailbox.
  RTXCMSG* m = nullptr;
  for (int round = 0; round < 50 && !m; ++round) {
    T_SUDP_IN_vRound(100);
    m = L_MBOX_Receive(M_GMSG);
  }
  ASSERT_NE(m, nullptr);
  auto* ext = (MSG_GMSG_NEW_MESSAGE_EXT*)m;
  EXPECT_EQ(ext->GenericMessage.Cmd, CMD_ID_GMSG_NEW_MESSAGE_EXT);
  EXPECT_EQ(ext->Mailbox, (MBOX)M_GMSG_TEST);
  EXPECT_EQ(Octets(ext->cpMessageBody, ext->cpMessageBody + ext->u32MessageLength), plain);
  H_MEMORY_vFree(ext->cpMessageBody);
  H_MEMORY_vDumpMail(m);
  GSOCKET_bClose(&out);
}

TEST_F(UdpReceive, ASlotPerSourceAndGroupJoinedAgainAfterAReset)
{
  Register(port, 1, 1, 3, "239.2.0.9");
  const int first = SlotOf(port);
  ASSERT_GE(first, 0);
  EXPECT_EQ(T_SUDP_IN_pSlot(first)->s32Registered, 0) << "joined";
  Register(port, 1, 1, 3, "239.2.0.9");  // the same group again: nothing changes
  EXPECT_EQ(SlotOf(port), first);
  // A second group for the same source closes the first slot before it opens the new one.
  Register((U16)(port + 1), 1, 1, 3, "239.2.0.10");
  EXPECT_EQ(SlotOf(port), -1);
  const int second = SlotOf((U16)(port + 1));
  ASSERT_GE(second, 0);
  EXPECT_STREQ(T_SUDP_IN_pSlot(second)->mcastAddress, "239.2.0.10");

  GENERIC_MESSAGE reset = {};
  reset.Cmd = CMD_ID_SUDP_IN_MULTICAST_RESET;
  T_SUDP_IN_vHandleMail(&reset);
  EXPECT_EQ(T_SUDP_IN_pSlot(second)->s32Registered, -1);
  testing::internal::CaptureStdout();
  T_SUDP_IN_vRound(10);  // joins every group again
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(T_SUDP_IN_pSlot(second)->s32Registered, 0);

  Register(0, 0, 0, 0, "239.2.0.10", false);  // found by its group
  EXPECT_EQ(SlotOf((U16)(port + 1)), -1);
  EXPECT_STREQ(T_SUDP_IN_pSlot(second)->mcastAddress, "0.0.0.0");
}

}  // namespace
