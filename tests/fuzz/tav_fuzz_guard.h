// What every libFuzzer target of the chart engine shares: silence for the engine's log lines,
// and a call whose engine exceptions, the expected answer to bad bytes, are dropped. The debug
// lines stay on, so that their formatting of bad bytes is fuzzed too.
#pragma once

#include <QLoggingCategory>
#include <QtGlobal>

#include "TavException.h"

namespace TavFuzz {

inline const bool g_debugLinesOn = [] {
  QLoggingCategory::setFilterRules(QStringLiteral("ornax.tav.debug=true"));
  return true;
}();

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
