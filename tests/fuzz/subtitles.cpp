// Loads a subtitle file through the subtitle manager, then asks for every
// symbol's subtitle, driven and timed, stretched and not, and runs its clock
// past the end and back.
#include "File/TKVZ.h"
#include "GUI/ASubtitleManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

void RunSubtitles(ASubtitleManager& a_rManager)
{
  const TKVZ* pFile = a_rManager.GetSubtitleFile();
  if (!pFile) return;
  double dKept = 0.0;
  for (TUINT32 i = 0; i < pFile->GetNumSymbols() && i < 64; i++)
  {
    const char* szName = pFile->GetSymbolName(TINT32(i));
    if (!szName) continue;
    ASubtitle* pDriven = a_rManager.CreateSubtitle(szName, i % 2 ? 5.0f : -1.0f, TFALSE);
    if (pDriven)
    {
      for (TINT32 iTime : {0, 500, 1500, 100000, 250, -10})
      {
        pDriven->SetTime(iTime);
        for (const TWCHAR* p = pDriven->GetText(); p && *p; p++) dKept += *p;
      }
      a_rManager.ReleaseSubtitle(pDriven);
    }
    if (a_rManager.CreateSubtitle(szName, 0.5f, TTRUE))
      for (TINT32 j = 0; j < 8; j++) a_rManager.OnUpdate(0.25f);
  }
  fuzz::Keep(dKept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/Subs/ENG/fuzz.kvz", a_pData, a_uiSize);
    ASubtitleManager* pManager = new ASubtitleManager;
    if (pManager->LoadSubtitles("fuzz")) RunSubtitles(*pManager);
    pManager->UnloadSubtitles();
    delete pManager;
  });
}
