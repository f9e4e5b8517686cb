// Reads a milk-particle data file ("milk.kvz") into the milk particles,
// then fills the pool, moves particles on, ages them out and hands some
// back, out-of-range indices among them.
#include "FX/AMilkParticleManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "milk.kvz"));
    double dSum = 0.0;
    if (AMilkParticleManager* pMilk = AMilkParticleManager::Create("milk.kvz"))
    {
      TFLOAT afData[4];
      pMilk->GetParticleData(afData[0], afData[1], afData[2], afData[3]);
      dSum += afData[0] + afData[1] + afData[2] + afData[3];
      TINT32 iLast = -1;
      for (TINT32 i = 0; i < 80; i++)
      {
        const TINT32 iIndex = pMilk->SpawnParticle(TVector4(TFLOAT(i), 0.0f, 0.0f, 1.0f), TVector4(1.0f, -2.0f, 0.5f, 0.0f));
        pMilk->AdvanceParticle(iIndex, 0.01f * TFLOAT(i));
        iLast = iIndex >= 0 ? iIndex : iLast;
      }
      pMilk->Update(0.2f);
      const TINT32 aiRelease[] = {iLast, -3, 9999, 0, iLast};
      pMilk->ReleaseParticles(5, aiRelease);
      TVector4 vPosition;
      if (pMilk->GetParticlePosition(0, vPosition)) dSum += vPosition.y;
      dSum += pMilk->GetNumLive();
      AMilkParticleManager::DestroySingleton();
    }
    fuzz::Keep(dSum);
    fuzz::Serve({});
  });
}
