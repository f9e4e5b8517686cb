// The front end's display lines of a save slot made of the input's bytes
// (the rest of the slot zero), in every language: both lines end within
// their 32 characters.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GameInterface/FrontEnd/AFrontEndSaveSlot.h"
#include "Vorlen/T2String16.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<uint8_t> aSlot(sizeof(APlayerProgress::SaveSlot), 0);
    // The input fills the profile and, from its end, the save time.
    const size_t uiProfile = a_uiSize < aSlot.size() - FRONTEND_SLOT_PROFILE_OFFSET ? a_uiSize : aSlot.size() - FRONTEND_SLOT_PROFILE_OFFSET;
    std::memcpy(aSlot.data() + FRONTEND_SLOT_PROFILE_OFFSET, a_pData, uiProfile);
    const size_t uiTail = a_uiSize < 8 ? a_uiSize : 8;
    std::memcpy(aSlot.data() + aSlot.size() - uiTail, a_pData + a_uiSize - uiTail, uiTail);
    const auto* pSlot = reinterpret_cast<const APlayerProgress::SaveSlot*>(aSlot.data());
    Vorlen::TWCHAR wszName[FRONTEND_SLOT_LINE_LENGTH + 8];
    Vorlen::TWCHAR wszDate[FRONTEND_SLOT_LINE_LENGTH + 8];
    Vorlen::TINT32 iA = 0, iB = 0;
    AFrontEnd_ReadSaveSlot(pSlot, wszName, wszDate, iA, iB);
    if (Vorlen::T2String16::Length(wszName) >= Vorlen::TUINT32(FRONTEND_SLOT_LINE_LENGTH)) abort();
    for (Vorlen::TINT32 iLanguage = -1; iLanguage <= 8; iLanguage++)
    {
      AFrontEnd_FormatSaveDate(pSlot->GetSaveDate(), pSlot->GetSaveTime(), iLanguage, wszDate);
      if (Vorlen::T2String16::Length(wszDate) >= Vorlen::TUINT32(FRONTEND_SLOT_LINE_LENGTH)) abort();
    }
    fuzz::Keep(double(iA) + double(iB));
  });
}
