// Test support of the radar tests: a unit-network message as it arrives, its 72-byte header
// claiming one address and its connection coming from another, rebuilt and handed to a handler
// by the message layer's dispatch, as the radar mailboxes receive it.
#pragma once

#include <string.h>

#include <vector>

#include "gmsg.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "u_radar.h"

namespace radar_test {

// The 17 bytes of a setting change on the wire: version 1, its command, the key's four
// characters, the value word and the valid byte.
inline std::vector<U8> SettingChangeBytes(const char* key, U32 value)
{
  std::vector<U8> p = {1, 0, 0, 0, 138, 0, 0, 0};
  p.insert(p.end(), key, key + 4);
  for (int i = 0; i < 4; ++i) p.push_back((U8)(value >> (8 * i)));
  p.push_back(1);
  return p;
}

// The 12 bytes of a register (flag 1) or unregister request: version 1, the flag and the
// client's identity word.
inline std::vector<U8> RequestBytes(U32 flag, U32 identity)
{
  std::vector<U8> p;
  for (U32 w : {1u, flag, identity})
    for (int i = 0; i < 4; ++i) p.push_back((U8)(w >> (8 * i)));
  return p;
}

// Delivers message `id` with `payload` whose header claims `from` (dotted, port `port`), over a
// connection from `via` (the claimed address when null), to `handler` with descriptor `type`;
// FALSE when the message layer did not hand it over.
inline BOOLEAN Deliver(GMSG_HANDLER_FP handler, const G_DATA_TYPE* type, GMSG_ID_TYPE id, const std::vector<U8>& payload,
                       const char* from, U32 port, const char* via = nullptr)
{
  GMSG_HEADER h = {};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = id;
  h.u32MsgSize = (U32)payload.size();
  GMSG_vMakeSocketAddress(&h.SrcAddress, HP_UDP_u32ParseAddress(from), port);
  h.u64Token = h.__u64ReplyToken = GMSG_TOKEN_NONE;
  U8* bytes = (U8*)H_MEMORY_pvMalloc(GMSG_HEADER_BYTES + payload.size());
  GMSG_vEncodeHeader(&h, bytes);
  if (!payload.empty()) memcpy(bytes + GMSG_HEADER_BYTES, payload.data(), payload.size());
  GMSG_INFO info;
  if (!GMSG_bReceiveSocketAdapter(bytes, GMSG_HEADER_BYTES + (U32)payload.size(), &info)) {
    GMSG_bFree(&info);
    return FALSE;
  }
  info.u32PeerAddress = HP_UDP_u32ParseAddress(via ? via : from);
  const GMSG_MAP_INFO map[] = {{id, handler, type, nullptr, nullptr}, {0, nullptr, nullptr, nullptr, nullptr}};
  GMSG_MAILBOX box = {};
  box.pMsgMapInfoArray = map;
  const BOOLEAN handled = GMSG_bHandleMsg(&box, &info);
  GMSG_bFree(&info);
  return handled;
}

}  // namespace radar_test
