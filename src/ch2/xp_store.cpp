// The object-info list: loading found features and their attributes, masters with their slaves.
#include <string.h>

#include "xp_store.h"

namespace {

// Builds the object list one feature at a time. xp_load_object_info decides, from the feature's
// class and the state left by the call before, whether to store a single object, start a master or
// add a slave to the open group. The loaders append the class entry and the attributes to the
// descriptor at index iMaxLines, which counts as listed only once s_close raises that index.
// Because s_ucObjectType carries an open group from call to call, features must arrive in chart
// order, and xp_reset_objectinfo_list must run before a new list is filled.
const UCHAR s_aucMasters[] = {12, 13, 14, 16, 15, 11, 6, 7, 9, 8, 5, 40, 76, 19, 101, 131, 17, 94, 97, 72, 73, 159};
const UCHAR s_aucSlaves[] = {71, 56, 143, 213};
enum : UCHAR { LIGHTS = 71, FOGSIG = 56, TOPMAR = 143 };
const UINT16 MARSYS = 103;

enum : UCHAR { BETWEEN = 0, MASTER = 1, GROUP = 2, SINGLE = 3 };
// After xp_load_object_info returns, this is either BETWEEN or GROUP; MASTER and SINGLE last only
// within the call.
UCHAR s_ucObjectType = BETWEEN;

// A partly stored object or group dropped after a read error: its entries not counted.
void s_drop(XP_OBJSLIST_INFO* o, SINT n)
{
  // iMaxLines of the list is not raised, so the next object reuses slot n. For a group this
  // discards the master and the slaves stored earlier too.
  XP_OBJ_DESCR* d = &o->sObjDescr[n];
  d->iMaxLines = 0;
  d->sMasterRelationInfo = XP_MASTER_RELATION_INFO{};
  o->sPointLayerData[n].isValidGroup = 1;
  o->sPointLayerData[n].ucNoOfObjectsInGroup = 0;
  s_ucObjectType = BETWEEN;
}

void s_close(XP_OBJSLIST_INFO* o)
{
  o->iMaxLines++;
  s_ucObjectType = BETWEEN;
}

}  // namespace

UCHAR xp_GetObjectLoadingState(void) { return s_ucObjectType; }

SINT xp_SearchMasterObjectInList(UCHAR c) { return memchr(s_aucMasters, c, sizeof s_aucMasters) != nullptr; }
SINT xp_SearchSlaveObjectInList(UCHAR c) { return memchr(s_aucSlaves, c, sizeof s_aucSlaves) != nullptr; }

void xp_reset_objectinfo_list(XP_OBJSLIST_CONTEXT* l)
{
  // Every slot is cleared in advance because the loaders append at whatever entry count they find
  // and do not clear a slot on opening it. Old entries stay in memory, but lie beyond the count.
  XP_OBJSLIST_INFO* o = &l->sObjsInfo;
  s_ucObjectType = BETWEEN;
  o->iMaxLines = o->iMaxLength = 0;
  for (SINT i = 0; i < XP_MAX_OBJECTS; i++) {
    o->sObjDescr[i].iMaxLines = 0;
    o->sObjDescr[i].ucAbrChr[0] = 0;
    o->sObjDescr[i].sMasterRelationInfo = XP_MASTER_RELATION_INFO{};
    o->sPointLayerData[i].isValidGroup = 1;
    o->sPointLayerData[i].ucNoOfObjectsInGroup = 0;
  }
}

void xp_store_attributes(XP_OBJ_DESCR* d, UCHAR ucKind, UINT16 usCode, const XP_OBJECT_VALUE* v)
{
  const SINT k = d->iMaxLines;
  // A full descriptor drops the entry without a word, so callers that must report it test for room
  // first.
  if (k < 0 || k >= XP_MAX_ENTRIES) return;
  d->ucObjType[k] = ucKind;
  d->uiObjCode[k] = usCode;
  d->unObjValue[k] = *v;
  d->iMaxLines = k + 1;
}

