// libFuzzer target of the chart file source: any bytes as a one-segment chart file, opened
// by path, with a test key: the metadata, both dictionary languages and every entry of the
// installed dictionary, every chain walked by a processor that reads every presentation and
// enumeration record it meets, the block lookups, feature tables and tide readers. Exceptions
// of the engine are the expected answer to bad bytes; a crash, a hang, a leak or an
// out-of-bounds access is a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <QString>

#include "TavAreaDefinition.h"
#include "TavColorTable.h"
#include "TavEnumCollection.h"
#include "TavException.h"
#include "TavFileSourceFile.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

using TavFuzz::Guarded;

// Reads every presentation record it is given; the records' errors end the block only.
class Reader : public TavBlockProcessorInterface {
 public:
  bool CheckBlockId(TavBlockId) override { return true; }
  bool ProcessBlock(QSharedPointer<TavBlock> block, Int64, QSharedPointer<TavFileSource> source) override
  {
    Guarded([&] { TavColorTable t(block); t.Color(0); });
    Guarded([&] {
      const TavAreaDefinition a(block);
      if (a.Count() > 0) a.GetBrush(a.Count() - 1, TavColorTablePtr());
    });
    Guarded([&] {
      if (block->blockId() == TavBlockId_EncAttributeEnums) {
        const TavEnumCollectionPtr enums = source->GetTavEnumCollection(block, source->GetDictionary());
        for (int code : {0, 75, 113}) enums->GetEnum(code).GetText(1);
      }
    });
    Guarded([&] { source->GetTavEncMarinerSettings(block); });
    return ++m_blocks < 64;
  }

 private:
  int m_blocks = 0;
};

void Metadata(TavFileSourceFile& s)
{
  s.BuildNumber();
  s.EngineeringRev();
  s.PartNumberText();
  s.PartNumber();
  s.ChartName();
  s.PartName();
  s.ChartDataSize();
}

void Dictionaries(TavFileSourceFile& s, const TavFileHeaderStruct& h)
{
  for (int language : {1, 0}) Guarded([&] { s.SetLanguage(h.DictionaryOffset, DictionaryLanguage(language)); });
  Guarded([&] {
    const TavDictionaryPtr d = s.GetDictionary();
    if (d.isNull()) return;
    for (Int32 i = -1; i <= std::min<Int32>(d->Count(), 300); ++i) {
      d->Lookup(i);
      d->GetBytes(i);
    }
  });
  Guarded([&] { s.GetDictionary(h.PresentationOffset, TavBlockId_EncAttributeAcronyms, DictionaryLanguage(0)); });
  Metadata(s);
}

void Chains(TavFileSourceFile& s, const TavFileHeaderStruct& h)
{
  const Int64 heads[] = {h.TileOffset,          h.PresentationOffset,    h.FeatureOffset,
                         h.DictionaryOffset,    h.InfoOffset,            h.DownloadStateOffset,
                         h.EmbeddedFilesOffset, h.ReservedSegmentsOffset, h.TidesAndCurrentsOffset,
                         h.MetadataOffset,      TavFileHeaderStruct::StoredSize};
  for (Int64 head : heads) {
    Guarded([&] { s.GetBlocks(head, QSharedPointer<Reader>(new Reader)); });
    Guarded([&] { s.GetBlockHeader(head, TavBlockId_Test); });
    Guarded([&] { s.GetBlock(head, TavBlockId_EncAttributeEnums); });
    Guarded([&] { s.GetBlockData(head, 64, 8); });
  }
  Guarded([&] { s.GetFeatureTable(h.FeatureOffset, s.GetDictionary()); });
  Guarded([&] { s.GetEncFeatureTable(h.FeatureOffset, s.GetDictionary()); });
  Guarded([&] { s.GetTideStationReader(h.TidesAndCurrentsOffset); });
  Guarded([&] { s.GetMoonPhases(h.TidesAndCurrentsOffset); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = (qInstallMessageHandler(TavFuzz::Quiet), true);
  (void)quiet;
  const int fd = memfd_create("chart", 0);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) abort();
  const QString path = QString("/proc/self/fd/%1").arg(fd);
  Guarded([&] {
    const QSharedPointer<TavFileSourceFile> source = TavFileSourceFile::Create(path);
    source->SetKey(TavContentKeyPtr(new TavContentKey(QByteArray(32, '\x4b'), QByteArray(16, '\x17'))));
    Metadata(*source);
    TavFileHeaderStruct header;
    source->GetFileHeader(&header, TavFileHeaderStruct::StoredSize);
    Dictionaries(*source, header);
    Chains(*source, header);
  });
  close(fd);
  return 0;
}
