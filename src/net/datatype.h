// Typed records and their byte images: a constant descriptor per type, the standard routines
// that size, write, rebuild and free a record by walking its descriptor, and unit conversion.
// In-memory sizes and member alignments are those of this build (pointers and buffers are
// wider on the PC); the bytes on the wire are the same on every build: little-endian, no
// padding, 4-byte pointer markers, counts, sizes and version words.
#pragma once

#include <stddef.h>

#include "l_types.h"

typedef enum {
  G_DF_UNDEFINED = 0,
  G_DF_UNSIGNED64 = 1,
  G_DF_SIGNED64 = 2,
  G_DF_DOUBLE = 3,
  G_DF_UNSIGNED32 = 4,
  G_DF_SIGNED32 = 5,
  G_DF_ENUM = 6,
  G_DF_FLOAT = 7,
  G_DF_VOID_POINTER = 8,
  G_DF_BOOLEAN = 9,
  G_DF_UNSIGNED16 = 10,
  G_DF_SIGNED16 = 11,
  G_DF_UNSIGNED8 = 12,
  G_DF_SIGNED8 = 13,
  G_DF_STRING = 14,
  G_DF_WSTRING = 15,
  G_DF_BUFFER = 16,
  G_DF_OPAQUE = 17,
  G_DF_EXCLUDED = 18,
  G_DF_FIXED_ARRAY = 19,
  G_DF_DYNAMIC_ARRAY = 20,
  G_DF_NULL_TERM_PTR_ARRAY = 21,
  G_DF_POINTER_TO_TYPE = 22,
  G_DF_STRUCT = 23,
  G_DF_CUSTOM = 24,
  G_DF_COUNT = 25
} G_DATA_FORMAT;

typedef enum {
  G_DU_NONE = 0,
  G_DU_METERS,
  G_DU_STAT_MILES,
  G_DU_NAUT_MILES,
  G_DU_KM,
  G_DU_INCH,
  G_DU_FEET,
  G_DU_FATHOMS,
  G_DU_MPS,
  G_DU_KNOTS,
  G_DU_MPH,
  G_DU_KPH,
  G_DU_SECONDS,
  G_DU_MINUTES,
  G_DU_HOURS,
  G_DU_DAYS,
  G_DU_HECTOPASCALS,
  G_DU_MILLIBAR,
  G_DU_INCHESHG,
  G_DU_MMHG,
  G_DU_M3,
  G_DU_LITERS,
  G_DU_USGALLONS,
  G_DU_UKGALLONS,
  G_DU_VOLTS,
  G_DU_AMPERES,
  G_DU_MILLIAMPERES,
  G_DU_CELSIUS,
  G_DU_FAHRENHEIT,
  G_DU_DEG_TRUE,
  G_DU_DEG_PER_MINUTE,
  G_DU_DEG_LATITUDE,
  G_DU_DEG_LONGITUDE,
  G_DU_COUNT
} G_DATA_UNIT;

typedef enum {
  G_DD_SCALAR = 0,
  G_DD_DISTANCE,
  G_DD_SPEED,
  G_DD_TIME,
  G_DD_PRESSURE,
  G_DD_VOLUME,
  G_DD_POTENTIAL,
  G_DD_CURRENT,
  G_DD_TEMPERATURE,
  G_DD_HEADING,
  G_DD_RATEOFTURN,
  G_DD_LATITUDE,
  G_DD_LONGITUDE,
  G_DD_COUNT
} G_DATA_DIMENSION;

typedef enum { ALIGN_MEMORY = 0, ALIGN_STRUCT = 1 } ALIGN_TYPE;

