// Feature definitions and features from the test-chart writer's definition records and value
// bytes, over a dictionary of numbered texts that counts its look-ups.
#pragma once

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include "TavFeature.h"
#include "TavFeatureDefinition.h"
#include "gen_tavchart.h"
#include "tav_chart_fixture.h"

namespace TavTest {

// Turns a generated definition into a readable feature: its record and value bytes are wrapped in
// memory and handed to the engine's own readers together with a dictionary. Both GetText overloads
// go through Lookup, so one counter covers every way of fetching a text; the GetBytes overloads
// return nothing and are not counted.
class TextDictionary : public TavLib::TavDictionaryInterface {
 public:
  explicit TextDictionary(QStringList texts) : m_texts(std::move(texts)) {}
  QString Lookup(TavLib::Int32 index) override
  {
    // Counted before the range check, so a failed look-up counts too: with three texts, index 3 or
    // -1 returns a null string and still adds one.
    lookups.fetch_add(1);
    return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
  }
  TavLib::Int32 Count() override { return TavLib::Int32(m_texts.size()); }
  TavLib::DictionaryLanguage Language() override { return TavLib::DictionaryLanguage_Unknown; }
  QString GetText(TavLib::Int32 index) override { return Lookup(index); }
  QString GetText(TavLib::UInt32 index) override { return Lookup(TavLib::Int32(index)); }
  QByteArray GetBytes(TavLib::Int32) override { return {}; }
  QByteArray GetBytes(TavLib::UInt32) override { return {}; }
  // Atomic, so look-ups from several threads are all counted.
  std::atomic<int> lookups{0};

 private:
  QStringList m_texts;
};

inline QSharedPointer<TextDictionary> SourceTexts()
{
  QStringList texts;
  for (const auto& e : GenTavChart::SourceDictionary(0).entries) texts.append(QString::fromStdString(e));
  return QSharedPointer<TextDictionary>::create(texts);
}

// An open read-only buffer over the bytes.
inline TavLib::TavQBufferPtr OpenBuffer(const GenTavChart::Bytes& bytes)
{
  TavLib::TavQBufferPtr buffer(new QBuffer);
  // Data goes in before opening, since QBuffer ignores setData while open.
  buffer->setData(Q(bytes));
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

inline TavLib::TavFeatureDefinitionPtr Definition(const GenTavChart::FeatureDefinition& d,
                                                  TavLib::TavDictionaryPtr dictionary = {})
{
  return TavLib::TavFeatureDefinitionPtr::create(OpenBuffer(GenTavChart::FeatureDefinitionRecord(d)), dictionary);
}

// A feature of the definition with the attributes' own values.
inline TavLib::TavFeaturePtr Feature(const GenTavChart::FeatureDefinition& d,
                                     TavLib::TavDictionaryPtr dictionary = SourceTexts())
{
  // One dictionary serves the definition and both arguments here, so its count mixes their
  // look-ups. The default is a new dictionary per call; pass your own to read the count.
  return TavLib::TavFeature::Create(Definition(d, dictionary), Q(GenTavChart::FeatureValues(d.attributes)), dictionary,
                                    dictionary);
}

}  // namespace TavTest
