// Reads a sound-breakpoint table: the file's "Main" through the
// animatable-object manager, which keeps it only when every record and text
// lies in the file; then counts the entries of each model and makes a sound
// and particle breakpoint of every entry.
#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Animation/ANamedAnimation.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("table.kvz", a_pData, a_uiSize);
    AAnimatableObjectManager* pManager = new AAnimatableObjectManager;
    pManager->LoadSoundBreakpointsInfo("table.kvz");
    if (const AAnimSoundBreakpointTable* pTable = pManager->GetSoundBreakpoints())
    {
      double dKept = 0.0;
      ANamedAnimation oAnimation(GetGlobalAllocator());
      for (TUINT32 i = 0; i < pTable->m_uiCount; i++)
      {
        const AAnimSoundBreakpoint& rEntry = pTable->m_pEntries.Get()[i];
        if (rEntry.m_szModelName) dKept += pManager->CountSoundBreakpoints(TPString8(rEntry.m_szModelName.Get()), &oAnimation);
        AAnimationBreakpointSoundParticle oBreakpoint;
        oBreakpoint.CreateFromSoundTable(&rEntry);
        dKept += oBreakpoint.GetTime() + oBreakpoint.GetSoundCue() + oBreakpoint.GetParticleEffect(0);
      }
      fuzz::Keep(dKept);
    }
    delete pManager;
  });
}
