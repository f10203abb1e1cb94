// The accessory identity values: texts from the unit's items with their fallbacks, the iAP2
// parameter groups byte for byte, and the own address from a scripted adapter list.
#include <unistd.h>

#include "bt_fixture.h"
#include "model.h"
#include "u_misc_bluetooth.h"
#include "version.h"

using namespace bt_test;

namespace {

// Checks the identity texts, iAP2 parameter groups and Bluetooth address that the unit reports
// about itself. Tests write database items or a scripted hci0 file, call the fetch functions, and
// compare whole strings or byte vectors. Group and OwnAddress turn the raw output buffers into
// vectors for that comparison. Fallback checks depend on items being absent, so the teardown
// removes what the tests wrote.
class BtIdentity : public ::testing::Test
{
protected:
  void SetUp() override { Root(); }
  void TearDown() override
  {
    unlink(Bt("hci0").c_str());
    // Covers each item id written by a test here; one left out could give a later test a stored
    // value where it expects the fallback.
    for (FOURCHARID id : {FCC("CREV"), FCC("SMDL"), FCC("SEDU"), FCC("SEIU"), FCC("SENU")}) H_DATABASE_vDeleteEntry(id);
  }
  static std::vector<U8> Group(const U8* (*fetch)(int*))
  {
    // A fetch that leaves the length untouched, or sets it to zero or less, yields an empty
    // vector.
    int len = -1;
    const U8* p = fetch(&len);
    return std::vector<U8>(p, p + (len > 0 ? len : 0));
  }
  static std::vector<U8> OwnAddress()
  {
    char a[6];
    // Success is expected in every case, even without an adapter, where the result is six zero
    // bytes.
    EXPECT_TRUE(U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(a));
    return std::vector<U8>(a, a + 6);
  }
};

TEST_F(BtIdentity, HardwareVersionFromRevisionWithItsFallbacks)
{
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchHardwareVersion(), "1.0");
  H_DATABASE_bUpdateValueU32(FCC("CREV"), 0, 2);
  // A stored zero is distinct from a missing item: the text gains a trailing dot.
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchHardwareVersion(), "1.0.");
  H_DATABASE_bUpdateValueU32(FCC("CREV"), 3, 2);
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchHardwareVersion(), "3");
}

TEST_F(BtIdentity, SerialNumberPadsItsThreePartsInOrder)
{
  H_DATABASE_bUpdateValueU32(FCC("SEDU"), 123, 2);
  H_DATABASE_bUpdateValueU32(FCC("SEIU"), 4, 2);
  H_DATABASE_bUpdateValueU32(FCC("SENU"), 56, 2);
  // Widths are five, two and four digits: 123, 4 and 56 give 00123, 04 and 0056.
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSerialNumber(), "00123040056");
  H_DATABASE_vDeleteEntry(FCC("SEIU"));
  // A missing part reads as zero and keeps its width, so the later digits do not shift.
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSerialNumber(), "00123000056");
}

TEST_F(BtIdentity, ModelAndNamesFallBackToTheDefaultModel)
{
  EXPECT_EQ(U_MISC_BLUETOOTH_eFetchModelNumber(), MODEL_DEFAULT);
  // Pins the number itself, so renumbering the model enum fails here.
  EXPECT_EQ((int)MODEL_DEFAULT, 587);
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchModelName(), MODEL_pcFetchModelText(MODEL_DEFAULT));
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_TERN_35_DI_GPS, 2);
  EXPECT_EQ(U_MISC_BLUETOOTH_eFetchModelNumber(), MODEL_TERN_35_DI_GPS);
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchModelName(), "TERN 35 DI GPS");
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchUnitName(), "TERN 35 DI GPS");
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), 0xFFFF, 2);  // no such model
  EXPECT_EQ(U_MISC_BLUETOOTH_eFetchModelNumber(), MODEL_DEFAULT);

  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchFirmwareVersion(), VERSION_pversion_infoGetCurrentVersion()->version);
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchCurrentLanguage(), "en");
  EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSupportedLanguages(), "en");
  EXPECT_GT(strlen(U_MISC_BLUETOOTH_pcFetchManufacturerName()), 0u);
}

