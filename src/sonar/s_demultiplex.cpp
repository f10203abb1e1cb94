// Return blocks: header, echo of the sequence answered, noise samples, then sonar samples.
#include "s_demultiplex.h"

#include "dd_util.h"

BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(U8* pau8ReceivedCoprocData, TX_SEQUENCE* pTxSequence,
                                         U8** ppau8StartOfData)
{
  S_COPROC_vGetTxSequence(pau8ReceivedCoprocData + COPROC_BLOCK_HEADER_BYTES, pTxSequence);
  *ppau8StartOfData = pau8ReceivedCoprocData + COPROC_BLOCK_DATA_OFFSET;
  return TRUE;
}

void S_DEMULTIPLEX_vGetExtractRxData(U8* pau8StartOfData, U8 u8Channel, U16 u16NoiseSamples, U32 u32RxSamples,
                                     U8* pau8Noise, U8* pau8SonarData)
{
  if (pau8Noise && u16NoiseSamples) DD_UTIL_Memcpy(pau8Noise, pau8StartOfData + u8Channel, u16NoiseSamples);
  // The samples start after the noise named in the echo, copied or not.
  if (pau8SonarData && u32RxSamples)
    DD_UTIL_Memcpy(pau8SonarData, pau8StartOfData + u8Channel + u16NoiseSamples, (int)u32RxSamples);
}
