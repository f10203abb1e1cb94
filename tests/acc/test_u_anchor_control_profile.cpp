// The anchor control profiles of both generations against a fake anchor: what goes out when a
// link comes up, the reports turned into settings items (and only reports with values), device
// lists and names, commands and update blocks.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "u_acc_seam.h"
#include "u_anchor_control_profile.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_varek.h"
#include "u_convert.h"
#include "u_varek_control_profile.h"

namespace {

// The hooks below are plain function pointers with no room for a test object, so what they record
// lives in these globals. The fixture's SetUp clears them, and a test clears g_out again when it
// wants to count from a fresh start.
std::vector<varekMessage> g_out;  // what the profile sent
std::vector<std::string> g_events;
std::vector<varekDeviceInfo> g_devices;
std::vector<bool> g_more;

// Stands where the link's sender would be. The message is copied, so tests can still read its
// method, id and parameters after the profile's call has returned.
int ProfileHook(varekMessage* m, void*)
{
  g_out.push_back(*m);
  return 1;
}

void OnMode(varekModeType e)
{
  // 99 survives only if the fetch finds no item. The recorded text therefore shows what the
  // database held at the moment of the call, which is how a test proves whether the hook ran
  // before or after the item was stored.
  U32 before = 99;
  H_DATABASE_bFetchU32(FCC("STAM"), &before, nullptr, nullptr);
  g_events.push_back("mode " + std::to_string((int)e) + " before item " + std::to_string((int)before));
}
void OnList(varekDeviceInfo* p, BOOLEAN, BOOLEAN bMore)
{
  g_devices.push_back(*p);
  // Pushed together with the device, so g_more[i] belongs to g_devices[i].
  g_more.push_back(bMore != 0);
}

U_ACC_BLUETOOTH_CALLS ProfileCalls()
{
  // The braces zero every member, so hooks not set here stay null.
  U_ACC_BLUETOOTH_CALLS c{};
  c.pfnControlMsg = ProfileHook;
  c.pfnUpdateVarekAnchorMode = OnMode;
  c.pfnAddtoVarekNetworkDeviceList = OnList;
  return c;
}
const U_ACC_BLUETOOTH_CALLS kCalls = ProfileCalls();

const char kAddr[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

// The reference to a five-character array admits only four-letter keys plus their terminator;
// another length doesn't compile. The default 0xDEAD comes back when the item is missing, so
// comparing with it asserts that nothing was stored.
U32 Item(const char (&key)[5], U32 otherwise = 0xDEAD)
{
  U32 v = otherwise;
  H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
  return v;
}

// A frame from the anchor of either generation, through framer, parser and dispatcher.
void FromAnchor(bool older, const std::string& frame)
{
  int start = 0, size = 0;
  // The framer reports where the message lies inside the bytes. An ASSERT in this helper leaves
  // only the helper; the calling test goes on.
  ASSERT_TRUE(U_BLUETOOTH_ANCHOR_bCompleteVarekMessage((const U8*)frame.data(), (int)frame.size(), &start, &size));
  // Cutting out a copy gives the parser text that ends in a terminator right after size bytes.
  const std::string text = frame.substr((size_t)start, (size_t)size);
  varekMessage msg;
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  // Framer and message initialiser are shared; parser, dispatcher and the address handed in differ
  // by generation. The address comes from the profile, so its vInit belongs before the first
  // frame.
  if (older) {
    ASSERT_EQ(U_BLUETOOTH_VAREK_nParseVarekMessage(U_VAREK_CONTROL_PROFILE_pGetVarekAddress(), (const U8*)text.c_str(),
                                                   size, &msg), 0) << text;
    U_BLUETOOTH_VAREK_nExecuteVarekMessage(&msg);
  } else {
    ASSERT_EQ(U_BLUETOOTH_ANCHOR_nParseVarekMessage(U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress(), (const U8*)text.c_str(),
                                                    size, &msg), 0) << text;
    U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&msg);
  }
}

// The id the profile used for its request of this method (the last one).
U32 IdOf(varekMethod m)
{
  // Walks from the newest message to the oldest. The test decrements after comparing, so with
  // three messages it visits 2, 1, 0 and stops without wrapping the unsigned index. The API
  // version isn't looked at.
  for (size_t i = g_out.size(); i-- > 0;)
    if (g_out[i].eVarekMethod == m) return g_out[i].u32MsgId;
  ADD_FAILURE() << "no request of method " << m;
  return 0;
}

std::string Notify(int apiver, U32 id, const char* method, const std::string& values)
{
  // The values are pasted in as they are, so the caller passes a complete JSON object. A report
  // carries the id of the request that subscribed to it, which is why tests get it from g_out.
  return "{\"apiver\":" + std::to_string(apiver) + ",\"id\":" + std::to_string(id) + ",\"type\":\"varekMsgNotify\",\"method\":\"" +
         method + "\",\"notify\":" + values + "}";
}
std::string Reply(int apiver, U32 id, const char* method, const char* result, const std::string& values)
{
  // Differs from a report in its type, in the quoted result code and in the values sitting under
  // "output" instead of "notify".
  return "{\"apiver\":" + std::to_string(apiver) + ",\"id\":" + std::to_string(id) + ",\"type\":\"varekMsgRsp\",\"method\":\"" +
         method + "\",\"result\":\"" + result + "\",\"output\":" + values + "}";
}

class AnchorProfile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { U_CONVERT_vInitialiseConversionUtility(); }
  void SetUp() override
  {
    // State is emptied first, then the recording hooks go in, then both profiles register their
    // callbacks. The recorders are cleared last, so nothing from the setup itself counts in a
    // test.
    db_test::EmptyDatabase();
    U_BLUETOOTH_ANCHOR_vResetForTest();
    U_BLUETOOTH_VAREK_vResetForTest();
    U_ACC_SEAM_vSetBluetoothCalls(&kCalls);
    U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback();
    U_VAREK_CONTROL_PROFILE_vSetupVarekCallback();
    g_out.clear(), g_events.clear(), g_devices.clear(), g_more.clear();
  }
  void TearDown() override
  {
    // The hooks come out before the resets, so the resets run without the recorders.
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    U_BLUETOOTH_ANCHOR_vResetForTest();
    U_BLUETOOTH_VAREK_vResetForTest();
    db_test::EmptyDatabase();
  }
};