ERRORCODE xp_load_attributes(XP_OBJ_DESCR* d, const ATTRIBUTEINFO2* a, ERRORCODE eRead)
{
  const SINT k = d->iMaxLines;
  if (k < 0 || k >= XP_MAX_ENTRIES) return XP_WARN_DESCRIPTOR_FULL;
  XP_OBJECT_VALUE v;
  memset(&v, 0, sizeof v);
  const UINT16 code = a->usAttributeCode;
  if (eRead == CH2_WARN_VALUE_UNKNOWN || eRead == CH2_WARN_VALUE_NOT_AVAILABLE) {
    const bool unknown = eRead == CH2_WARN_VALUE_UNKNOWN;
    // 1 and 2 are the system text numbers that xp_GetDetailedLanguageStrings later looks up for
    // these two kinds.
    v.unAttributeValue.ulUnsignedInteger = unknown ? 1 : 2;
    xp_store_attributes(d, unknown ? XP_KIND_UNKNOWN : XP_KIND_NOT_AVAILABLE, code, &v);
    return XP_SUCCESS;
  }
  if (eRead != CH2_SUCCESS) {
    xp_store_attributes(d, XP_KIND_VALUE, code, &v);  // the code alone, no value type
    return XP_SUCCESS;
  }
  const auto& in = a->uAttributeValue;
  v.ucAttributeType = a->ucAttributeType;
  switch (a->ucAttributeType) {
    case CH2_ATTR_ENUM:
      if (code == MARSYS && in.ucEnum == 11) return XP_SUCCESS;  // never stored
      v.unAttributeValue.ucEnum = in.ucEnum;
      break;
    case CH2_ATTR_LIST: {
      const SINT n = in.sList.iNoInList < 0 ? 0 : in.sList.iNoInList;
      // A list takes one entry, yet its value count is weighed against the room: at entry 95 a
      // list of 4 passes (99), one of 5 is refused.
      if (k + n > XP_MAX_ENTRIES - 1) return XP_WARN_DESCRIPTOR_FULL;
      const SINT kept = n < XP_VALUE_TEXT ? n : XP_VALUE_TEXT;
      memcpy(v.unAttributeValue.sList.ucAttributeListValue, in.sList.ucAttributeListValue, (size_t)kept);
      v.unAttributeValue.sList.iNoInList = kept;
      break;
    }
    case CH2_ATTR_REAL:
      v.unAttributeValue.fFloat = in.fFloat;
      // The unit goes into the high four bits, where xp_ConvertUnits finds it: unit 3 gives 0x31.
      xp_store_attributes(d, (UCHAR)(XP_KIND_VALUE | (a->ucUnitOfMeasure & 0x0F) << 4), code, &v);
      return XP_SUCCESS;
    case CH2_ATTR_SIGNED:
    case CH2_ATTR_UNSIGNED:
    case CH2_ATTR_RESOURCE_ID: v.unAttributeValue.ulUnsignedInteger = in.ulUnsignedInteger; break;
    case CH2_ATTR_TEXT: {
      const SINT n = in.sString.iNoOfCharsInString;
      // The count is stored uncut while at most 15 characters are copied, with no terminator added
      // for a longer text, so a reader must bound the length itself.
      v.unAttributeValue.sString.iNoOfCharsInString = n;
      memcpy(v.unAttributeValue.sString.cString, in.sString.cString, (size_t)(n < 0 ? 0 : n < XP_VALUE_TEXT ? n : XP_VALUE_TEXT));
      break;
    }
    default: return XP_SUCCESS;
  }
  xp_store_attributes(d, XP_KIND_VALUE, code, &v);
  return XP_SUCCESS;
}

// The feature's class entry and its attributes appended to the open descriptor.
ERRORCODE xp_store_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* l)
{
  XP_OBJSLIST_INFO* o = &l->sObjsInfo;
  XP_OBJ_DESCR* d = &o->sObjDescr[o->iMaxLines];
  XP_OBJECT_VALUE none;
  memset(&none, 0, sizeof none);
  if (d->iMaxLines >= XP_MAX_ENTRIES) return XP_WARN_DESCRIPTOR_FULL;
  xp_store_attributes(d, XP_KIND_CLASS, l->sFeatureCtx.sFeatureRecordInfo.ucS57Type, &none);
  // The cap ends the loop even if the reader never reports the last attribute; reaching it counts
  // as success.
  for (SINT n = 0; n < 2 * CH2_ATTRIBUTE_TEXT; n++) {
    const ERRORCODE e = ch2_GetAttribute(pChart, &l->sFeatureCtx, &l->sAttributeInfo, n == 0);
    if (e == CH2_WARN_NO_MORE_ATTRIBUTES || e == CH2_WARN_NO_ATTRIBUTES) return XP_SUCCESS;
    if (e == CH2_WARN_VALUE_UNKNOWN || e == CH2_WARN_VALUE_NOT_AVAILABLE) continue;
    if (!ch2_bAccepted(e)) return e;
    if (xp_load_attributes(d, &l->sAttributeInfo, e) == XP_WARN_DESCRIPTOR_FULL) return XP_WARN_DESCRIPTOR_FULL;
  }
  return XP_SUCCESS;
}

