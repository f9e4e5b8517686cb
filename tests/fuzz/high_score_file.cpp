// Reads the high-score data file ("highscore.kvz") into the charts: the
// default places, grade limits, names and flags, then grades, stars and the
// champion chart over what it gave; every chart's places are in its order.
#include "Presentation/Screens/AHighScoreManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/MinigameData/HighScoreChart/highscore.kvz"));
    AHighScoreManager::ScoreReset(TTRUE);
    // Each chart's places up to its trailing empty ones follow its own order
    // (a score that is not a number compares with nothing).
    for (TINT32 r = 0; r < AHighScoreManager::MAX_RECORDS; r++)
    {
      const AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(r);
      TINT32 iFilled = AHighScoreManager::NUM_SCORES;
      while (iFilled > 0 && pRecord->m_afScores[iFilled - 1] == 0.0f) iFilled--;
      const TFLOAT* pfPrevious = nullptr;
      for (TINT32 i = 0; i < iFilled; i++)
      {
        const TFLOAT& rScore = pRecord->m_afScores[i];
        if (rScore != rScore) continue;
        if (pfPrevious)
          fuzz::Require(pRecord->IsLowerBetter() ? *pfPrevious <= rScore : *pfPrevious >= rScore, "a chart's places out of its order");
        pfPrevious = &rScore;
      }
    }
    double dSum = 0.0;
    for (TINT32 r = 0; r < AHighScoreManager::MAX_RECORDS; r++)
    {
      const AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(r);
      for (TINT32 i = 0; i < AHighScoreManager::NUM_SCORES; i++)
        dSum += pRecord->m_aiPlayers[i] + AHighScoreManager::GetGrade(r, pRecord->m_afScores[i]);
      dSum += AHighScoreManager::GetGradeLimit(r, r % AHighScoreManager::NUM_GRADES) + pRecord->m_iNameId + pRecord->m_iFlags;
      dSum += AHighScoreManager::HasHumanStar(r);
    }
    AHighScoreRecord oChampion;
    dSum += AHighScoreManager::GetChampionChart(oChampion).m_afScores[0];
    dSum += AHighScoreManager::GetNumStars(AHighScoreManager::PLAYER_1) + AHighScoreManager::GetNumStars(AHighScoreManager::PLAYER_2);
    fuzz::Keep(dSum);
    fuzz::Serve({});
  });
}
