// The feature table's block checks.
#include "TavFeatureDefinitionTable.h"

#include "TavBlockHeaderStruct.h"
#include "TavException.h"
#include "VectorTileHeaderStruct.h"

namespace TavLib {

TavFeatureDefinitionTable::TavFeatureDefinitionTable(TavDictionaryPtr dictionary, TavQFilePtr tableFile,
                                                     TavQFilePtr valuesFile, DecryptorPtr tableStream,
                                                     DecryptorPtr valuesStream, Int64 blockHeaderSize,
                                                     TavDictionaryPtr encDictionary)
    : m_dictionary(std::move(dictionary)),
      m_encDictionary(std::move(encDictionary)),
      m_tableFile(std::move(tableFile)),
      m_valuesFile(std::move(valuesFile)),
      m_tableStream(std::move(tableStream)),
      m_valuesStream(std::move(valuesStream)),
      m_blockHeaderSize(blockHeaderSize)
{
  const TavBlockHeaderStruct table(m_tableFile);
  const TavBlockHeaderStruct values(m_valuesFile);
  if (table.Compressed() || values.Compressed())
    throw TavException("Compressed feature tables and attribute values are not supported");
  if (table.DataSize() % 8 != 0) throw TavException("Invalid feature table block");
  m_tableSize = table.DataSize();
  m_valuesSize = values.DataSize();
  m_tablePayload = m_tableStream.isNull() ? m_tableFile->pos() : m_tableStream->pos();
  m_valuesPayload = m_valuesStream.isNull() ? m_valuesFile->pos() : m_valuesStream->pos();
}

bool TavFeatureDefinitionTable::ProcessBlock(QSharedPointer<TavLib::TavBlock>, Int64,
                                             QSharedPointer<TavLib::TavFileSource>)
{
  ++m_definitionBlocks;
  return true;
}

void TavFeatureDefinitionTable::loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                                 std::vector<VectorObjectStruct>& filteredObjects,
                                                 const TavViewOptions*)
{
  if (objects != nullptr && objectCount > 0) filteredObjects.assign(objects, objects + objectCount);
}

void TavFeatureDefinitionTable::loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                                 std::vector<VectorObjectStruct>& filteredObjects,
                                                 const TavFeatureStruct*, const QByteArray&,
                                                 const TavViewOptions* viewOptions)
{
  loadFeatureCache(objects, objectCount, filteredObjects, viewOptions);
}

}  // namespace TavLib
