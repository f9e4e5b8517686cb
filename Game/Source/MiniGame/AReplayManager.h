// The mini-game replays: a game-system manager object that keeps one node
// (AReplayableGame) per replayable game of its table, linked in table order.
// Each node knows its open levels, its status and where its marker stands on
// the farm; the markers spin, hide and come back with the day, and a replay
// started from one opens its level choice when several levels are open.
// The marker of a replay with an open level is a model standing at its
// place; the player walking up to it starts the replay.
// It lives below the ring: what it asks of the screens goes through the
// state stack's face, and what the rest of the game asks of it through the
// replays' face, which it registers itself as.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TMatrix44.h"
#include "MiniGame/AReplayableGame.h"
#include "Services/AReplayService.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AFunctionTable;
class AModelInstance;

class AReplayManager : public Vorlen::TObject, public Vorlen::TSingleton<AReplayManager>, public AReplayService
{
  TDECLARE_CLASS(AReplayManager, Vorlen::TObject)

public:
  // A row of the replay table: the replay's name, the registered mini-game
  // it starts, the marker's kind, the act and tier from which it is offered
  // and the marker's place.
  struct Row
  {
    const char* m_szName;
    const char* m_szMiniGame;
    Vorlen::TINT32 m_iType;
    Vorlen::TINT32 m_iAct;
    Vorlen::TINT32 m_iTier;
    Vorlen::TFLOAT m_afPosition[3];
  };
  static constexpr Vorlen::TINT32 NUM_ROWS = 3;
  static const Row ms_aRows[NUM_ROWS];
  // The stretch of the story in which no challenge is offered: an act not
  // strictly between the act bounds and a tier within the tier bounds.
  static constexpr Vorlen::TINT32 WINDOW_ACT_LOW = 0;
  static constexpr Vorlen::TINT32 WINDOW_ACT_HIGH = 3;
  static constexpr Vorlen::TINT32 WINDOW_TIER_LOW = 16;
  static constexpr Vorlen::TINT32 WINDOW_TIER_HIGH = 99;
  // The model of a marker; it stands at the marker's place and turns.
  static constexpr const char* MARKER_MODEL = "data/models/replay_marker";
  // The player within this distance of a drawn marker starts its replay;
  // he must have been beyond it since the markers came or the last start.
  static constexpr Vorlen::TFLOAT REACH_DISTANCE = 1.5f;
  // The saved record's tag.
  static constexpr Vorlen::TUINT32 RECORD_TAG = 0x52504C59;

  // Markers of the main game or of the barn.
  enum MarkerSet : Vorlen::TINT32
  {
    MARKERS_NONE = 0,
    MARKERS_MAIN_GAME = 1,
    MARKERS_BARN_EXPLORE = 2,
  };

  // One node per row of the table.
  AReplayManager();
  ~AReplayManager() override;
  virtual AFunctionTable* GetFunctionTable();
  static AFunctionTable ms_oFunctionTable;

  // The nodes.
  AReplayableGame* GetFirstReplay() const { return m_pFirst; }
  AReplayableGame* FindReplay(const Vorlen::TPString8& a_rName) const;
  // The named game has an open level (with a_bNeedsMarker: and its marker
  // is not gone).
  Vorlen::TBOOL IsReplayAvailable(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bNeedsMarker) const override;
  // Opens the named game's first level (its marker shows at once where the
  // set in place allows it); false for no such game.
  Vorlen::TBOOL SetReplayAvailable(const Vorlen::TPString8& a_rName);
  // The three values a named replay keeps (the honey game's).
  void SetReplayValues(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TINT32 a_iThird) override;
  Vorlen::TINT32 GetReplayValue(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex) const;
  // Every node reset (levels shut, status and values 0); the current one
  // forgotten.
  void ResetReplays() override;
  void ClearCurrentReplay() override { m_pCurrent = TNULL; }
  AReplayableGame* GetCurrentReplay() const { return m_pCurrent; }
  Vorlen::TINT32 GetNumResets() const { return m_iNumResets; }

