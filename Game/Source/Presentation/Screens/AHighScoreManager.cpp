/*
 * Keeps the high-score charts, five places per record, in static storage that outlives the manager
 * object. Scores enter through AddScore, either directly or as a pending score that is committed
 * later. AddScore also requests the display through ms_bShowChart, which OnUpdate turns into a
 * shown chart or drops. Scores of grade 0 count as stars, and UpdateChampionChart ranks the
 * players by stars in the RECORD_STARS chart. ScoreReset fills the charts from the data file, and
 * Load runs it before copying saved records over them.
 */
#include "Presentation/Screens/AHighScoreManager.h"

#include <cstring>

#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AGameMode.h"
#include "T2Locale/T2Locale.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AHighScoreManager, TTask, 0, 1)

AHighScoreRecord AHighScoreManager::ms_aRecords[MAX_RECORDS];
// Filled from the data file and not written by Save, so Load relies on ScoreReset to have them in
// place.
TFLOAT AHighScoreManager::ms_aGradeLimits[MAX_RECORDS][NUM_GRADES];
TBOOL AHighScoreManager::ms_bLoaded = TFALSE;
TBOOL AHighScoreManager::ms_bShowChart = TFALSE;
TINT32 AHighScoreManager::ms_iShowRecord = -1;
TINT32 AHighScoreManager::ms_iLastRecord = -1;
// Ranks count from 0, and -1 means none.
TINT32 AHighScoreManager::ms_iLastRank = -1;
TINT32 AHighScoreManager::ms_iLastPreviousRank = -1;
TINT32 AHighScoreManager::ms_iPendingRecord = -1;
TINT32 AHighScoreManager::ms_iPendingPlayer = AHighScoreManager::PLAYER_1;

namespace {

// A default chart of the data file: the record, its order, then the five
// places from the first.
struct HighScoreDefaults
{
  TINT32 m_iRecord;
  TINT32 m_iScoreOrder;
  struct
  {
    TINT32 m_iPlayer;
    TFLOAT m_fScore;
  } m_aPlaces[AHighScoreManager::NUM_SCORES];
};
// The struct is laid over the loaded file's bytes, so its size must match: two integers and five
// places of 8 bytes make 48.
static_assert(sizeof(HighScoreDefaults) == 48);

struct HighScoreNames
{
  TINT32 m_iNameId;
  TINT32 m_iSubNameId;
};

}  // namespace

AHighScoreManager::AHighScoreManager()
{
  // The scores are static, so a second manager must not reset what an earlier one has gathered.
  if (!ms_bLoaded) ScoreReset(TTRUE);
  m_bChartEnabled = TFALSE;
  ms_iLastRank = ms_iLastPreviousRank = ms_iPendingRecord = ms_iLastRecord = ms_iShowRecord = -1;
  ms_bShowChart = TFALSE;
  AHighScoreRecord::SetLive(ms_aRecords, MAX_RECORDS);
}

AHighScoreManager::~AHighScoreManager()
{
  // Withdrawn only if still ours; another table may have been made live since.
  if (AHighScoreRecord::GetLive() == ms_aRecords) AHighScoreRecord::SetLive(TNULL, 0);
}

TBOOL AHighScoreManager::OnCreate()
{
  m_oChart.Create();
  m_bChartCreated = TTRUE;
  return TTRUE;
}

AHighScoreRecord* AHighScoreManager::GetRecord(TINT32 a_iRecord)
{
  return IsRecord(a_iRecord) ? &ms_aRecords[a_iRecord] : TNULL;
}

