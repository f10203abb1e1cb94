// libFuzzer target of feature definitions and features: any bytes as a plain and as an ENC
// feature-definitions block, every definition read from them used in full; and any bytes as
// the values of features under the writer's sample definitions (every attribute kind, plain
// and ENC, with and without S-52 instructions), each built feature asked every depth
// question. Exceptions of the engine are the expected answer to bad bytes; a crash, a leak or
// an out-of-bounds access is a fault.
#include <QBuffer>
#include <QDataStream>

#include "TavEncFeatureDefinition.h"
#include "TavException.h"
#include "TavFeature.h"
#include "gen_tavchart.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

class Texts : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return index >= 0 && index < 4096 ? QString("t%1").arg(index) : QString(); }
  Int32 Count() override { return 4096; }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32) override { return {}; }
  QByteArray GetBytes(UInt32) override { return {}; }
};

const TavDictionaryPtr& Dictionary()
{
  static const TavDictionaryPtr texts(new Texts);
  return texts;
}

TavQBufferPtr Open(const QByteArray& bytes)
{
  TavQBufferPtr buffer(new QBuffer);
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

void Ask(const TavFeaturePtr& f)
{
  static const TavViewOptionsPtr filters = [] {
    TavViewOptionsPtr o(new TavViewOptions);
    for (int type = 0; type < 22; ++type) o->addDepthFilter(type, TavDepthRange(TavDepth(0), TavDepth(200000)));
    o->setOffsetMeters(-1.5);
    return o;
  }();
  f->EncObjl();
  f->isEncObjlNavAid();
  f->isEncGroup1Feature();
  f->textLabel();
  f->hasTavDepth();
  f->tavDepth();
  f->hasTavShallowDepth();
  f->tavShallowDepth();
  f->hasTavDeepDepth();
  f->tavDeepDepth();
  f->hazardTavDepth();
  f->hazardDepth();
  f->encAttribute(TavEncAttributeAcronym_DRVAL1);
  f->dataCreditText(Dictionary());
  for (const TavViewOptionsPtr& options : {TavViewOptionsPtr(), filters}) {
    try {
      f->depth();
    } catch (const TavException&) {
    }
    try {
      f->shouldDrawContour(options);
    } catch (const TavException&) {
    }
  }
}

void Use(TavFeatureDefinition& d, const QByteArray& rest)
{
  d.name();
  d.featureName();
  d.definition();
  for (int i = 0; i < d.s52SymbologyCount(); ++i) d.S52InstructionIndex(unsigned(i));
  try {
    Ask(TavFeature::Create(TavFeatureDefinitionPtr(&d, [](TavFeatureDefinition*) {}), rest, Dictionary(), Dictionary()));
  } catch (const TavException&) {
  }
}

template <class Definition>
void ReadBlock(const QByteArray& bytes)
{
  const TavQBufferPtr buffer = Open(bytes);
  for (int i = 0; i < 64 && !buffer->atEnd(); ++i) {
    try {
      Definition d(buffer, Dictionary());
      Use(d, bytes.mid(buffer->pos()));
    } catch (const TavException&) {
      return;
    }
  }
}

std::vector<TavFeatureDefinitionPtr> SampleDefinitions()
{
  std::vector<TavFeatureDefinitionPtr> list;
  for (bool enc : {false, true})
    for (GenTavChart::FeatureDefinition d : GenTavChart::SampleFeatureDefinitions(enc)) {
      list.push_back(TavFeatureDefinitionPtr::create(
          Open(QByteArray::fromStdString(GenTavChart::FeatureDefinitionRecord(d))), Dictionary()));
      d.s52.clear();
      list.push_back(TavFeatureDefinitionPtr::create(
          Open(QByteArray::fromStdString(GenTavChart::FeatureDefinitionRecord(d))), Dictionary()));
    }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = (qInstallMessageHandler(TavFuzz::Quiet), true);
  (void)quiet;
  static const std::vector<TavFeatureDefinitionPtr> samples = SampleDefinitions();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  ReadBlock<TavFeatureDefinition>(bytes);
  ReadBlock<TavEncFeatureDefinition>(bytes);
  for (const TavFeatureDefinitionPtr& d : samples) {
    try {
      Ask(TavFeature::Create(d, bytes, Dictionary(), Dictionary()));
    } catch (const TavException&) {
    }
    QDataStream stream(bytes);
    for (int i = 0; i < 8 && !stream.atEnd(); ++i) {
      try {
        Ask(TavFeature::Create(d, stream, Dictionary(), Dictionary()));
      } catch (const TavException&) {
        break;
      }
    }
  }
  return 0;
}
