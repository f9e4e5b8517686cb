// Reads a saved high-score block over the charts, then offers scores,
// grades them, counts stars, builds the champion chart, commits a pending
// score and saves the block again (the chart display, which needs the GUI,
// has its own tests).
#include "Presentation/Screens/AHighScoreManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve({});
    std::vector<TUINT8> aBlock(a_pData, a_pData + a_uiSize);
    AHighScoreManager* pScores = new AHighScoreManager;
    pScores->SetChartEnabled(TTRUE);
    double dSum = AHighScoreManager::Load(aBlock.data(), TINT32(aBlock.size()));
    for (TINT32 r = 0; r < AHighScoreManager::MAX_RECORDS; r++)
    {
      const AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(r);
      dSum += AHighScoreManager::GetGrade(r, pRecord->m_afScores[r % AHighScoreManager::NUM_SCORES]) + AHighScoreManager::HasHumanStar(r);
      AHighScoreManager::AddScore(r, TFLOAT(r), TTRUE, r % 3 - 2, (r & 1) != 0);
      TINT32 iRank = -1;
      if (pScores->ShowLastRecord(iRank, (r & 2) != 0)) dSum += iRank;
      pScores->OnUpdate(0.5f);
    }
    pScores->SetPendingScore(7, 10.0f, AHighScoreManager::PLAYER_2);
    pScores->SetPendingScore(7, 5.0f, AHighScoreManager::PLAYER_2);
    pScores->ShowChampionChart();
    pScores->OnUpdate(2.0f);
    dSum += AHighScoreManager::PopLastRank() + AHighScoreManager::PopLastPreviousRank();
    std::vector<TUINT8> aSaved(AHighScoreManager::SAVE_SIZE);
    dSum += AHighScoreManager::Save(aSaved.data(), TINT32(aSaved.size())) + aSaved[a_uiSize % aSaved.size()];
    pScores->ClearLastRecord();
    fuzz::Keep(dSum);
    delete pScores;
  });
}
