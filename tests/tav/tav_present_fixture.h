// Presentation blocks in memory for the reader tests, and the Gui application they draw text
// with: offscreen, its fonts pinned to a fontconfig file offering only the DejaVu faces, with
// aliases for the families the charts name.
#pragma once

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TavBlock.h"
#include "TavException.h"
#include "gen_tavchart_present.h"
#include "tav_chart_fixture.h"

namespace TavTest {

inline TavLib::TavBlockPtr Blk(TavLib::UInt16 id, const GenTavChart::Bytes& payload, TavLib::byte flags = 0)
{
  return TavLib::TavBlockPtr(new TavLib::TavBlock(Q(payload), TavLib::TavBlockId(id), TavLib::TavBlockFlags(flags), 0));
}

// Before the first Gui application of the program only: later the font set is fixed.
inline void EnsurePinnedFontsGui()
{
  if (QGuiApplication::instance() == nullptr) {
    static QTemporaryDir dir;
    const QString conf = dir.filePath("fonts.conf");
    QFile f(conf);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      QString alias = "<alias><family>%1</family><prefer><family>DejaVu Sans</family></prefer></alias>";
      f.write(QString("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                      "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>%1</cachedir>%2%3</fontconfig>")
                  .arg(dir.filePath("cache"), alias.arg("Myriad Pro"), alias.arg("Arial"))
                  .toUtf8());
      f.close();
      qputenv("FONTCONFIG_FILE", conf.toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tav_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

}  // namespace TavTest