TEST_F(BtIdentity, FixedGroupsByteForByte)
{
  EXPECT_TRUE(Group(U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs).empty());
  EXPECT_EQ(Group(U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs), (std::vector<U8>{0xEA, 0x00, 0xEA, 0x01}));
  EXPECT_EQ(Group(U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability), (std::vector<U8>{0}));
  EXPECT_EQ(Group(U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice), (std::vector<U8>{0, 0}));

  // Each parameter is a two-byte length that counts its own four-byte header, a two-byte id, then
  // the data. 0x19 is 4 + 21 name bytes, and the total is 5 + 25 + 5 = 35.
  std::vector<U8> want = {0, 5, 0, 0, 1, 0, 0x19, 0, 1};
  want.insert(want.end(), U_MISC_BLUETOOTH_PROTOCOL_NAME, U_MISC_BLUETOOTH_PROTOCOL_NAME + 21);
  want.insert(want.end(), {0, 5, 0, 2, 0});
  const std::vector<U8> protocol = Group(U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol);
  EXPECT_EQ(protocol.size(), 35u);
  EXPECT_EQ(protocol, want);
}

TEST_F(BtIdentity, TransportGroupEndsWithTheOwnAddressMostSignificantFirst)
{
  WriteFile(Bt("hci0"), "address 00:11:22:33:44:55\n");
  std::vector<U8> want = {0, 6, 0, 0, 0, 1, 0, 0x0E, 0, 1};
  const char name[] = "Bluetooth";
  // sizeof includes the terminating zero, so ten bytes follow the header and the length is 0x0E.
  want.insert(want.end(), name, name + sizeof name);
  // Length 4 is a parameter without data; 0x0A is the header plus six address bytes. The total is
  // 6 + 14 + 4 + 10 = 34.
  want.insert(want.end(), {0, 4, 0, 2, 0, 0x0A, 0, 3, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
  const std::vector<U8> transport = Group(U_MISC_BLUETOOTH_pu8BluetoothTransportComponent);
  EXPECT_EQ(transport.size(), 34u);
  EXPECT_EQ(transport, want);
}

// Which adapter of the list gives the address: the last readable one flagged 0x100; a zero
// address is read by command; no adapter (no hci0 at all) gives six zero bytes.
TEST_F(BtIdentity, OwnAddressFromTheAdapterList)
{
  struct Case {
    const char* list;  // nullptr: no hci0 file
    std::vector<U8> want;
  };
  // Flags are hexadecimal: 101 contains the 0x100 bit, while 1 does not. An unreadable last
  // adapter leaves the earlier address standing.
  const Case cases[] = {
      {nullptr, {0, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0}},
      {"address AA:BB:CC:DD:EE:01\n", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01}},
      {"address AA:BB:CC:DD:EE:01\nflags 1\n", {0, 0, 0, 0, 0, 0}},
      {"device 101 AA:BB:CC:DD:EE:01\ndevice 1 AA:BB:CC:DD:EE:02\n", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01}},
      {"device 100 AA:BB:CC:DD:EE:01\ndevice fail\n", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01}},
      {"device 100 AA:BB:CC:DD:EE:01\ndevice 100 00:00:00:00:00:00 read 12:34:56:78:9A:BC\n",
       {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}},
      {"device 100 00:00:00:00:00:00 read fail\n", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list ? c.list : "(no adapter)");
    // Removes the previous list first, so a nullptr case has no file wherever it stands in the
    // table.
    unlink(Bt("hci0").c_str());
    if (c.list) WriteFile(Bt("hci0"), c.list);
    EXPECT_EQ(OwnAddress(), c.want);
  }
}

}  // namespace