// Result codes of the routines (0 or more: a byte count).
enum {
  DATATYPE_ERR_LENGTH = -1,       // bytes written differ from the computed length
  DATATYPE_ERR_VERSION = -2,      // a structure version neither the descriptor nor an older one has
  DATATYPE_ERR_MEMORY = -3,       // out of memory
  DATATYPE_ERR_FORMAT = -4,       // format not supported by the standard routines
  DATATYPE_ERR_XML_WRITE = -6,
  DATATYPE_ERR_XML_READ = -7,
  DATATYPE_ERR_ALIGNMENT = -8,    // value not aligned as its type requires
  DATATYPE_ERR_TOO_SMALL = -10,   // the buffer (or the bytes left) is too small
};

// A buffer value in memory.
typedef struct {
  int nSize;
  void* pData;
} C_BUFFER;

// A dynamic array in memory: the count, then the elements.
typedef struct {
  int nCount;
  void* pData;
} G_DYNAMIC_ARRAY;

typedef struct GXML_WRITER GXML_WRITER;
typedef struct GXML_READER GXML_READER;
typedef struct G_DATA_TYPE G_DATA_TYPE;

typedef int (*DATA_SERIALIZE_FP)(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                 const G_DATA_TYPE* pDataType);
typedef int (*DATA_DESERIALIZE_FP)(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* pDataType);
typedef int (*DATA_LENGTH_FP)(void* pvStruct, const G_DATA_TYPE* pDataType);
typedef int (*DATA_DEALLOCATE_FP)(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
typedef int (*DATA_ALIGNMENT_FP)(ALIGN_TYPE eAlignType, const G_DATA_TYPE* pDataType);
typedef int (*DATA_XML_WRITE_FP)(void* pvStruct, GXML_WRITER* pWriter, const char* pcName,
                                 const G_DATA_TYPE* pDataType);
typedef int (*DATA_XML_READ_FP)(void** ppvStruct, GXML_READER* pReader, const G_DATA_TYPE* pDataType);
// (new record, old record, current descriptor, older descriptor): 0 or more on success.
typedef int (*DATA_VERSION_CONVERT_FP)(void* pvNew, void* pvOld, const G_DATA_TYPE* pNewType,
                                       const G_DATA_TYPE* pOldType);

struct G_DATA_TYPE {
  const char* pTypeId;
  G_DATA_FORMAT eDataFormat;
  G_DATA_UNIT eDataUnit;
  int nVersion;
  const G_DATA_TYPE* pPreviousVersionType;
  DATA_VERSION_CONVERT_FP pfVersionConvert;
  int nSizeofType;
  int nAlignment;
  DATA_SERIALIZE_FP pfSerialize;
  DATA_DESERIALIZE_FP pfDeserialize;
  DATA_LENGTH_FP pfLength;
  DATA_DEALLOCATE_FP pfDeallocate;
  DATA_ALIGNMENT_FP pfAlignment;
  DATA_XML_WRITE_FP pfXmlWrite;
  DATA_XML_READ_FP pfXmlRead;
  const char** pcXmlNames;
  const G_DATA_TYPE* const* DataTypes;  // null-terminated member list, or null
};

// The standard routines. Serializing with *ppvSerialized set writes into the caller's buffer
// (*pnRemaining bytes; -10 and nothing written when the value does not fit) and advances
// *ppvSerialized; with it null an exact buffer is allocated and left in *ppvSerialized.
// Rebuilding reads only the *pnRemaining bytes at pvSerialized; with *ppvStruct null the value's
// storage is allocated zeroed (never waiting for memory) and left in *ppvStruct, also on
// failure, so that the deallocator frees whatever was rebuilt (storage a caller gives should
// start zeroed for the same reason). A count, size or string that needs more bytes than remain
// fails with -10 before anything is allocated for it.
int DATATYPE_nStandardAlignment(ALIGN_TYPE eAlignType, const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardSerializedLength(void* pvStruct, const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                 const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardXmlWriter(void* pvStruct, GXML_WRITER* pWriter, const char* pcName,
                                const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardXmlReader(void** ppvStruct, GXML_READER* pReader, const G_DATA_TYPE* pDataType);

// TRUE when the two descriptors describe the same wire form (units are not compared).
BOOLEAN DATATYPE_bCompatibleTypes(const G_DATA_TYPE* pDataType1, const G_DATA_TYPE* pDataType2);

// Unit conversion within one dimension; across dimensions 0.0 and a log line.
double DATATYPE_dConvertUnitToUnit(double dValue, G_DATA_UNIT eUnitFrom, G_DATA_UNIT eUnitTo);
double DATATYPE_dConvertDataToUnit(double dValue, const G_DATA_TYPE* pDataTypeFrom, G_DATA_UNIT eUnitTo);
double DATATYPE_dConvertUnitToData(double dValue, G_DATA_UNIT eUnitFrom, const G_DATA_TYPE* pDataTypeTo);

extern const char* const gDATATYPE_DataFormatString[G_DF_COUNT];
extern const char* const gDATATYPE_DataUnitString[G_DU_COUNT];
extern const char* const gDATATYPE_DataDimensionString[G_DD_COUNT];
extern const G_DATA_UNIT gDATATYPE_BaseDataUnit[G_DD_COUNT];
G_DATA_DIMENSION DATATYPE_eDimension(G_DATA_UNIT eUnit);

// A descriptor with the standard routines: name, format, unit, version, size, alignment, members.
#define G_DATATYPE_STANDARD(name, format, unit, version, size, alignment, members)                          \
  {#name, format, unit, version, nullptr, nullptr, (int)(size), (int)(alignment), DATATYPE_nStandardSerializer, \
   DATATYPE_nStandardDeserializer, DATATYPE_nStandardSerializedLength, DATATYPE_nStandardDeallocator,          \
   DATATYPE_nStandardAlignment, DATATYPE_nStandardXmlWriter, DATATYPE_nStandardXmlReader, nullptr, members}

// A structure of version 1 over a C type and its member list.
#define G_DATATYPE_STRUCT(name, ctype, members) \
  G_DATATYPE_STANDARD(name, G_DF_STRUCT, G_DU_NONE, 1, sizeof(ctype), alignof(ctype), members)

extern const G_DATA_TYPE DT_DEFAULT;
extern const G_DATA_TYPE DT_UNSIGNED64, DT_UNSIGNED32, DT_UNSIGNED16, DT_UNSIGNED8;
extern const G_DATA_TYPE DT_SIGNED64, DT_SIGNED32, DT_SIGNED16, DT_SIGNED8;
extern const G_DATA_TYPE DT_DOUBLE, DT_FLOAT, DT_POINTER, DT_BOOLEAN, DT_STRING, DT_WSTRING, DT_BUFFER;
extern const G_DATA_TYPE DT_PTR_TO_UNSIGNED64, DT_PTR_TO_UNSIGNED32, DT_PTR_TO_UNSIGNED16, DT_PTR_TO_UNSIGNED8;
extern const G_DATA_TYPE DT_PTR_TO_SIGNED64, DT_PTR_TO_SIGNED32, DT_PTR_TO_SIGNED16, DT_PTR_TO_SIGNED8;
extern const G_DATA_TYPE DT_PTR_TO_DOUBLE, DT_PTR_TO_FLOAT, DT_PTR_TO_POINTER, DT_PTR_TO_BOOLEAN;
extern const G_DATA_TYPE DT_PTR_TO_STRING, DT_PTR_TO_WSTRING, DT_PTR_TO_BUFFER;
extern const G_DATA_TYPE DT_DISTANCE, DT_DEPTH, DT_ALTITUDE, DT_SPEED, DT_TIME, DT_DATETIME, DT_PRESSURE;
extern const G_DATA_TYPE DT_VOLUME, DT_POTENTIAL, DT_CURRENT, DT_TEMPERATURE, DT_HEADING, DT_MAGVAR;
extern const G_DATA_TYPE DT_RATEOFTURN, DT_LATITUDE, DT_LONGITUDE;
