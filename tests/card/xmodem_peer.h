// Test support: the far end of an XMODEM transfer scripted over the byte queues of serial
// port 2, as the serial-port task would fill and drain them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "l_queue.h"
#include "l_timer.h"
#include "u_xmodem.h"

namespace xmodem_test {

inline void ResetQueues()
{
  L_QUEUE_Define(Q_TRANSMIT_UART2, 1, 4096, nullptr, 0);
  L_QUEUE_Define(Q_RECEIVE_UART2, 1, 4096, nullptr, 0);
  L_QUEUE_Purge(Q_TRANSMIT_UART2);
  L_QUEUE_Purge(Q_RECEIVE_UART2);
}

// Up to n bytes the unit sends, each within limitMs.
inline std::string Take(size_t n, TICKS limitMs = 3000)
{
  std::string got;
  U8 b;
  while (got.size() < n && L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &b, limitMs) == 0) got += (char)b;
  return got;
}

inline void Give(const std::string& bytes)
{
  for (char c : bytes) {
    const U8 b = (U8)c;
    L_QUEUE_PutWait(Q_RECEIVE_UART2, &b);
  }
}

inline std::string Byte(int b) { return std::string(1, (char)b); }

// A whole block as a sender frames it.
inline std::string Block(U8 number, const std::string& data, int header = XMODEM_STX)
{
  const U16 crc = U_XMODEM_u16Crc((const U8*)data.data(), data.size());
  return Byte(header) + Byte(number) + Byte(255 - number) + data + Byte(crc >> 8) + Byte(crc & 0xFF);
}

}  // namespace xmodem_test