// Finds the first place the score beats, moves the entries below it down by one and writes it
// there. In a chart of 50, 40, 30, 20, 10 a 35 takes index 2, 30 and 20 move down and 10 drops
// off. True means the score earned a place, even where the player's better own entry leaves the
// chart unchanged.
TBOOL AHighScoreManager::AddScore(TINT32 a_iRecord, TFLOAT a_fScore, TBOOL a_bAdd, TINT32 a_iPlayer, TBOOL a_bUnique)
{
  AHighScoreRecord* pRecord = GetRecord(a_iRecord);
  if (!pRecord) return TFALSE;
  AHighScoreRecord& rRecord = *pRecord;
  ms_iLastRecord = a_iRecord;
  if (a_iPlayer == PLAYER_1) rRecord.m_bPlayedByPlayer1 = 1;
  // Without add, the record only becomes the last one played, with no rank.
  if (!a_bAdd)
  {
    rRecord.m_iLastRank = -1;
    return TFALSE;
  }
  const TBOOL bLower = rRecord.IsLowerBetter();
  // The empty places (0.0) are the last ones; a 0.0 above a score is a
  // score, the best of a lower-is-better chart.
  TINT32 iFirstEmpty = NUM_SCORES;
  while (iFirstEmpty > 0 && rRecord.m_afScores[iFirstEmpty - 1] == 0.0f) iFirstEmpty--;
  TINT32 iPlace = -1;
  for (TINT32 i = 0; i < NUM_SCORES && iPlace < 0; i++)
  {
    const TFLOAT fPlace = rRecord.m_afScores[i];
    // The comparison is strict, so a tied score lands below the entries it equals.
    if (i >= iFirstEmpty || (bLower ? fPlace > a_fScore : fPlace < a_fScore)) iPlace = i;
  }
  rRecord.m_iLastRank = iPlace;
  if (iPlace < 0) return TFALSE;
  // An empty place (player 1 with 0.0 among the last) is no one's place;
  // anyone else's 0.0 there (a champion without stars) is his own.
  TINT32 iPrevious = -1;
  for (TINT32 i = 0; i < NUM_SCORES && iPrevious < 0; i++)
    if (rRecord.m_aiPlayers[i] == a_iPlayer && !(i >= iFirstEmpty && a_iPlayer == PLAYER_1)) iPrevious = i;

  // Without unique, the fifth drops off; with it, the player's old entry.
  const TBOOL bKeepOwn = a_bUnique && iPrevious >= 0;
  ms_iShowRecord = a_iRecord;
  // The player's own entry is at least as good and stays. If both places are equal, the new score
  // simply replaces the old one below.
  if (bKeepOwn && iPrevious < iPlace)
  {
    ms_bShowChart = TFALSE;
    return TTRUE;
  }
  // With the player's old entry at index 3 and the new place at 1, the entries at 1 and 2 move to
  // 2 and 3; indexes 0 and 4 stay untouched.
  const TINT32 iLast = bKeepOwn ? iPrevious : NUM_SCORES - 1;
  for (TINT32 i = iLast; i > iPlace; i--)
  {
    rRecord.m_aiPlayers[i] = rRecord.m_aiPlayers[i - 1];
    rRecord.m_afScores[i] = rRecord.m_afScores[i - 1];
  }
  rRecord.m_aiPlayers[iPlace] = a_iPlayer;
  rRecord.m_afScores[iPlace] = a_fScore;
  ms_bShowChart = TTRUE;
  // Ranks are noted only while a score is pending, so filling in defaults with nothing pending
  // leaves no rank to report.
  if (!bKeepOwn && ms_iPendingRecord != -1)
  {
    ms_iLastRank = iPlace;
    ms_iLastPreviousRank = iPrevious;
  }
  return TTRUE;
}

// Tries the limits from grade 0 on and returns the first one met. If higher is better and the
// limits start 100, 60, a 70 misses the first and gets grade 1. An unknown record or a score that
// meets no limit gets the last grade.
TINT32 AHighScoreManager::GetGrade(TINT32 a_iRecord, TFLOAT a_fScore)
{
  if (!IsRecord(a_iRecord)) return NUM_GRADES - 1;
  const TBOOL bLower = ms_aRecords[a_iRecord].IsLowerBetter();
  const TFLOAT* pLimits = ms_aGradeLimits[a_iRecord];
  for (TINT32 i = 0; i < NUM_GRADES; i++)
    if (bLower ? a_fScore <= pLimits[i] : pLimits[i] <= a_fScore) return i;
  return NUM_GRADES - 1;
}

TINT32 AHighScoreManager::GetLastRecordGrade(TFLOAT a_fScore)
{
  return ms_iLastRecord == -1 ? NUM_GRADES - 1 : GetGrade(ms_iLastRecord, a_fScore);
}

TFLOAT AHighScoreManager::GetGradeLimit(TINT32 a_iRecord, TINT32 a_iGrade)
{
  return IsRecord(a_iRecord) && a_iGrade >= 0 && a_iGrade < NUM_GRADES ? ms_aGradeLimits[a_iRecord][a_iGrade] : 0.0f;
}

