// libFuzzer target of the in-line test station's line receiver and the numbered tests' argument
// parser: any bytes as if from serial port 2, the station connected. Commands that end the
// process (x), erase the settings (e) or wait on devices the fuzzer has not got (GPS resets,
// e-fuse, user data, map check; the sensor polls with their time-outs, the card, NMEA loop,
// Ethernet and Bluetooth tests) are turned into
// the no-effect command i, so every input runs in microseconds.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "t_inlinetest.h"

static void s_drop(const char*) {}

static bool s_slowTest(const std::string& s, size_t at)
{
  const long n = strtol(s.c_str() + at, nullptr, 10);
  return n == 8 || n == 9 || n == 10 || n == 12 || n == 16 || n == 17 || n == 18 || n == 20 || n == 47;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = [] {
    fuzz_support::InitServices();
    fuzz_support::MakeRoot("inlinetest");
    H_DATABASE_vInit();
    T_INLINETEST_vSetSendForTest(s_drop);
    return true;
  }();
  (void)ready;
  std::string bytes((const char*)data, size);
  for (size_t i = 0; i + 1 < bytes.size(); i++) {
    if (bytes[i] != '#') continue;
    char& letter = bytes[i + 1];
    if (strchr("xegfcm", letter) || (letter == 't' && s_slowTest(bytes, i + 2))) letter = 'i';
  }
  T_INLINETEST_vResetForTest(TRUE);
  T_INLINETEST_vFeedForTest(bytes.data(), bytes.size());
  T_INLINETEST_vTimerForTest();
  T_INLINETEST_vResetForTest(TRUE);
  return 0;
}
