// The table of a chart file's features: the feature-table block (8 bytes a feature), the
// feature-values block and the feature definitions of the chain. Stand-in of the feature
// subsystem's table: it checks the two blocks and counts what it is given; it yields no feature.
#pragma once

#include <QFile>

#include "DecryptorInterface.h"
#include "TavDictionaryInterface.h"
#include "TavFeatureTableInterface.h"
#include "TavPointers.h"

namespace TavLib {

class TavFeatureDefinitionTable : public TavFeatureTableInterface {
 public:
  // The files are handles of their own at the headers of the two blocks; the streams decrypt
  // their payloads (null for plain blocks). Throws TavException "Compressed feature tables and
  // attribute values are not supported" when either block is compressed, "Invalid feature
  // table block" when the table's size is not a multiple of 8, and the block header's error
  // when a header cannot be read.
  TavFeatureDefinitionTable(TavDictionaryPtr dictionary, TavQFilePtr tableFile, TavQFilePtr valuesFile,
                            DecryptorPtr tableStream, DecryptorPtr valuesStream, Int64 blockHeaderSize,
                            TavDictionaryPtr encDictionary);

  bool CheckBlockId(TavBlockId id) override { return id == TavBlockId_FeatureDefinitions; }
  // Counts the definition blocks and goes on along the chain.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  TavFeaturePtr getFeature(int, bool) override { return {}; }
  void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                        std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions*) override;
  void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                        std::vector<VectorObjectStruct>& filteredObjects, const TavFeatureStruct*, const QByteArray&,
                        const TavViewOptions* viewOptions) override;
  int count() override { return int(m_tableSize / 8); }

  int definitionBlocks() const { return m_definitionBlocks; }
  Int64 tablePayload() const { return m_tablePayload; }
  Int64 valuesPayload() const { return m_valuesPayload; }
  Int64 valuesSize() const { return m_valuesSize; }

 private:
  TavDictionaryPtr m_dictionary;
  TavDictionaryPtr m_encDictionary;
  TavQFilePtr m_tableFile;
  TavQFilePtr m_valuesFile;
  DecryptorPtr m_tableStream;
  DecryptorPtr m_valuesStream;
  Int64 m_blockHeaderSize;
  Int64 m_tableSize = 0;
  Int64 m_valuesSize = 0;
  Int64 m_tablePayload = 0;
  Int64 m_valuesPayload = 0;
  int m_definitionBlocks = 0;
};

}  // namespace TavLib
