// What the chart-information screens show of one object a chart query found: its names, the
// position of its point nearest the query centre, its depth, icon, feature type and categories,
// object index and attribute texts (title and value), gathered from the feature, the chart
// file's dictionary and its presentation. A value: texts and the icon are shared, not copied.
#pragma once

#include <QString>
#include <QUuid>

#include <limits>
#include <vector>

#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavFoundObject.h"
#include "TavQtPointers.h"
#include "TavTypes.h"

namespace TavLib {

struct TavQueryItemAttribute {
  QString title;
  QString description;

  TavQueryItemAttribute() = default;
  TavQueryItemAttribute(QString t, QString d) : title(std::move(t)), description(std::move(d)) {}
  bool operator==(const TavQueryItemAttribute& other) const
  {
    return title == other.title && description == other.description;
  }
};

class TavQueryItem {
 public:
  TavQueryItem() = default;
  // TavException "file lost" when the object's chart file is gone; the presentation's
  // "Index is out of bounds." for a point definition it does not hold. The flags change nothing.
  TavQueryItem(const FoundObjectPtr& foundObject, const TavQueryFlags& queryFlags);

  // One line for logs; every placeholder is filled at once, so texts holding "%1" stay as they are.
  QString ToString() const;
  // Compares the texts, icon index, depth (NaN equal to NaN) and attributes; not the position,
  // icon, uuid, data credit, pop-up text, types, categories or object index.
  bool operator==(const TavQueryItem& other) const;
  bool operator!=(const TavQueryItem& other) const { return !(*this == other); }

  QString resultType;
  Int32 iconIndex = -1;
  QUuid uuid;
  TavQImagePtr icon;
  QString name;
  QString label;
  QString description;
  QString dataCredit;
  QString popUp;
  double latitude = 0;
  double longitude = 0;
  double depth = std::numeric_limits<double>::quiet_NaN();
  Int32 featureType = -1;
  UInt32 categories = 0;
  UInt32 findNearestCategories = 0;
  Int32 objectIndex = -1;
  std::vector<TavQueryItemAttribute> attributes;
};

using TavQueryItems = std::vector<TavQueryItem>;
using TavQueryItemsPtr = QSharedPointer<TavQueryItems>;

}  // namespace TavLib
