// What every libFuzzer target of the chart engine shares: silence for the engine's log lines,
// and a call whose engine exceptions, the expected answer to bad bytes, are dropped.
#pragma once

#include <QtGlobal>

#include "TavException.h"

namespace TavFuzz {

inline void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

template <class F>
void Guarded(F f)
{
  try {
    f();
  } catch (const TavLib::TavException&) {
  } catch (const TavLib::TavCryptoException&) {
  } catch (const TavLib::TavNotImplementedException&) {
  } catch (const TavLib::TavTideCurrentException&) {
  }
}

}  // namespace TavFuzz
