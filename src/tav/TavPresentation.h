// The presentation of one chart file: its main dictionary and, so far, the ENC attribute
// acronym dictionary of its presentation chain. Themes, colour tables, icon tables and symbol
// sets are not read yet: SelectTheme changes nothing and the icon table sets are empty.
#pragma once

#include <QSet>
#include <QSharedPointer>
#include <QUuid>

#include "TavBlockProcessorInterface.h"
#include "TavContourIntervalSetChecker.h"
#include "TavContourIntervalSetCollection.h"
#include "TavDictionaryInterface.h"
#include "TavFileSource.h"

namespace TavLib {

enum TavThemeType {
  TavThemeType_Unknown = 0,
  TavThemeType_Day = 1,
  TavThemeType_Night = 2,
  TavThemeType_Text = 4,
  TavThemeType_SmallText = 12,
  TavThemeType_LargeText = 20
};

class TavPresentation : public TavBlockProcessorInterface {
 public:
  explicit TavPresentation(TavDictionaryPtr dictionary) : m_dictionary(dictionary) {}

  // The ids 768 to 781 except 770 and 775, 784 to 792, and 800.
  bool CheckBlockId(TavBlockId id) override;
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  bool SelectTheme(const QString& themeName, TavFileSourcePtr fileSource);
  QSet<QUuid> GetAllIconTableUuids(TavFileSourcePtr fileSource);
  QUuid GetQueryIconTableUuid(TavFileSourcePtr fileSource);

  TavDictionaryPtr dictionary() const { return m_dictionary; }

  TavDictionaryPtr m_encAttributeAcronymDictionary;

  // The chart's contour interval sets (empty without a contour-intervals block), and the
  // checker the frame installs for the view's contour interval.
  TavContourIntervalSetCollectionPtr GetContourIntervals() const { return m_contourIntervals; }
  bool hasContourIntervals() const { return !m_contourIntervals.isNull() && m_contourIntervals->count() > 0; }
  void SetTavContourIntervalSetChecker(TavContourIntervalSetCheckerPtr checker)
  {
    m_contourIntervalChecker = std::move(checker);
  }
  TavContourIntervalSetCheckerPtr tavContourIntervalSetChecker() const { return m_contourIntervalChecker; }
  TavContourIntervalSetCollectionPtr m_contourIntervals;
  TavContourIntervalSetCheckerPtr m_contourIntervalChecker;

 private:
  void readContourIntervals(const TavBlockPtr& block, Int64 offset);

  TavDictionaryPtr m_dictionary;
};

using TavPresentationPtr = QSharedPointer<TavPresentation>;

}  // namespace TavLib