// A record gives a player one star at most, however many of his places reach grade 0. Records with
// flags set are left out, and the loop starts below RECORD_STARS so that the star chart does not
// count itself.
TINT32 AHighScoreManager::GetNumStars(TINT32 a_iPlayer)
{
  TINT32 iStars = 0;
  for (TINT32 r = RECORD_STARS - 1; r >= 0; r--)
  {
    const AHighScoreRecord& rRecord = ms_aRecords[r];
    if (rRecord.m_iFlags != 0) continue;
    for (TINT32 i = 0; i < NUM_SCORES; i++)
      if (rRecord.m_aiPlayers[i] == a_iPlayer && GetGrade(r, rRecord.m_afScores[i]) == 0)
      {
        iStars++;
        break;
      }
  }
  return iStars;
}

// Looks only at negative player numbers, the same test UpdateChampionChart uses to find the
// champion rank.
TBOOL AHighScoreManager::HasHumanStar(TINT32 a_iRecord)
{
  const AHighScoreRecord* pRecord = GetRecord(a_iRecord);
  for (TINT32 i = 0; pRecord && i < NUM_SCORES; i++)
    if (pRecord->m_aiPlayers[i] < 0 && GetGrade(a_iRecord, pRecord->m_afScores[i]) == 0) return TTRUE;
  return TFALSE;
}

// Reading takes the rank away, so it is reported once. 0 is the top rank, hence the test for below
// zero.
TINT32 AHighScoreManager::PopLastRank()
{
  const TINT32 iRank = ms_iLastRank;
  if (iRank < 0) return -1;
  ms_iLastRank = -1;
  return iRank;
}

TINT32 AHighScoreManager::PopLastPreviousRank()
{
  const TINT32 iRank = ms_iLastPreviousRank;
  if (iRank < 0) return -1;
  ms_iLastPreviousRank = -1;
  return iRank;
}

void AHighScoreManager::SetLatch(const char* a_szName, TINT32 a_iValue)
{
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->SetPersistentLatch(TPString8(a_szName), a_iValue);
}

// Rank 1 can earn the champion item, and 2 or more raises the feedback latch unless a saved game
// is loading. -1, for no negative player number on the chart, is only stored.
void AHighScoreManager::StoreChampionRank(TINT32 a_iRank)
{
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  // An unchanged rank stops here, so that repeated chart updates do not raise the latches again.
  if (pPersist && a_iRank == pPersist->GetChampionRank() && !AGameMode::IsLoadingSavedGame()) return;
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  if (a_iRank == 1)
  {
    // The latch keeps the item from being added twice; it can be earned again once ScoreReset or
    // ClearLastRecord has cleared the latch.
    if (pInteractions && pInteractions->GetPersistentLatch("tamsin_champion") == 0 && !AGameMode::IsBarnExploreMiniGame())
    {
      T2Locale* pLocale = T2Locale::GetSingleton();
      const TWCHAR* wszText = pLocale && CHAMPION_TEXT < pLocale->GetNumStrings() ? pLocale->GetString(CHAMPION_TEXT) : TNULL;
      if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton())
        pProfiles->GetMainProfile()->AddPendingItem(wszText ? wszText : u"", TPString8("tamsin"), CHAMPION_TEXT);
      SetLatch("tamsin_champion", 1);
    }
  }
  else if (a_iRank >= 2 && !AGameMode::IsLoadingSavedGame())
    SetLatch("tamsin_feedback", 1);
  if (pPersist) pPersist->SetChampionRank(a_iRank);
}

