// The only way the chart engine reads a chart file: blocks by offset and id along their
// chains, the file header, dictionaries, the readers and tables built over particular blocks,
// the engine settings of the chart's directory, the content key, and the chart's metadata.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

#include "DictionaryHeaderStruct.h"
#include "TavBlock.h"
#include "TavBlockProcessorInterface.h"
#include "TavContentKey.h"
#include "TavDictionaryInterface.h"
#include "TavEncMarinerSettings.h"
#include "TavEnumCollection.h"
#include "TavFeatureTableInterface.h"
#include "TavFileHeaderStruct.h"
#include "TavMoonPhasePredictor.h"
#include "TavQuadTreeInterface.h"
#include "TavSettings.h"
#include "TavTideStationReader.h"

namespace TavLib {

class TavFile;

class TavFileSource {
 public:
  virtual TavBlockPtr GetBlock(Int64 offset, TavBlockId id) = 0;
  virtual QByteArray GetBlockData(Int64 offset, int count, int delta) = 0;
  virtual void GetBlocks(Int64 offset, TavBlockProcessorPtr processor) = 0;
  // The tree of the first quad-tree block on the chain from offset, or null.
  virtual TavQuadTreePtr GetQuadTree(QWeakPointer<TavLib::TavFile> file, Int64 offset) = 0;
  virtual TavBlockHeaderStruct GetBlockHeader(Int64 offset, TavBlockId id) = 0;
  virtual void GetFileHeader(TavFileHeaderStruct* destination, int size) = 0;
  virtual DictionaryLanguage SetLanguage(Int64 offset, DictionaryLanguage language) = 0;
  virtual TavDictionaryPtr GetDictionary(Int64 offset, DictionaryLanguage language) = 0;
  virtual TavDictionaryPtr GetDictionary(Int64 offset, TavBlockId id, DictionaryLanguage language) = 0;
  virtual TavDictionaryPtr GetDictionary(TavBlockId id, DictionaryLanguage language) = 0;
  virtual TavDictionaryPtr GetDictionary() = 0;
  virtual QString GetDictionaryEntry(Int32 index) = 0;
  virtual TavFeatureTablePtr GetFeatureTable(Int64 offset, TavDictionaryPtr encDictionary) = 0;
  virtual TavFeatureTablePtr GetEncFeatureTable(Int64 offset, TavDictionaryPtr encDictionary) = 0;
  virtual QSharedPointer<TavLib::TavTideStationReader> GetTideStationReader(Int64 offset) = 0;
  virtual QSharedPointer<TavLib::TavMoonPhasePredictor> GetMoonPhases(Int64 offset) = 0;
  virtual void SetKey(TavContentKeyPtr key) = 0;
  virtual TavSettingsPtr GetTavSettings() = 0;
  virtual TavEncMarinerSettingsPtr GetTavEncMarinerSettings(TavBlockPtr block) = 0;
  virtual TavEnumCollectionPtr GetTavEnumCollection(TavBlockPtr block, TavDictionaryPtr dictionary) = 0;
  virtual QString GetFilename() = 0;
  virtual Int32 SoftwareVersionMajor() = 0;
  virtual Int32 SoftwareVersionMinor() = 0;
  virtual Int32 SoftwareVersionBuild() = 0;
  virtual Int32 SoftwareVersionRevision() = 0;
  virtual QString BuildNumber() = 0;
  virtual QString EngineeringRev() = 0;
  virtual QString PartNumberText() = 0;
  virtual QString PartNumber() = 0;
  virtual UInt32 BuildNumberTimes1000() = 0;
  virtual UInt32 PartNumberMajor() = 0;
  virtual UInt32 PartNumberMinor() = 0;
  virtual TavProductFamily ProductFamily() = 0;
  virtual TavDateTimeStruct CreationTime() = 0;
  virtual TavDateTimeStruct ModificationTime() = 0;
  virtual QString CardType() = 0;
  virtual QString ChartName() = 0;
  virtual QString PartName() = 0;
  virtual Int64 ChartDataSize() = 0;
  virtual ~TavFileSource() = default;
};

using TavFileSourcePtr = QSharedPointer<TavLib::TavFileSource>;

}  // namespace TavLib
