// The high scores: a five-place chart for every mini-game and variant, the
// grades of a score against the game's six limits, the stars (top-grade
// scores) of each player and the champion chart that ranks the players by
// them. Charts start from the defaults of "highscore.kvz", are saved whole
// in the save slot, and are shown for five seconds after a new entry. The
// charts and their operations are class-wide; the task owns the chart
// display, commits a pending (running) score and times the display.
#pragma once

#include "GUI/AHighScoreChart.h"
#include "Helpers/AHighScoreRecord.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHighScoreManager : public Vorlen::TTask, public Vorlen::TSingleton<AHighScoreManager>
{
  TDECLARE_CLASS(AHighScoreManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_RECORDS = 81;
  static constexpr Vorlen::TINT32 MAX_RECORDS = 90;
  static constexpr Vorlen::TINT32 NUM_SCORES = 5;
  static constexpr Vorlen::TINT32 NUM_GRADES = 6;
  static constexpr Vorlen::TINT32 RECORD_STARS = 80;
  static constexpr Vorlen::TINT32 PLAYER_1 = -2;
  static constexpr Vorlen::TINT32 PLAYER_2 = -1;
  static constexpr Vorlen::TUINT32 SAVE_SIZE = MAX_RECORDS * sizeof(AHighScoreRecord);
  static constexpr Vorlen::TFLOAT PENDING_TIME = 1.0f;
  static constexpr Vorlen::TFLOAT CHART_TIME = 5.0f;
  static constexpr Vorlen::TINT32 CHAMPION_TEXT = 3336;
  static constexpr const char* DATA_FILE = "Data\\MinigameData\\HighScoreChart\\highscore.kvz";

  // The defaults once (silently), no chart enabled, nothing pending.
  AHighScoreManager();
  ~AHighScoreManager() override;

  Vorlen::TBOOL OnCreate() override;
  // Commits a pending score that is due, shows and times the chart.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Offers the player's score to the record's chart; true when it takes a
  // place (or, unique, the player's own place stays). A record outside the
  // slots is refused.
  static Vorlen::TBOOL AddScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fScore, Vorlen::TBOOL a_bAdd, Vorlen::TINT32 a_iPlayer, Vorlen::TBOOL a_bUnique);
  // 0 (the best) to 5; 5 for a record outside the slots.
  static Vorlen::TINT32 GetGrade(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fScore);
  static Vorlen::TINT32 GetLastRecordGrade(Vorlen::TFLOAT a_fScore);
  // 0.0 outside the records and grades.
  static Vorlen::TFLOAT GetGradeLimit(Vorlen::TINT32 a_iRecord, Vorlen::TINT32 a_iGrade);
  // Null outside the slots.
  static AHighScoreRecord* GetRecord(Vorlen::TINT32 a_iRecord);
  // Records of no flags where a place of the player has grade 0.
  static Vorlen::TINT32 GetNumStars(Vorlen::TINT32 a_iPlayer);
  static Vorlen::TBOOL HasHumanStar(Vorlen::TINT32 a_iRecord);
  // The stored place, then -1.
  static Vorlen::TINT32 PopLastRank();
  static Vorlen::TINT32 PopLastPreviousRank();
  // Record 80 ranks the players by their stars (it accumulates); the
  // champion's rank reaches the persistent data, the latches and a pending
  // item.
  static void UpdateChampionChart();
  static AHighScoreRecord& GetChampionChart(AHighScoreRecord& a_rOut);
  // Every chart to the data file's defaults; when not silent, the latches
  // "tamsin_feedback" and "tamsin_champion" cleared. A file that does not
  // load or is damaged keeps the reset charts (logged).
  static Vorlen::TBOOL ScoreReset(Vorlen::TBOOL a_bSilent);
  // The 6,120-byte block; a shorter room is refused.
  static Vorlen::TBOOL Save(void* a_pDestination, Vorlen::TINT32 a_iSize);
  // Defaults, then the block over the charts; a shorter block is refused
  // and changes nothing.
  static Vorlen::TBOOL Load(const void* a_pSource, Vorlen::TINT32 a_iSize);

  void SetChartEnabled(Vorlen::TBOOL a_bEnabled);
  Vorlen::TBOOL IsChartEnabled() const { return m_bChartEnabled; }
  // The last record's chart shown; its place in a_riRank (cleared when
  // asked). False without a last record.
  Vorlen::TBOOL ShowLastRecord(Vorlen::TINT32& a_riRank, Vorlen::TBOOL a_bClear);
  void HideChart();
  // A running best of a game that reports its score repeatedly: committed
  // one second after its last improvement, or at once by a worse score.
  void SetPendingScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fScore, Vorlen::TINT32 a_iPlayer);
  // As a mini-game begins: nothing last, pending or to show; latches
  // cleared.
  void ClearLastRecord();
  void ShowChampionChart();

  AHighScoreChart& GetChart() { return m_oChart; }
  Vorlen::TFLOAT GetPendingScore() const { return m_fPendingScore; }
  Vorlen::TFLOAT GetChartTimer() const { return m_fChartTimer; }

  static AHighScoreRecord ms_aRecords[MAX_RECORDS];
  static Vorlen::TFLOAT ms_aGradeLimits[MAX_RECORDS][NUM_GRADES];
  static Vorlen::TBOOL ms_bLoaded;
  static Vorlen::TBOOL ms_bShowChart;
  static Vorlen::TINT32 ms_iShowRecord;
  static Vorlen::TINT32 ms_iLastRecord;
  static Vorlen::TINT32 ms_iLastRank;
  static Vorlen::TINT32 ms_iLastPreviousRank;
  static Vorlen::TINT32 ms_iPendingRecord;
  static Vorlen::TINT32 ms_iPendingPlayer;

private:
  static Vorlen::TBOOL IsRecord(Vorlen::TINT32 a_iRecord) { return a_iRecord >= 0 && a_iRecord < MAX_RECORDS; }
  static void ResetRecords();
  static void LoadDefaults();
  static void SetLatch(const char* a_szName, Vorlen::TINT32 a_iValue);
  static void StoreChampionRank(Vorlen::TINT32 a_iRank);
  void CommitPending();
  void ShowRecord(Vorlen::TINT32 a_iRecord);

  AHighScoreChart m_oChart;
  Vorlen::TBOOL m_bChartCreated = TFALSE;
  Vorlen::TBOOL m_bChartEnabled = TFALSE;
  Vorlen::TFLOAT m_fPendingScore = 0.0f;
  Vorlen::TFLOAT m_fPendingTimer = 0.0f;
  Vorlen::TFLOAT m_fChartTimer = 0.0f;
};
static_assert(AHighScoreManager::SAVE_SIZE == 6120);