// Enters every player found in the normal charts with his star count. Unique entries keep one
// place per player, though he may turn up here many times. Empty places hold PLAYER_1, so he is
// entered through them too.
void AHighScoreManager::UpdateChampionChart()
{
  for (TINT32 r = RECORD_STARS - 1; r >= 0; r--)
    for (TINT32 i = NUM_SCORES - 1; i >= 0; i--)
    {
      const TINT32 iPlayer = ms_aRecords[r].m_aiPlayers[i];
      AddScore(RECORD_STARS, TFLOAT(GetNumStars(iPlayer)), TTRUE, iPlayer, TTRUE);
    }
  // Player 2 sinks below every entry tied with it.
  AHighScoreRecord& rChampion = ms_aRecords[RECORD_STARS];
  // One pass is enough, because a swap carries player 2 to the index tested next. With scores 5,
  // 3, 3, 3, 1 and player 2 at index 1, he moves to 2, then to 3, and stops above the 1.
  for (TINT32 i = 0; i < NUM_SCORES - 1; i++)
    if (rChampion.m_aiPlayers[i] == PLAYER_2 && rChampion.m_afScores[i] == rChampion.m_afScores[i + 1])
    {
      rChampion.m_aiPlayers[i] = rChampion.m_aiPlayers[i + 1];
      rChampion.m_aiPlayers[i + 1] = PLAYER_2;
      const TFLOAT fScore = rChampion.m_afScores[i];
      rChampion.m_afScores[i] = rChampion.m_afScores[i + 1];
      rChampion.m_afScores[i + 1] = fScore;
    }
  TINT32 iRank = -1;
  // The stored rank counts from 1, unlike the zero-based places.
  for (TINT32 i = 0; i < NUM_SCORES && iRank < 0; i++)
    if (rChampion.m_aiPlayers[i] < 0) iRank = i + 1;
  StoreChampionRank(iRank);
}

AHighScoreRecord& AHighScoreManager::GetChampionChart(AHighScoreRecord& a_rOut)
{
  UpdateChampionChart();
  a_rOut = ms_aRecords[RECORD_STARS];
  return a_rOut;
}

void AHighScoreManager::ResetRecords()
{
  for (TINT32 r = NUM_RECORDS - 1; r >= 0; r--)
  {
    AHighScoreRecord& rRecord = ms_aRecords[r];
    memset(&rRecord, 0, sizeof(rRecord));
    rRecord.m_iRecord = r;
    rRecord.m_iScoreOrder = 1;
    rRecord.m_iLastRank = rRecord.m_iNameId = rRecord.m_iSubNameId = -1;
    for (TINT32 i = 0; i < NUM_SCORES; i++)
    {
      // PLAYER_1 with 0.0 is the mark of an empty place that AddScore looks for.
      rRecord.m_aiPlayers[i] = PLAYER_1;
      rRecord.m_afScores[i] = 0.0f;
    }
  }
}

