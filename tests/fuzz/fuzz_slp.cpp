// libFuzzer target of the service-location agent: any bytes as a request to this unit's
// service agent (multicast and to this unit alone, with registrations to match), as a reply to
// one of its own requests, as an attribute list and as a service URL. A reply larger than the
// size limit aborts.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "slp.h"

static void s_done(SLPHandle, SLPError, void*) {}

static void s_registerOnce()
{
  static bool done = false;
  if (done) return;
  done = true;
  static SLPHandle h = nullptr;  // kept for the program's life
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) abort();
  SLPReg(h, "service:gpsStream.vornalith://127.82.0.1:50560/base", 65535, "",
         "(service=gpsStream),(instance=base),(address=127.82.0.1),(port=50560),(unitname=A\\28b\\29),(fix=5),", SLP_TRUE,
         s_done, nullptr);
  SLPReg(h, "service:client.vornalith://127.82.0.1:49152/NULL", 65535, "", "(service=client),keyword", SLP_TRUE, s_done,
         nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_registerOnce();
  U8 reply[SLP_MTU + 64];
  for (BOOLEAN multicast : {FALSE, TRUE}) {
    const U32 n = SLP_u32AnswerRequest(data, (U32)size, 0x0200527F, multicast, 0x0100527F, reply, sizeof reply);
    if (n > SLP_MTU) abort();
    if (n > 0 && !SLP_bReadableReply(reply, n)) abort();  // what the agent writes, the agent reads
  }
  SLP_bReadableReply(data, (U32)size);
  const std::string text((const char*)data, size);
  char* value = nullptr;
  if (SLPParseAttrs(text.c_str(), "unitname", &value) == SLP_OK && !value) abort();
  SLPFree(value);
  SLPSrvURL* url = nullptr;
  if (SLPParseSrvURL(text.c_str(), &url) == SLP_OK && (!url || !url->s_pcHost[0])) abort();
  SLPFree(url);
  return 0;
}
