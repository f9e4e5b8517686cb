// Reads the world map's data file ("Data\MinigameData\Map\mapdata.kvz")
// and walks the entries it kept: their places and their label strings.
#include "GameInterface/Play/AMapData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/MinigameData/Map/mapdata.kvz"));
    AMapData oData;
    double dSum = oData.Load(AMapData::FILE_NAME);
    for (TINT32 i = 0; i < oData.GetNumEntries(); i++)
    {
      const AMapData::Entry& rEntry = oData.GetEntry(i);
      dSum += AMapData::GetU(rEntry) + AMapData::GetV(rEntry) + rEntry.m_iFlag;
      if (!AMapData::IsIcon(rEntry)) dSum += AMapData::GetLabelString(rEntry.m_iId);
    }
    fuzz::Keep(dSum);
  });
}