// Expects freshly reset records: AddScore fills their empty places, and each early return leaves
// the charts empty.
void AHighScoreManager::LoadDefaults()
{
  // Without a file system (a class made on its own) there is no data.
  if (!TFileManager::IsSingletonCreated()) return;
  TKVZ oFile;
  if (oFile.Load(DATA_FILE, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "AHighScoreManager: the high-score data did not load; the charts stay empty\n");
    return;
  }
  const TKVZRange oRange(oFile);
  const TINT32* piCount = oFile.CastSymbol<const TINT32>("NumberOfRecords");
  // The count is read only once its address is known to lie inside the file. Otherwise it becomes
  // -1, which the check below rejects.
  TINT32 iCount = oRange.ContainsRecords(piCount, 1) ? *piCount : -1;
  if (iCount > NUM_RECORDS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AHighScoreManager: %d high-score records, only %d used\n", iCount, NUM_RECORDS);
    iCount = NUM_RECORDS;
  }
  const HighScoreDefaults* pDefaults = oFile.CastSymbol<const HighScoreDefaults>("GameData");
  const TFLOAT* pfGrades = oFile.CastSymbol<const TFLOAT>("Grades");
  const HighScoreNames* pNames = oFile.CastSymbol<const HighScoreNames>("GameName");
  const TINT32* piFlags = oFile.CastSymbol<const TINT32>("GameFlags");
  // A negative count must be caught first, since the cast would make it huge. The 64-bit product
  // keeps the grade count from overflowing.
  if (iCount < 0 || !oRange.ContainsRecords(pDefaults, TUINT64(iCount)) || !oRange.ContainsRecords(pfGrades, TUINT64(iCount) * NUM_GRADES) ||
      !oRange.ContainsRecords(pNames, TUINT64(iCount)) || !oRange.ContainsRecords(piFlags, TUINT64(iCount)))
  {
    TUtil::Log(TUtil::LogType_Warning, "AHighScoreManager: the high-score data is damaged; the charts stay empty\n");
    return;
  }
  // A record named by two charts keeps the first one: the second would
  // change its order under places filled by the first one's.
  TINT32 aiFirstChart[NUM_RECORDS];
  for (TINT32& rChart : aiFirstChart) rChart = -1;
  for (TINT32 i = 0; i < iCount; i++)
  {
    const TINT32 iRecord = pDefaults[i].m_iRecord;
    if (iRecord >= 0 && iRecord < NUM_RECORDS && aiFirstChart[iRecord] < 0) aiFirstChart[iRecord] = i;
  }
  for (TINT32 i = iCount - 1; i >= 0; i--)
  {
    const HighScoreDefaults& rDefaults = pDefaults[i];
    const TBOOL bNamed = rDefaults.m_iRecord >= 0 && rDefaults.m_iRecord < NUM_RECORDS;
    if (bNamed && aiFirstChart[rDefaults.m_iRecord] != i)
      TUtil::Log(TUtil::LogType_Warning, "AHighScoreManager: %s: default chart %d names record %d, as chart %d does; not used\n", DATA_FILE, i,
                 rDefaults.m_iRecord, aiFirstChart[rDefaults.m_iRecord]);
    else if (bNamed)
    {
      AHighScoreRecord& rRecord = ms_aRecords[rDefaults.m_iRecord];
      // Set before the places go in, because AddScore compares by this order.
      rRecord.m_iScoreOrder = rDefaults.m_iScoreOrder;
      for (TINT32 p = NUM_SCORES - 1; p >= 0; p--)
        AddScore(rDefaults.m_iRecord, rDefaults.m_aPlaces[p].m_fScore, TTRUE, rDefaults.m_aPlaces[p].m_iPlayer, TFALSE);
      // The defaults' empty places hold player 1: no game of his.
      rRecord.m_bPlayedByPlayer1 = 0;
    }
    else
      TUtil::Log(TUtil::LogType_Warning, "AHighScoreManager: default chart %d names record %d, not used\n", i, rDefaults.m_iRecord);
    ms_aRecords[i].m_iLastRank = -1;
  }
  // Limits, names and flags are stored by record number, unlike the charts, which each name their
  // record.
  for (TINT32 i = 0; i < iCount; i++)
  {
    memcpy(ms_aGradeLimits[i], pfGrades + i * NUM_GRADES, sizeof(ms_aGradeLimits[i]));
    ms_aRecords[i].m_iNameId = pNames[i].m_iNameId;
    ms_aRecords[i].m_iSubNameId = pNames[i].m_iSubNameId;
    ms_aRecords[i].m_iFlags = piFlags[i];
  }
}

// The non-silent form also clears both latches. The display marks are cleared after LoadDefaults
// because its AddScore calls set them.
TBOOL AHighScoreManager::ScoreReset(TBOOL a_bSilent)
{
  ms_bLoaded = TTRUE;
  ResetRecords();
  LoadDefaults();
  ms_bShowChart = TFALSE;
  ms_iLastRecord = ms_iShowRecord = -1;
  if (!a_bSilent)
  {
    SetLatch("tamsin_feedback", 0);
    SetLatch("tamsin_champion", 0);
  }
  return a_bSilent;
}

TBOOL AHighScoreManager::Save(void* a_pDestination, TINT32 a_iSize)
{
  if (!a_pDestination || a_iSize < TINT32(SAVE_SIZE)) return TFALSE;
  memcpy(a_pDestination, ms_aRecords, SAVE_SIZE);
  return TTRUE;
}

// A refused block changes nothing. A longer one is accepted, but only SAVE_SIZE bytes are read.
TBOOL AHighScoreManager::Load(const void* a_pSource, TINT32 a_iSize)
{
  if (!a_pSource || a_iSize < TINT32(SAVE_SIZE))
  {
    TUtil::Log(TUtil::LogType_Warning, "AHighScoreManager: a high-score block of %d bytes is refused\n", a_iSize);
    return TFALSE;
  }
  ScoreReset(TFALSE);
  memcpy(ms_aRecords, a_pSource, SAVE_SIZE);
  return TTRUE;
}

void AHighScoreManager::SetChartEnabled(TBOOL a_bEnabled)
{
  m_bChartEnabled = a_bEnabled;
  if (!a_bEnabled) m_oChart.SetVisible(TFALSE);
}