ERRORCODE xp_load_single_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* l)
{
  XP_OBJSLIST_INFO* o = &l->sObjsInfo;
  const ERRORCODE e = xp_store_object_info(pChart, l);
  if (!ch2_bAccepted(e)) {
    s_drop(o, o->iMaxLines);
    return e;
  }
  s_close(o);
  return e;
}

ERRORCODE xp_load_masterslave_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* l)
{
  // Master and slaves share slot n, since the list count rises only on closing. A class 14 feature
  // with the group flag set opens the group; a class 71 feature with the flag clear is added and
  // closes it, leaving one slave and a group count of 1, as only flagged features are counted.
  XP_OBJSLIST_INFO* o = &l->sObjsInfo;
  const SINT n = o->iMaxLines;
  XP_OBJ_DESCR* d = &o->sObjDescr[n];
  XP_POINT_LAYER_DATA* p = &o->sPointLayerData[n];
  XP_MASTER_RELATION_INFO* r = &d->sMasterRelationInfo;
  const UCHAR cls = l->sFeatureCtx.sFeatureRecordInfo.ucS57Type;
  ERRORCODE e = XP_SUCCESS;
  if (s_ucObjectType == MASTER) {
    r->isMaster = 1;
    e = xp_store_object_info(pChart, l);
  } else {
    if (!xp_SearchSlaveObjectInList(cls)) {
      s_close(o);
      return CH2_WARN_END_OF_FEATURES;  // the same feature is loaded anew
    }
    // Slave class 213 has no presence flag, so it may repeat without making the group invalid.
    UCHAR* present = cls == LIGHTS ? &r->isLightPresent : cls == FOGSIG ? &r->isFogSignalPresent
                                                      : cls == TOPMAR ? &r->isTopMarkPresent
                                                                      : nullptr;
    if (present != nullptr && *present) {
      p->isValidGroup = 0;  // a second one is left out
    } else {
      if (present != nullptr) *present = 1;
      r->ucNoofSlaves++;
      e = xp_store_object_info(pChart, l);
    }
  }
  if (!ch2_bAccepted(e)) {
    s_drop(o, n);
    return e;
  }
  if (l->sFeatureCtx.sFeatureRecordInfo.bGroupFlag) {
    s_ucObjectType = GROUP;
    p->ucNoOfObjectsInGroup++;
  } else {
    s_close(o);
  }
  return e;
}

ERRORCODE xp_load_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* l, SINT)
{
  XP_OBJSLIST_INFO* o = &l->sObjsInfo;
  // Say slot 4 holds an open group and a class 20 feature arrives. The first pass closes the
  // group, raising the count to 5; the second finds BETWEEN and stores the feature as a single
  // object in slot 5.
  for (int pass = 0; pass < 2; pass++) {  // a second pass only after a group closed
    // Tested on both passes, because closing a group in slot 99 leaves no slot for the feature
    // that closed it.
    if (o->iMaxLines < 0 || o->iMaxLines >= XP_MAX_OBJECTS) return XP_SUCCESS;
    if (s_ucObjectType == BETWEEN)
      s_ucObjectType = xp_SearchMasterObjectInList(l->sFeatureCtx.sFeatureRecordInfo.ucS57Type) ? MASTER : SINGLE;
    if (s_ucObjectType == SINGLE) {
      // The loader's error is not passed on; a failed object shows only by its absence from the
      // list.
      xp_load_single_object_info(pChart, l);
      return XP_SUCCESS;
    }
    if (xp_load_masterslave_object_info(pChart, l) != CH2_WARN_END_OF_FEATURES) return XP_SUCCESS;
  }
  return XP_SUCCESS;
}