TEST_F(AnchorProfile, ALinkStartsWithTheSubscriptionsInOrder)
{
  U_ANCHOR_CONTROL_PROFILE_vSetDefaultAnchorName();
  EXPECT_STREQ(U_ANCHOR_CONTROL_PROFILE_pGetLeftAnchorName(), "Skarvo");
  // The arguments are address, socket and channel. The socket number 7 is only a filler here,
  // since control messages end in ProfileHook.
  U_ANCHOR_CONTROL_PROFILE_vInit(kAddr, 7, 3);
  // The order is part of the check. Only the two right-hand sensitivities are also read with a
  // Get; the other entries are subscriptions.
  const std::vector<varekMethod> expected = {
      varekMethodNotifyVarekState,        varekMethodNotifyVarekMode,           varekMethodNotifyAccessoryPower,
      varekMethodNotifyActiveAnchoring,   varekMethodNotifyAnchorSpeed,         varekMethodNotifyMediumSpeed,
      varekMethodNotifyLowSpeed,          varekMethodNotifyHighSpeed,           varekMethodNotifyDeploySensitivity,
      varekMethodNotifyDeploySensitivityRight, varekMethodGetDeploySensitivityRight, varekMethodNotifyStowSensitivity,
      varekMethodNotifyStowSensitivityRight,   varekMethodGetStowSensitivityRight,   varekMethodNotifyDatabaseItem};
  ASSERT_EQ(g_out.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(g_out[i].eVarekMethod, expected[i]) << i;
    // Ids run on without gaps from the reset in SetUp: the first of the 15 requests has 1001, the
    // last 1015.
    EXPECT_EQ(g_out[i].u32MsgId, 1001 + i) << i;
  }
  // The generic item subscription names its item by key in the parameters, not by method.
  EXPECT_EQ(g_out.back().sVarekParams.fcid, FCC("CLBA"));
  // The address is given highest byte first, so the last byte of kAddr ends up in BD_ADDR0.
  EXPECT_EQ(U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress()->addr.BD_ADDR0, 0x66);
  EXPECT_EQ(U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress()->nChannel, 3);
  EXPECT_STREQ(U_ANCHOR_CONTROL_PROFILE_pGetRightAnchorName(), "Anchor");
  g_out.clear();
  U_VAREK_CONTROL_PROFILE_vInit(kAddr, 8, 2);
  // Unlike the newer generation, each subscription is followed at once by a Get of the same value.
  const std::vector<varekMethod> older = {varekMethodNotifyVarekState,    varekMethodGetVarekState,
                                          varekMethodNotifyVarekMode,     varekMethodGetVarekMode,
                                          varekMethodNotifyVarekDepth,    varekMethodGetVarekDepth,
                                          varekMethodNotifyVarekLeds,     varekMethodGetVarekLeds,
                                          varekMethodNotifyAccessoryPower, varekMethodGetAccessoryPower};
  ASSERT_EQ(g_out.size(), older.size());
  for (size_t i = 0; i < older.size(); i++) EXPECT_EQ(g_out[i].eVarekMethod, older[i]) << i;
  EXPECT_EQ(g_out[0].u32ApiVer, 1u);
  EXPECT_STREQ(U_VAREK_CONTROL_PROFILE_pGetLeftVarekName(), "Varek");
  // the older re-read asks depth and lights and none of the speeds
  g_out.clear();
  // The re-read sends Gets only, without subscribing again, and adds the device info that the
  // start sequence doesn't ask for.
  U_VAREK_CONTROL_PROFILE_vReInitSettings();
  std::vector<varekMethod> reread;
  for (const varekMessage& m : g_out) reread.push_back(m.eVarekMethod);
  EXPECT_EQ(reread, (std::vector<varekMethod>{varekMethodGetVarekState, varekMethodGetVarekMode, varekMethodGetVarekDepth,
                                              varekMethodGetVarekLeds, varekMethodGetAccessoryPower, varekMethodGetDeviceInfo}));
}

