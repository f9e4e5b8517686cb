// Reads the credits' lines from a resource file made of the input: every
// line is a title, a name or a picture, with its text (or none) or its
// section's name, and the texts made for it are freed.
#include <cstdlib>

#include "File/TKVZ.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String16.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

TBOOL FuzzCreditsLine(void* a_pCount, const ACreditsState::LineSource& a_rLine)
{
  TUINT32& ruiCount = *static_cast<TUINT32*>(a_pCount);
  const TUINT32 uiKind = a_rLine.m_uiFlags;
  if (uiKind != ACreditsState::LINE_TITLE && uiKind != ACreditsState::LINE_NARROW_NAME && uiKind != ACreditsState::LINE_PICTURE) abort();
  if (uiKind == ACreditsState::LINE_PICTURE && !a_rLine.m_szPicture) abort();
  if (a_rLine.m_wszText) ruiCount += T2String16::Length(a_rLine.m_wszText);
  if (!a_rLine.m_bBorrowed) delete[] a_rLine.m_wszText;
  // As the state does: no more than its pool holds.
  return ++ruiCount < TUINT32(ACreditsState::MAX_LINES) * 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("credits.kvz", a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load("credits.kvz", 0) == TKVZ::LOAD_OK)
    {
      TUINT32 uiCount = 0;
      ACreditsState::ReadCredits(PBProperties::GetMainFromKVZ(oFile), &FuzzCreditsLine, &uiCount);
      fuzz::Keep(double(uiCount));
    }
    oFile.Close();
  });
}