void AHighScoreManager::ShowRecord(TINT32 a_iRecord)
{
  // The display's elements exist once the task is created.
  if (m_bChartCreated) m_oChart.ShowRecord(GetRecord(a_iRecord));
  m_oChart.SetVisible(TTRUE);
}

// The rank is written only when the call returns true. Clearing makes the next call report -1
// until a new score is added.
TBOOL AHighScoreManager::ShowLastRecord(TINT32& a_riRank, TBOOL a_bClear)
{
  AHighScoreRecord* pRecord = GetRecord(ms_iLastRecord);
  if (!pRecord) return TFALSE;
  a_riRank = pRecord->m_iLastRank;
  ShowRecord(ms_iLastRecord);
  if (a_bClear) pRecord->m_iLastRank = -1;
  return TTRUE;
}

void AHighScoreManager::HideChart()
{
  m_oChart.Clear();
  m_oChart.SetVisible(TFALSE);
}

// Leaves ms_iPendingRecord set, since AddScore reads it to note the ranks; callers clear or
// replace it afterwards.
void AHighScoreManager::CommitPending()
{
  AddScore(ms_iPendingRecord, m_fPendingScore, TTRUE, ms_iPendingPlayer, TFALSE);
}

// Holds back a score while it keeps improving, so that one streak makes one entry. If higher is
// better, 100 then 150 keeps 150 pending; a 120 after that commits the 150 and is itself dropped.
// A score for another record commits the old one first.
void AHighScoreManager::SetPendingScore(TINT32 a_iRecord, TFLOAT a_fScore, TINT32 a_iPlayer)
{
  const AHighScoreRecord* pRecord = GetRecord(a_iRecord);
  if (!pRecord) return;
  if (a_iRecord != ms_iPendingRecord || ms_iPendingRecord == -1)
  {
    if (ms_iPendingRecord != -1) CommitPending();
    ms_iPendingRecord = a_iRecord;
    m_fPendingScore = a_fScore;
    ms_iPendingPlayer = a_iPlayer;
  }
  const TBOOL bWorse = pRecord->IsLowerBetter() ? a_fScore > m_fPendingScore : a_fScore < m_fPendingScore;
  if (bWorse)
  {
    CommitPending();
    ms_iPendingRecord = -1;
    return;
  }
  m_fPendingScore = a_fScore;
  // Each score that is not worse restarts the wait.
  m_fPendingTimer = PENDING_TIME;
}

TBOOL AHighScoreManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (ms_iPendingRecord != -1)
  {
    m_fPendingTimer -= a_fDeltaTime;
    if (m_fPendingTimer < 0.0f)
    {
      CommitPending();
      ms_iPendingRecord = -1;
    }
  }
  // A request made while charts are disabled is dropped, so it does not pop up when they are
  // enabled later.
  if (ms_bShowChart && !m_bChartEnabled) ms_bShowChart = TFALSE;
  if (m_bChartEnabled)
  {
    if (m_oChart.IsVisible())
    {
      // Counted down before a new request is handled, so a new chart gets its full CHART_TIME.
      m_fChartTimer -= a_fDeltaTime;
      if (m_fChartTimer < 0.0f) m_oChart.SetVisible(TFALSE);
    }
    if (ms_bShowChart)
    {
      ShowRecord(ms_iShowRecord);
      ms_bShowChart = TFALSE;
      m_fChartTimer = CHART_TIME;
    }
  }
  m_oChart.Update(a_fDeltaTime);
  return TTRUE;
}

// Forgets a pending score without committing it. The rank is cleared first, while ms_iLastRecord
// still names the record.
void AHighScoreManager::ClearLastRecord()
{
  if (AHighScoreRecord* pRecord = GetRecord(ms_iLastRecord)) pRecord->m_iLastRank = -1;
  ms_iLastRecord = ms_iPendingRecord = ms_iShowRecord = -1;
  ms_bShowChart = TFALSE;
  SetLatch("tamsin_feedback", 0);
  SetLatch("tamsin_champion", 0);
}

void AHighScoreManager::ShowChampionChart()
{
  UpdateChampionChart();
  // The rebuild's AddScore calls leave a rank here that comes from no game just played.
  ms_aRecords[RECORD_STARS].m_iLastRank = -1;
  ShowRecord(RECORD_STARS);
}