TEST_F(AnchorProfile, StateReportsKeepAStopWhileDeploying)
{
  U_ANCHOR_CONTROL_PROFILE_vInit(kAddr, 7, 3);
  U_VAREK_CONTROL_PROFILE_vInit(kAddr, 8, 2);
  const U32 newer = IdOf(varekMethodNotifyVarekState);
  U32 older = 0;
  // Both profiles have written to g_out by now, so the version is compared along with the method.
  for (const varekMessage& m : g_out)
    if (m.u32ApiVer == 1 && m.eVarekMethod == varekMethodNotifyVarekState) older = m.u32MsgId;
  // Each row gives the reported states and the item values wanted when both sides start at 6. In
  // the second row the left goes to 3 for deployed, while deploying with break leaves the right at
  // 6.
  const struct {
    bool older;
    const char *left, *right;
    U32 wantLeft, wantRight;
  } cases[] = {
      {false, "varekStateDeploying", "varekStateDeploying", 6, 6},
      {false, "varekStateDeployed", "varekStateDeployingBreak", 3, 6},
      {true, "varekStateDeploying", "varekStateRetracting", 6, 4},
      {true, "varekStateNotAvailable", "varekStateDeploying", 8, 6},
  };
  for (const auto& c : cases) {
    // Both sides are put back to 6 for every row, because the row before may have changed them, as
    // the third does with 4 on the right.
    H_DATABASE_bUpdateValueU32(FCC("CBTL"), 6, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CBTR"), 6, P_NORMAL);
    const std::string values = std::string("{\"leftState\":\"") + c.left + "\",\"rightState\":\"" + c.right + "\"}";
    FromAnchor(c.older, Notify(c.older ? 1 : 2, c.older ? older : newer, "notifyVarekState", values));
    EXPECT_EQ(Item("CBTL"), c.wantLeft) << c.left;
    EXPECT_EQ(Item("CBTR"), c.wantRight) << c.right;
  }
  // the older generation has no deploying-with-break; a stored stop gives way to the newer's break
  H_DATABASE_bUpdateValueU32(FCC("CBTL"), 6, P_NORMAL);
  // Calling the callback directly skips framing and parsing. The 6 it leaves behind is the
  // starting value for the older profile's call below, so the order of the two matters.
  U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback(nullptr, 0, varekMsgNotify, varekMethodNotifyVarekState, varekResultSuccess,
                                                varekStateDeployingBreak, varekStateHome, nullptr);
  EXPECT_EQ(Item("CBTL"), 6u);
  U_VAREK_CONTROL_PROFILE_iVarekStateCallback(nullptr, 0, varekMsgNotify, varekMethodNotifyVarekState, varekResultSuccess,
                                              varekStateDeployingBreak, varekStateDeploying, nullptr);
  EXPECT_EQ(Item("CBTL"), 9u);
}

TEST_F(AnchorProfile, ReportsBecomeItemsAndOnlyReportsWithValues)
{
  U_ANCHOR_CONTROL_PROFILE_vInit(kAddr, 7, 3);
  FromAnchor(false, Notify(2, IdOf(varekMethodNotifyVarekMode), "notifyVarekMode", R"({"mode":"varekModeRoughWater"})"));
  EXPECT_EQ(Item("STAM"), (U32)varekModeRoughWater);
  EXPECT_EQ(g_events, (std::vector<std::string>{"mode 1 before item 99"}));  // the task hears it before the item
  FromAnchor(false, Notify(2, IdOf(varekMethodNotifyAccessoryPower), "notifyAccessoryPower",
                           R"({"leftAccessoryPower":"varekPowerOn","rightAccessoryPower":"varekPowerOff"})"));
  // One side with power is enough for the common item: left on and right off give 1 here, with the
  // sides kept apart in the next two.
  EXPECT_EQ(Item("STAX"), 1u);
  EXPECT_EQ(Item("STXL"), 1u);
  EXPECT_EQ(Item("STXR"), 0u);
  // depths in inches, lights whose type is off or unknown leave the type
  U_ANCHOR_CONTROL_PROFILE_iAnchorDepthCallback(nullptr, 0, varekMsgNotify, varekMethodNotifyVarekDepth, varekResultSuccess,
                                                18, 0, nullptr);
  F32 depth = 0;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("CTDL"), &depth, nullptr, nullptr));
  // The item is kept in metres: 18 inches times 0.0254 is 0.4572. The tolerance allows for single
  // precision.
  EXPECT_NEAR(depth, 0.4572, 1e-6);
  // A known type is stored beforehand so that an overwrite would show. The two intensities must
  // still be taken over in both rounds.
  H_DATABASE_bUpdateValueU32(FCC("STAC"), 2, P_NORMAL);
  for (varekLedType t : {varekLedOff, varekLedUnknown}) {
    U_ANCHOR_CONTROL_PROFILE_iAnchorLedsCallback(nullptr, 0, varekMsgNotify, varekMethodNotifyVarekLeds, varekResultSuccess, t,
                                                 varekIntensityHigh, varekIntensityLow, nullptr);
    EXPECT_EQ(Item("STAC"), 2u);
    EXPECT_EQ(Item("STAB"), (U32)varekIntensityHigh);
    EXPECT_EQ(Item("STAP"), (U32)varekIntensityLow);
  }
  // the low-voltage item follows its own key only
  const U32 clba = IdOf(varekMethodNotifyDatabaseItem);
  // The frame holds a value but no key; its id ties it to the subscription made for CLBA.
  FromAnchor(false, Notify(2, clba, "notifyDatabaseItem", R"({"value":1})"));
  EXPECT_EQ(Item("CLBA"), 1u);
  // The value 0 differs from the stored 1, so a callback that ignored the key would be noticed.
  U_ANCHOR_CONTROL_PROFILE_iAnchorLowVoltageCallback(nullptr, 0, varekMsgNotify, varekMethodNotifyDatabaseItem,
                                                     varekResultSuccess, FCC("XXXX"), 0, nullptr);
  EXPECT_EQ(Item("CLBA"), 1u);
  // a NAK, a time-out and a failure reply change nothing
  FromAnchor(false, "{\"apiver\":2,\"id\":" + std::to_string(IdOf(varekMethodNotifyVarekMode)) +
                        ",\"type\":\"varekMsgNak\",\"method\":\"notifyVarekMode\"}");
  U_ANCHOR_CONTROL_PROFILE_iAnchorStateCallback(nullptr, 0, varekMsgRsp, varekMethodGetVarekState, varekResultTimeout,
                                                varekStateUnknown, varekStateUnknown, nullptr);
  // A definite speed is passed along with the failure, so the missing IRSP item below shows that
  // the result code decides, not the value.
  U_ANCHOR_CONTROL_PROFILE_iAnchorSpeedCallback(nullptr, 0, varekMsgRsp, varekMethodGetAnchorSpeed, varekResultFailure,
                                                varekSpeedHigh, nullptr);
  EXPECT_EQ(Item("STAM"), (U32)varekModeRoughWater);
  EXPECT_EQ(Item("CBTL"), 0xDEADu);
  EXPECT_EQ(Item("IRSP"), 0xDEADu);
  // Still the single event from the mode report at the top: the NAK didn't reach the mode hook.
  EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(AnchorProfile, DeviceListsRenameOnlyTheAnchorsOfTheirSide)
{
  U_ANCHOR_CONTROL_PROFILE_vInit(kAddr, 7, 3);
  U_VAREK_CONTROL_PROFILE_vInit(kAddr, 8, 2);
  const BD_ADDR_t a = {1, 2, 3, 4, 5, 6};
  // Varies only what decides a rename: peer type, side, name and result. The cast is there because
  // the callback takes a non-const address.
  auto newer = [&](varekPeerType peer, varekDesignationType side, const char* name, varekResultCode r) {
    U_ANCHOR_CONTROL_PROFILE_iAnchorDeviceInfoCallback(nullptr, 0, varekMsgRsp, varekMethodGetDeviceInfo, r, (BD_ADDR_t*)&a,
                                                       peer, name, "S", 1000, 80, TRUE, side, nullptr);
  };
  // Three entries that must not rename: a left device that is no anchor, an anchor on neither
  // side, and a left device of unknown type.
  newer(varekPeerTypeFootswitch, varekDesignationLeft, "Foot", varekResultSuccess);
  newer(varekPeerTypeSkarvo, varekDesignationPeripheral, "Hub", varekResultSuccess);
  newer(varekPeerTypeUnknown, varekDesignationLeft, "Ghost", varekResultSuccess);
  EXPECT_STREQ(U_ANCHOR_CONTROL_PROFILE_pGetLeftAnchorName(), "Anchor");
  newer(varekPeerTypeSkarvo, varekDesignationLeft, "Port anchor", varekResultSuccess);
  // The closing result code still carries a device, which is listed and renames its side. The
  // 40-letter name is cut to 31 characters.
  newer(varekPeerTypeVarek, varekDesignationRight, std::string(40, 'R').c_str(), varekResultNoMoreDevices);
  EXPECT_STREQ(U_ANCHOR_CONTROL_PROFILE_pGetLeftAnchorName(), "Port anchor");
  EXPECT_EQ(std::string(U_ANCHOR_CONTROL_PROFILE_pGetRightAnchorName()), std::string(31, 'R'));
  ASSERT_EQ(g_devices.size(), 4u);  // not the unknown one
  // Only the entry with the no-more-devices result clears the flag, which tells the receiver that
  // the list is complete.
  EXPECT_EQ(g_more, (std::vector<bool>{true, true, true, false}));
  // the older profile lists a newer anchor without renaming
  U_VAREK_CONTROL_PROFILE_iVarekDeviceInfoCallback(nullptr, 0, varekMsgRsp, varekMethodGetDeviceInfo, varekResultSuccess,
                                                   (BD_ADDR_t*)&a, varekPeerTypeSkarvo, "New", "S", 1, 1, TRUE,
                                                   varekDesignationLeft, nullptr);
  EXPECT_STREQ(U_VAREK_CONTROL_PROFILE_pGetLeftVarekName(), "Varek");
  EXPECT_EQ(g_devices.size(), 5u);
}

