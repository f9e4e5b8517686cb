// Reads the characters' schedule data ("npcschedules" in the start-up
// library, used in place): the behaviour manager binds it, resets its entry
// flags, picks activities and visibility flags for every schedule in each
// phase and act, and runs a schedule pass.
#include <algorithm>

#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Quests/AQuestManager.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "fuzz/FuzzSupport.h"
#include "support/TGameClock.h"

using namespace Vorlen;

namespace {

// Loads the input as the start-up library, binds a behaviour manager to it and adds up what the
// manager answers for each act and day phase. The time and quest managers are never passed to it;
// their state is set before each round of picks. The schedule pass runs last, and the library is
// closed once the managers are gone.
constexpr const char* kStartupPath = "Data/assets/lib_startup.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    ARandom oRandom;
    // A fixed seed makes random picks repeat for the same input.
    oRandom.m_oRandom.SetSeed(5);
    fuzz::Serve(kStartupPath, a_pData, a_uiSize);
    if (!AAssetLoader::Load(kStartupPath, AAssetType_Startup, TFALSE)) return;
    {
      AGameTimeManager oTime;
      AQuestManager oQuests;
      ANPCBehaviourManager oManager;
      oManager.BindData(AAssetLoader::GetAssetKVZ(AAssetType_Startup));
      oManager.Reset();
      double dSum = 0.0;
      // The cap bounds the work per input: 500 schedules are cut to 64.
      const TINT32 iSchedules = std::min<TINT32>(oManager.GetNumSchedules(), 64);
      for (TINT32 iAct = 0; iAct <= 3; iAct++)
        for (TINT32 iPhase = 0; iPhase < AGameTimeManager::NUM_DAY_PHASES; iPhase++)
        {
          oQuests.SetQuestTier(iAct, 0);
          testsupport::TGameClock oAt;
          // The phase number also serves as the week day, so phase 2 is tried on day 2 only.
          oAt.AtPhase(iPhase).m_iWeekDay = iPhase;
          oAt.Apply(oTime);
          // With 3 schedules this asks for -1 to 3, so an index before the first and one past the
          // last are tried too.
          for (TINT32 i = -1; i <= iSchedules; i++)
          {
            const TINT32 iActivity = oManager.PickActivity(i);
            dSum += iActivity + oManager.GetVisibilityFlags(i);
            if (const ANPCBehaviourManager::Activity* pActivity = oManager.GetActivity(iActivity))
            {
              const char* szFSM = oManager.GetFSMName(pActivity->m_iFSM);
              const char* szLocation = oManager.GetLocationName(pActivity->m_iLocation);
              dSum += (szFSM ? szFSM[0] : 0) + (szLocation ? szLocation[0] : 0);
            }
          }
        }
      // The flag is static and is raised just for this pass; left set, it would carry over into
      // the next input.
      AGameLoader::SetMainGameLoaded(TTRUE);
      oManager.RequestReschedule();
      oManager.ProcessSchedules();
      AGameLoader::SetMainGameLoaded(TFALSE);
      fuzz::Keep(dSum);
    }
    AAssetLoader::Close(AAssetType_Startup);
  });
}
