// A full save file (four slots in use, each with the quick save of a game
// whose profile holds every message and name it can) saved and loaded as
// the save-file state does it, without the frames between its steps:
//
// - save: each slot's quick save, hints, high scores and progress copied in,
//   the header set up and checksummed, the file written to a temporary file,
//   flushed to the disc and renamed over the old one;
// - load: the file read, validated (checksum, version, date) and its slots
//   checked, then a slot's quick save taken back into the game.
//
// The counter "checksum_share" is the part of the time spent computing the
// checksum (once in a save, once in a load).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

typedef std::chrono::steady_clock Clock;

struct World
{
  AGameTimeManager* pTime;
  APlayerProfileManager* pProfiles;
  ASimPersistData* pPersist;
  AHackedQuickSave* pQuickSave;
  APlayerProgress* pProgress;
  std::string oPath;
};

World& Setup()
{
  static World s_oWorld;
  static bool s_bDone = false;
  if (s_bDone) return s_oWorld;
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/savebench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  setenv("XDG_DATA_HOME", (oTemplate + "/data-home").c_str(), 1);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));

  s_oWorld.pTime = new AGameTimeManager;
  s_oWorld.pProfiles = new APlayerProfileManager;
  s_oWorld.pPersist = new ASimPersistData;
  s_oWorld.pPersist->CreatePlants();
  s_oWorld.pQuickSave = new AHackedQuickSave;
  s_oWorld.pProgress = new APlayerProgress(1, 4, 0, 0);

  // The fullest profile: a name, 19 squirted names, ten used and two
  // pending messages.
  APlayerSimProfile* pProfile = s_oWorld.pProfiles->GetMainProfile();
  pProfile->SetName(u"Wilhelmina Thistlethwaite");
  for (int i = 0; i < 19; i++) pProfile->AddSquirtedUnit(TPString8(("squirted_animal_" + std::to_string(i)).c_str()));
  for (int i = 0; i < 10; i++) pProfile->AddUsedItem(u"message", TPString8("tovin"), 100 + i, TFALSE);
  pProfile->AddPendingItem(u"pending", TPString8("orla"), 200);
  pProfile->AddPendingItem(u"pending", TPString8("marek"), 201);
  s_oWorld.pQuickSave->SaveWorld();

  const char* szFolder = SaveLoadSKU::GetSaveDirectory();
  SaveLoadSKU::GetFileLayer()->MakeDirectory(szFolder);
  s_oWorld.oPath = std::string(szFolder) + "/savedata.pz";
  return s_oWorld;
}

// The slots filled as SaveLoad::SaveToSlot fills them.
void FillSlots(World& a_rWorld)
{
  for (TINT32 i = 0; i < APlayerProgress::NUM_SAVE_SLOTS; i++)
  {
    APlayerProgress::SaveSlot* pSlot = a_rWorld.pProgress->GetSlot(i);
    a_rWorld.pQuickSave->SaveToSlotData(pSlot->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE);
    pSlot->m_uiInUse = 1;
  }
  a_rWorld.pProgress->StoreProgressWords();
}

void BM_SaveFullFile(benchmark::State& a_rState)
{
  World& rWorld = Setup();
  SaveLoadSKU::FileLayer* pLayer = SaveLoadSKU::GetFileLayer();
  const std::string oTemp = rWorld.oPath + ".tmp";
  Clock::duration oChecksum{}, oTotal{};
  for (auto _ : a_rState)
  {
    const Clock::time_point oStart = Clock::now();
    FillSlots(rWorld);
    rWorld.pProgress->SetupHeader();
    const Clock::time_point oSum = Clock::now();
    rWorld.pProgress->UpdateChecksum();
    oChecksum += Clock::now() - oSum;
    const TBOOL bWritten = pLayer->WriteFile(oTemp.c_str(), rWorld.pProgress->GetSaveBuffer(), rWorld.pProgress->GetSaveSize()) &&
                           pLayer->ReplaceFile(oTemp.c_str(), rWorld.oPath.c_str());
    if (!bWritten) a_rState.SkipWithError("the save could not be written");
    oTotal += Clock::now() - oStart;
  }
  a_rState.counters["checksum_share"] = std::chrono::duration<double>(oChecksum).count() / std::chrono::duration<double>(oTotal).count();
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(rWorld.pProgress->GetSaveSize()));
}

void BM_LoadFullFile(benchmark::State& a_rState)
{
  World& rWorld = Setup();
  FillSlots(rWorld);
  rWorld.pProgress->SetupHeader();
  rWorld.pProgress->UpdateChecksum();
  SaveLoadSKU::FileLayer* pLayer = SaveLoadSKU::GetFileLayer();
  pLayer->WriteFile(rWorld.oPath.c_str(), rWorld.pProgress->GetSaveBuffer(), rWorld.pProgress->GetSaveSize());
  Clock::duration oChecksum{}, oTotal{};
  for (auto _ : a_rState)
  {
    const Clock::time_point oStart = Clock::now();
    TUINT32 uiRead = 0;
    pLayer->ReadFile(rWorld.oPath.c_str(), rWorld.pProgress->GetSaveBuffer(), rWorld.pProgress->GetSaveSize(), uiRead);
    const Clock::time_point oSum = Clock::now();
    const TBOOL bValid = uiRead == rWorld.pProgress->GetSaveSize() && rWorld.pProgress->Validate();
    oChecksum += Clock::now() - oSum;
    if (!bValid || SaveLoadSKU::CheckSlots(rWorld.pProgress)) a_rState.SkipWithError("the save did not load");
    // The game takes a slot back, as a saved game is entered.
    rWorld.pQuickSave->LoadFromSlotData(rWorld.pProgress->GetSlot(1)->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE);
    rWorld.pQuickSave->SetCurrentBufferIndex(0);
    rWorld.pQuickSave->LoadDayState();
    rWorld.pQuickSave->LoadWorld();
    oTotal += Clock::now() - oStart;
    // The next load finds the slot's record again.
    rWorld.pQuickSave->SaveWorld();
  }
  a_rState.counters["checksum_share"] = std::chrono::duration<double>(oChecksum).count() / std::chrono::duration<double>(oTotal).count();
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(rWorld.pProgress->GetSaveSize()));
}

void BM_ChecksumOfTheSave(benchmark::State& a_rState)
{
  World& rWorld = Setup();
  for (auto _ : a_rState) benchmark::DoNotOptimize(rWorld.pProgress->ComputeChecksum());
  a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(rWorld.pProgress->GetSaveSize()));
}

}  // namespace

BENCHMARK(BM_SaveFullFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFullFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChecksumOfTheSave)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