TEST_F(AnchorProfile, CommandsAndUpdateBlocks)
{
  U_ANCHOR_CONTROL_PROFILE_vInit(kAddr, 7, 3);
  g_out.clear();
  U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity(3, varekTargetAll);
  U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity(3, varekTargetRight);
  U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity(3, varekTargetLeft);
  ASSERT_EQ(g_out.size(), 3u);
  // A command for both sides goes out as one message with the right-hand method, the same method
  // as for the right alone. Only the left uses the plain one.
  EXPECT_EQ(g_out[0].eVarekMethod, varekMethodSetDeploySensitivityRight);
  EXPECT_EQ(g_out[1].eVarekMethod, varekMethodSetDeploySensitivityRight);
  EXPECT_EQ(g_out[2].eVarekMethod, varekMethodSetDeploySensitivity);
  // Takes the sender away, so the next command has nowhere to go and must report failure. Setting
  // up the callback again afterwards restores it.
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(nullptr, nullptr);
  EXPECT_FALSE(U_ANCHOR_CONTROL_PROFILE_bSetAnchorMode(varekModeStandard));  // no link to hand it to
  U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback();
  U_ANCHOR_CONTROL_PROFILE_vSetSoftwareVersion(70000);
  // The version is held in 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(U_ANCHOR_CONTROL_PROFILE_u16GetVarekControllerVersion(), 4464);
  EXPECT_EQ(U_ANCHOR_CONTROL_PROFILE_eGetVarekState(), varekStateHome);
  // the last block of a 1300-byte file at offset 1024: 512 bytes, 276 of them the file's
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  // Update blocks are written to the socket itself, not through ProfileHook, so the profile gets
  // one end of a real pair and the test reads the other.
  U_ANCHOR_CONTROL_PROFILE_vInit(kAddr, sv[0], 3);
  // Static, so the lambda below can use it without a capture and still convert to a plain function
  // pointer.
  static std::vector<U8> s_file(1300);
  for (size_t i = 0; i < s_file.size(); i++) s_file[i] = (U8)(i * 13 + 1);
  U_ACC_SEAM_vSetVarekUpdate([](U8* buf, int nSize, int numBytes, varekResultCode r) -> BOOLEAN {
    // TRUE ends the transfer, on any result but success or once the offset reaches the file size;
    // FALSE says that a block was filled.
    if (r != varekResultSuccess || numBytes >= (int)s_file.size()) return TRUE;
    // At offset 1024 this is min(512, 1300 - 1024) = 276, and the rest of the buffer is left
    // untouched.
    const int n = std::min(nSize, (int)s_file.size() - numBytes);
    memcpy(buf, s_file.data() + numBytes, (size_t)n);
    return FALSE;
  });
  U_ANCHOR_CONTROL_PROFILE_vStartSwUpdate(1300);
  const U32 id = IdOf(varekMethodStartSwUpdate);
  // Each success reply names the offset for the next block: 512 fetches bytes 512 to 1023, 1024
  // the last 276. The completion reply sends nothing more.
  FromAnchor(false, Reply(2, id, "startSwUpdate", "varekResultSuccess", R"({"numBytes":512})"));
  FromAnchor(false, Reply(2, id, "startSwUpdate", "varekResultSuccess", R"({"numBytes":1024})"));
  FromAnchor(false, Reply(2, id, "startSwUpdate", "varekResultUpdateComplete", R"({"numBytes":1300})"));
  std::vector<U8> got(2048);
  // The blocks are written during the replies above, so they are already waiting. Not blocking
  // turns a missing block into a failed count instead of a hang, and the 2048-byte buffer leaves
  // room to notice an extra one.
  const ssize_t n = recv(sv[1], got.data(), got.size(), MSG_DONTWAIT);
  ASSERT_EQ(n, 1024);
  EXPECT_EQ(memcmp(got.data() + 512, s_file.data() + 1024, 276), 0);
  // Blocks go out at full size, so the last 236 bytes repeat what the block before left there,
  // file bytes 788 to 1023.
  EXPECT_EQ(memcmp(got.data() + 512 + 276, s_file.data() + 512 + 276, 512 - 276), 0);  // the buffer's earlier tail
  // The fixture's TearDown doesn't remove the update source, so the test does it here.
  U_ACC_SEAM_vSetVarekUpdate(nullptr);
  close(sv[0]), close(sv[1]);
}

}  // namespace
