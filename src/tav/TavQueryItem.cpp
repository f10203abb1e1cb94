#include "TavQueryItem.h"

#include <cmath>
#include <optional>

#include "TavException.h"
#include "TavFeature.h"
#include "TavFile.h"
#include "WebMercator.h"

namespace TavLib {

namespace {

constexpr UInt16 NoAcronym = 0xFFFF;

// The item's fields an attribute's flags name; false for an attribute to be listed.
bool setField(TavQueryItem& item, TavAttributeBase& attribute)
{
  switch (UInt16(attribute.flags())) {
    case TavAttributeFlag_Point:
      return true;
    case TavAttributeFlag_Depth:
      item.depth = attribute.toDouble();
      return true;
    case TavAttributeFlag_TavDepth:
    case TavAttributeFlag_TavShallowDepth:
    case TavAttributeFlag_TavDeepDepth: {
      const TavDepth d = attribute.toTavDepth();
      item.depth = d.IsValid() ? d.Meters() : std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    case TavAttributeFlag_Name:
      item.name = attribute.toString();
      return true;
    case TavAttributeFlag_Description:
      item.description = attribute.toString();
      return true;
    case TavAttributeFlag_TextLabel:
      item.label = attribute.toString();
      return true;
    case TavAttributeFlag_ObjectIndex:
      item.objectIndex = attribute.toInt();
      return true;
    default:
      return false;
  }
}

// The attribute's description in the dictionary, else its own name.
QString title(TavAttributeBase& attribute, const TavDictionaryPtr& descriptions)
{
  return descriptions.isNull() ? attribute.name() : attribute.name(descriptions);
}

}  // namespace

TavQueryItem::TavQueryItem(const FoundObjectPtr& foundObject, const TavQueryFlags&)
{
  const TavFilePtr file = foundObject->TavFile().toStrongRef();
  if (file.isNull()) throw TavException("file lost");
  const TavFeaturePtr feature = foundObject->VectorObject().feature();
  const TavPresentationPtr presentation = file->GetPresentation();
  featureType = feature->featureType();
  categories = feature->categories();
  findNearestCategories = feature->findNearestCategories();
  if (feature->hasEncObjl() && presentation && presentation->EncObjectDescriptionDictionary())
    description = presentation->EncObjectDescriptionDictionary()->Lookup(Int32(feature->EncObjl()));
  if (feature->hasDataCredit()) dataCredit = file->DictionaryLookup(Int32(feature->dataCreditIndex()));
  QString displayName;
  if (feature->pointDefinitionIndex() >= 0 && presentation) {
    const TavPointDefinitionStruct point = presentation->GetPointDefinition(feature->pointDefinitionIndex());
    if (point.HasDisplayName()) displayName = file->DictionaryLookup(point.DisplayNameIndex);
    iconIndex = point.IconIndex;
    uuid = presentation->GetQueryIconTableUuid(file->GetFileSource());
  }
  icon = foundObject->Icon();
  WebMercator::RootToLatLon(foundObject->Location().x(), foundObject->Location().y(), latitude, longitude);

  const TavEnumCollectionPtr enums = presentation ? presentation->EncAttributeEnums() : TavEnumCollectionPtr();
  const TavDictionaryPtr titles =
      presentation ? presentation->EncAttributeDescriptionDictionary() : TavDictionaryPtr();
  std::optional<TavQueryItemAttribute> textualDescription;
  attributes.reserve(feature->attributes().size());
  for (const TavAttributePtr& attribute : feature->attributes()) {
    const UInt16 acronym = attribute->isEnc() ? UInt16(attribute->attributeAcronym()) : NoAcronym;
    if (attribute->popup()) popUp = attribute->toString(enums);
    if (setField(*this, *attribute) || attribute->excludeFromQueries() || attribute->isNaN()) continue;
    const QString text = attribute->toString(enums);
    if (text.isEmpty()) continue;
    if (acronym == TavEncAttributeAcronym_OBJNAM)
      name = text;
    else if (acronym == TavEncAttributeAcronym_TXTDSC)
      textualDescription = TavQueryItemAttribute(title(*attribute, titles), text);
    else
      attributes.emplace_back(title(*attribute, titles), text);
  }
  if (textualDescription && !textualDescription->description.isEmpty()) attributes.push_back(*textualDescription);

  for (const QString* other : {&description, &label, &displayName})
    if (name.isEmpty()) name = *other;
  if (name.isEmpty()) name = feature->hasFeatureName() ? feature->featureName() : feature->name();
  resultType = name;
}

QString TavQueryItem::ToString() const
{
  QString attributeText;
  for (const TavQueryItemAttribute& a : attributes) attributeText += QString(" [%1 : %2];").arg(a.title, a.description);
  const QString iconText = iconIndex == -1 ? " (No Icon); " : " (Icon); ";
  return QString("%1 Lat=%2 Lon=%3; Depth=%4 ObjIdx=%5 Attributes:%6")
      .arg(resultType + iconText, QString::number(latitude, 'f', 10), QString::number(longitude, 'f', 10),
           QString::number(depth, 'g', 6), QString::number(objectIndex), attributeText);
}

bool TavQueryItem::operator==(const TavQueryItem& other) const
{
  const bool sameDepth = depth == other.depth || (std::isnan(depth) && std::isnan(other.depth));
  return resultType == other.resultType && iconIndex == other.iconIndex && sameDepth && name == other.name &&
         description == other.description && label == other.label && attributes == other.attributes;
}

}  // namespace TavLib