  // The story stretch without challenges.
  static Vorlen::TBOOL IsInWindow(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  // A challenge marker of the node shows at that act and tier.
  static Vorlen::TBOOL IsChallengeShown(const AReplayableGame& a_rGame, Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  // The place of every challenge shown at that act and tier, outside the
  // stretch.
  void ForEachChallengeShown(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier, t_ChallengeVisitor a_fnVisit,
                             void* a_pUserData) const override;

  // A replay chosen at its marker: with several open levels the level
  // choice opens, with one the game is asked for at once. False when no
  // level is open.
  Vorlen::TBOOL StartReplay(AReplayableGame* a_pGame);

  // Markers: the set shown (main game: the reached challenges; barn: the
  // barn's), destroyed (the model too), hidden (all but those of replays with
  // an open level, which stay on the farm); the day's new phase brings the
  // set back.
  void CreateMainGameReplayMarkers(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier) override;
  void CreateBarnExploreReplayMarkers() override;
  void DestroyReplayMarkers() override;
  void HideReplayMarkers() override;
  void OnDayPhaseChanged(Vorlen::TINT32 a_iPhase) override;
  void SetMarkersSuppressed(Vorlen::TBOOL a_bSuppressed);
  Vorlen::TBOOL AreMarkersSuppressed() const { return m_bSuppressed; }
  Vorlen::TINT32 GetMarkerSet() const { return m_eMarkerSet; }
  Vorlen::TINT32 GetMarkerPhase() const { return m_iMarkerPhase; }
  Vorlen::TINT32 GetNumHides() const { return m_iNumHides; }
  // Every shown marker turns about Z at pi radians a second.
  void SpinReplayMarkers(Vorlen::TFLOAT a_fDeltaTime) override;
  // The markers' per-frame update in the overlay pass: the model drawn at
  // every drawn marker (nothing for the highlight pass).
  void UpdateMarkers(Vorlen::TBOOL a_bHighlight) override;
  // A marker is drawn while it is shown and its replay has an open level.
  static Vorlen::TBOOL IsMarkerDrawn(const AReplayableGame& a_rGame);
  // The model's place: at the marker's position, turned about the vertical
  // by the marker's angle (model space is z up, the world's up is -y).
  static void GetMarkerMatrix(const AReplayableGame& a_rGame, Vorlen::TMatrix44& a_rOut);
  AModelInstance* GetMarkerModel() const { return m_pMarkerModel; }
  // The player at a_rPlayer: at a drawn marker, once he has been away from
  // all of them, its replay starts; the replay started, or null.
  AReplayableGame* UpdateReplayReach(const Vorlen::TVector4& a_rPlayer) override;

  // The nodes' record at the buffer's cursor: the tag, the node count, then
  // per node its status, level flags and values. Load refuses (false, a log
  // line, nothing changed) a record of another count, a bad value or one cut
  // short.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);
  // The same at the cursor of the quick save's buffer a_iBuffer.
  Vorlen::TBOOL Save(AHackedQuickSave& a_rQuickSave, Vorlen::TINT32 a_iBuffer) override;
  Vorlen::TBOOL Load(AHackedQuickSave& a_rQuickSave, Vorlen::TINT32 a_iBuffer) override;

private:
  static void* GetScriptInstance(AFunctionTable*, void*);
  void ShowMarkers(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  void LoadMarkerModel();
  void DestroyMarkerModel();

  AReplayableGame* m_pFirst = TNULL;
  AReplayableGame* m_pCurrent = TNULL;
  Vorlen::TINT32 m_eMarkerSet = MARKERS_NONE;
  Vorlen::TINT32 m_iMarkerPhase = -1;
  Vorlen::TINT32 m_iMarkerAct = 0;
  Vorlen::TINT32 m_iMarkerTier = 0;
  Vorlen::TINT32 m_iNumHides = 0;
  Vorlen::TINT32 m_iNumResets = 0;
  Vorlen::TBOOL m_bSuppressed = TFALSE;
  Vorlen::TBOOL m_bReachArmed = TFALSE;
  AModelInstance* m_pMarkerModel = TNULL;
};
