// The texts of one enumerated ENC attribute: one dictionary index per enumeration code (the
// code is the position), 0xFFFFFFFF for a code without text.
#pragma once

#include <QString>
#include <QVector>

#include "TavDictionaryInterface.h"

namespace TavLib {

class TavEnum {
 public:
  static constexpr UInt32 NoText = 0xFFFFFFFF;

  TavEnum() = default;
  TavEnum(UInt32 nameDictionaryIndex, UInt32 descriptionDictionaryIndex, TavDictionaryPtr dictionary);

  int Count() const { return int(m_dictionaryIndices.size()); }
  // The code's text; empty for a code without text or outside 0 .. Count - 1.
  QString GetText(int code) const;
  UInt32 NameDictionaryIndex() const { return m_nameDictionaryIndex; }
  UInt32 DescriptionDictionaryIndex() const { return m_descriptionDictionaryIndex; }
  void setDictionaryIndices(const QVector<unsigned int>& indices) { m_dictionaryIndices = indices; }

 private:
  UInt32 m_nameDictionaryIndex = NoText;
  UInt32 m_descriptionDictionaryIndex = NoText;
  QVector<unsigned int> m_dictionaryIndices;
  TavDictionaryPtr m_dictionary;
};

}  // namespace TavLib
