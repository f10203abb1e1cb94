// The JSON reader beside json-c reading the same texts (the "ratio" counter: ours over json-c's,
// timed in turn): the phone app's requests as its JSON library writes them, an anchor's 1 KB
// reply, and a 916 kB document of the reader's largest shapes; and the newer anchors' composer on
// a getDeviceInfo reply. Counters: the bytes read and the nodes built (json-c: the values), so
// that a benchmark whose work vanished shows it.
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <cstring>
#include <string>

#include "bench_peer.h"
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

// The phone app's upload_file request (about 400 bytes), blanks after the colons and commas.
std::string PhoneUploadRequest(void)
{
  return "{\"request_type\": \"upload_file\", \"id\": \"f-ORNAX_UNIT.bin\", \"storage_name\": \"sdcard1\", "
         "\"type\": \"software_update\", \"file\": \"phone/ORNAX_UNIT.bin\", \"file_info\": {\"size\": 4194304, "
         "\"compression_format\": \"none\", \"timeout\": 5000}, \"transfer_info\": {\"sha1\": "
         "\"56fa26b0520489a4d85ba5e4b9ac55edfe3d3314\", \"size\": 4194304, \"model\": \"Ornax 9 SI GPS\"}}";
}

// Its upload_product request: a lake's twelve files with their sizes and digests (about 1.6 kB).
std::string PhoneProductRequest(void)
{
  std::string text = "{\"request_type\": \"upload_product\", \"id\": \"p-1\", \"device_id\": \"3f2a9c1d-77b0\", "
                     "\"product_id\": \"lake-7\", \"files\": [";
  for (int i = 0; i < 12; i++)
    text += std::string(i ? ", " : "") + "{\"file\": \"Lac Cl\\u00e9ment/area/part" + std::to_string(i) +
            ".dat\", \"size\": " + std::to_string(100000 + 7919 * i) +
            ", \"sha1\": \"a9993e364706816aba3e25717850c26c9cd0d89d\"}";
  return text + "]}";
}

// 916 kB: 200 products of 34 files each and a note of 680 characters, every container within the
// reader's 200 members, numbers integer and real (some with exponents), names with escapes.
std::string LargeDocument(void)
{
  std::string text = "{\"apiver\": \"1.1\", \"id\": \"r-1\", \"products\": [";
  for (int p = 0; p < 200; p++) {
    text += std::string(p ? ", " : "") + "{\"product_id\": \"lake-" + std::to_string(p) +
            "\", \"name\": \"Lac Cl\\u00e9ment \\\"" + std::to_string(p) + "\\\"\", \"version\": 2.5e1, \"owned\": true, "
            "\"expires\": null, \"note\": \"" + std::string(680, 'n') + "\", \"files\": [";
    for (int f = 0; f < 34; f++)
      text += std::string(f ? ", " : "") + "{\"file\": \"area/part" + std::to_string(f) + ".dat\", \"size\": " +
              std::to_string(1000 + 37 * f + p) + ", \"scale\": 0." + std::to_string(125 + f) +
              ", \"sha1\": \"56fa26b0520489a4d85ba5e4b9ac55edfe3d3314\"}";
    text += "]}";
  }
  return text + "]}";
}

int Nodes(JSON_decoder jo)
{
  int n = 1;
  if (JSON_util_get_type(jo) == JSON_TYPE_OBJECT || JSON_util_get_type(jo) == JSON_TYPE_ARRAY)
    for (int i = 0; i < JSON_util_get_child_count(jo); i++) n += Nodes(JSON_util_get_child(jo, i));
  return n;
}

int Values(json_object* jo)
{
  int n = 1;
  if (json_object_is_type(jo, json_type_object)) {
    json_object_object_foreach(jo, key, value)
    {
      (void)key;
      n += Values(value);
    }
  } else if (json_object_is_type(jo, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(jo); i++) n += Values(json_object_array_get_idx(jo, i));
  }
  return n;
}

// Parse and free; the tree's nodes counted once, outside the timed loop.
void ReadBesideJsonC(benchmark::State& state, const std::string& text)
{
  auto ours = [&] {
    JSON_decoder root = new_JSON_decoder(text.c_str());
    benchmark::DoNotOptimize(root);
    JSON_decoder_done(root);
  };
  auto peer = [&] {
    json_object* root = json_tokener_parse(text.c_str());
    benchmark::DoNotOptimize(root);
    json_object_put(root);
  };
  for (auto _ : state) ours();
  JSON_decoder root = new_JSON_decoder(text.c_str());
  json_object* theirs = json_tokener_parse(text.c_str());
  state.counters["bytes"] = (double)text.size();
  state.counters["nodes"] = root != nullptr ? Nodes(root) : 0;
  state.counters["values"] = theirs != nullptr ? Values(theirs) : 0;
  JSON_decoder_done(root);
  json_object_put(theirs);
  state.counters["ratio"] = BENCH_dMedianRatio(ours, peer, text.size() > 100000 ? 31 : 1001);
}

void BM_JsonReadPhoneUploadRequest(benchmark::State& state) { ReadBesideJsonC(state, PhoneUploadRequest()); }
BENCHMARK(BM_JsonReadPhoneUploadRequest);

void BM_JsonReadPhoneProductRequest(benchmark::State& state) { ReadBesideJsonC(state, PhoneProductRequest()); }
BENCHMARK(BM_JsonReadPhoneProductRequest);

void BM_JsonReadAnchorFrame(benchmark::State& state) { ReadBesideJsonC(state, AnchorFrame()); }
BENCHMARK(BM_JsonReadAnchorFrame);

void BM_JsonReadLargeDocument(benchmark::State& state) { ReadBesideJsonC(state, LargeDocument()); }
BENCHMARK(BM_JsonReadLargeDocument)->Unit(benchmark::kMillisecond);

// json-c alone on the same texts, for their times beside ours.
void BM_JsonCRead(benchmark::State& state)
{
  const std::string texts[] = {PhoneUploadRequest(), PhoneProductRequest(), AnchorFrame(), LargeDocument()};
  const std::string& text = texts[state.range(0)];
  for (auto _ : state) {
    json_object* root = json_tokener_parse(text.c_str());
    benchmark::DoNotOptimize(root);
    json_object_put(root);
  }
  state.counters["bytes"] = (double)text.size();
}
BENCHMARK(BM_JsonCRead)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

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
