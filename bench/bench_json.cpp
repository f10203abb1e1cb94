// The JSON reader on a 1 KB anchor frame, beside json-c reading the same text, and the newer
// anchors' composer on a getDeviceInfo reply. Counters: the bytes read and the nodes built, the
// bytes composed, so that a benchmark whose work vanished shows it.
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <cstring>
#include <string>

#include "u_JSON_decoder.h"
#include "u_bluetooth_anchor.h"

namespace {

// A response of about 1 KB: a device listing with transfer data, as an anchor sends it.
std::string AnchorFrame(void)
{
  std::string text = "{\n   \"apiver\" : 2,\n   \"id\" : 1001,\n   \"type\" : \"varekMsgRsp\",\n"
                     "   \"method\" : \"readLog\",\n   \"result\" : \"varekResultSuccess\",\n   \"output\" : {\n"
                     "      \"macAddress\" : \"00:1A:2B:3C:4D:5E\",\n      \"transferData\" : [\n";
  for (int i = 0; i < 6; i++) text += std::string(i ? ",\n" : "") + "         \"" + std::string(128, 'Q') + "\"";
  text += "\n      ]\n   }\n}\n";
  return text;
}

int Nodes(JSON_decoder jo)
{
  int n = 1;
  if (JSON_util_get_type(jo) == JSON_TYPE_OBJECT || JSON_util_get_type(jo) == JSON_TYPE_ARRAY)
    for (int i = 0; i < JSON_util_get_child_count(jo); i++) n += Nodes(JSON_util_get_child(jo, i));
  return n;
}

void BM_JsonReadAnchorFrame(benchmark::State& state)
{
  const std::string text = AnchorFrame();
  int nodes = 0;
  for (auto _ : state) {
    JSON_decoder root = new_JSON_decoder(text.c_str());
    nodes = root != nullptr ? Nodes(root) : 0;
    JSON_decoder_done(root);
  }
  state.counters["bytes"] = (double)text.size();
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_JsonReadAnchorFrame);

void BM_JsonCReadAnchorFrame(benchmark::State& state)
{
  const std::string text = AnchorFrame();
  int members = 0;
  for (auto _ : state) {
    json_object* root = json_tokener_parse(text.c_str());
    members = root != nullptr ? json_object_object_length(root) : 0;
    json_object_put(root);
  }
  state.counters["bytes"] = (double)text.size();
  state.counters["members"] = members;
}
BENCHMARK(BM_JsonCReadAnchorFrame);

void BM_AnchorComposeDeviceInfo(benchmark::State& state)
{
  varekMessage msg;
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  msg.eVarekHeaderMask = varekHeaderMaskRsp;
  msg.u32ApiVer = 2;
  msg.u32MsgId = 1001;
  msg.eMsgType = varekMsgRsp;
  msg.eVarekMethod = varekMethodGetDeviceInfo;
  msg.eVarekResult = varekResultSuccess;
  varekParams& p = msg.sVarekParams;
  for (int bit : {8, 14, 15, 16, 17, 19, 20, 21}) p.eVarekParamMask |= (U64)1 << bit;
  p.eDesignation = varekDesignationPeripheral;
  p.ePeerType = varekPeerTypeOrnax;
  strcpy(p.cDeviceName, "Ornax 9 SI GPS");
  strcpy(p.cSerialNumber, "000001950001");
  p.nVersion = 2310;
  p.bConnected = TRUE;
  U8 buffer[1024];
  int bytes = 0;
  for (auto _ : state) {
    bytes = U_BLUETOOTH_ANCHOR_nComposeVarekMessage(&msg, buffer, sizeof buffer);
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_AnchorComposeDeviceInfo);

}  // namespace

BENCHMARK_MAIN();
