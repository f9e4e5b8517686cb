// Reads pre-tokenised unit scripts through the state-machine manager, as
// the game loads them ("Data/Units/allfsms.kvz" and optionally its line file
// "Data/Units/allfsmsD.kvz"), with every class's natives bound; then runs
// each machine that loaded for a few updates on an empty context.
#include "FSM/AFSM.h"
#include "FSM/AFSMInstance.h"
#include "FSM/AFSMManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace fsmscriptsfuzz {

// Every class initialised once, as at the game's start-up: the natives'
// tables exist for the whole process.
void InitialiseClasses()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  TGetClass(TObject).RecurseTree(TNULL, TNULL,
                                 [](TClass* a_pClass, void*) {
                                   if (!a_pClass->IsInitialized()) a_pClass->Initialize();
                                   return TTRUE;
                                 },
                                 TNULL);
}

}  // namespace fsmscriptsfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fsmscriptsfuzz::InitialiseClasses();
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/Units/allfsms.kvz"));
    AFSMManager* pManager = new AFSMManager;
    pManager->LoadFSMs(0, AFSMManager::LIST_NAME);
    double dSum = pManager->GetNumFSMs(0);
    const TNodeList<AFSM>* pList = pManager->GetFSMList(0);
    ATaggedObjectRef oNobody;
    AFSMInstance oInstance;
    TINT32 iRun = 0;
    for (AFSM* pFSM = pList->Begin(); pFSM != pList->End() && iRun < 16; pFSM = pFSM->Next(), iRun++)
    {
      oInstance.Start(pFSM, TNULL);
      for (TINT32 i = 0; i < 8; i++)
      {
        oInstance.Update(oNobody, 0.25f);
        dSum += oInstance.GetStackDepth() + oInstance.GetStateTime() + oInstance.IsFinished();
      }
      oInstance.RequestExit();
      oInstance.Update(oNobody, 0.25f);
      dSum += oInstance.IsInterruptable();
    }
    oInstance.Start(TNULL, TNULL);
    pManager->Reset();
    fuzz::Keep(dSum);
    delete pManager;
  });
}
