// The mini-game replays: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"
#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AReplayManager : public Vorlen::TObject, public Vorlen::TSingleton<AReplayManager>
{
  TDECLARE_CLASS(AReplayManager, Vorlen::TObject)

public:
  AReplayManager() = default;
  ~AReplayManager() override = default;

  // The replay markers' per-frame update in the overlay pass; there are none yet.
  void UpdateMarkers(Vorlen::TBOOL a_bHighlight) {}
  // The replay markers go from view; only counted yet.
  void HideReplayMarkers() { m_iNumHides++; }
  // Every shown replay marker turns about Z at pi radians a second; none
  // is shown yet: the turn reached so far, in [0, 2 pi).
  void SpinReplayMarkers(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TFLOAT GetMarkerSpin() const { return m_fMarkerSpin; }
  Vorlen::TINT32 GetNumHides() const { return m_iNumHides; }
  // The markers of the replayable games in the main game or in the barn;
  // none is placed yet: only which set is up is kept.
  enum MarkerSet : Vorlen::TINT32
  {
    MARKERS_NONE = 0,
    MARKERS_MAIN_GAME = 1,
    MARKERS_BARN_EXPLORE = 2,
  };
  void CreateMainGameReplayMarkers() { m_eMarkerSet = MARKERS_MAIN_GAME; }
  void CreateBarnExploreReplayMarkers() { m_eMarkerSet = MARKERS_BARN_EXPLORE; }
  void DestroyReplayMarkers() { m_eMarkerSet = MARKERS_NONE; }
  Vorlen::TINT32 GetMarkerSet() const { return m_eMarkerSet; }
  // The markers react to the new day phase; only the phase is kept.
  void OnDayPhaseChanged(Vorlen::TINT32 a_iPhase) { m_iMarkerPhase = a_iPhase; }
  Vorlen::TINT32 GetMarkerPhase() const { return m_iMarkerPhase; }
  // Its record at the buffer's cursor: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // Replays are dropped when the front end comes back; the current one is
  // forgotten.
  void ResetReplays() { m_iNumResets++; }
  void ClearCurrentReplay() { m_iNumResets++; }
  Vorlen::TINT32 GetNumResets() const { return m_iNumResets; }
  // The three values a named replay keeps (the honey game's).
  void SetReplayValues(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TINT32 a_iThird)
  {
    m_strLastValues = a_rName;
    m_aiValues[0] = a_iFirst;
    m_aiValues[1] = a_iSecond;
    m_aiValues[2] = a_iThird;
  }
  Vorlen::TINT32 GetReplayValue(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < 3 ? m_aiValues[a_iIndex] : 0; }

  static constexpr Vorlen::TINT32 MAX_AVAILABLE = 17;
  // The mini-game can be replayed (only the games marked so yet; the
  // second argument is kept for the callers).
  Vorlen::TBOOL IsReplayAvailable(const Vorlen::TPString8& a_rMiniGame, Vorlen::TBOOL) const
  {
    for (Vorlen::TINT32 i = 0; i < m_iNumAvailable; i++)
      if (m_aAvailable[i] == a_rMiniGame) return TTRUE;
    return TFALSE;
  }
  // Marks a mini-game as replayable; false when the list is full.
  Vorlen::TBOOL SetReplayAvailable(const Vorlen::TPString8& a_rMiniGame)
  {
    if (IsReplayAvailable(a_rMiniGame, TTRUE)) return TTRUE;
    if (m_iNumAvailable >= MAX_AVAILABLE) return TFALSE;
    m_aAvailable[m_iNumAvailable++] = a_rMiniGame;
    return TTRUE;
  }

private:
  Vorlen::TINT32 m_iNumHides = 0;
  Vorlen::TINT32 m_iNumResets = 0;
  Vorlen::TPString8 m_strLastValues;
  Vorlen::TINT32 m_aiValues[3] = {};
  Vorlen::TPString8 m_aAvailable[MAX_AVAILABLE];
  Vorlen::TINT32 m_iNumAvailable = 0;
  Vorlen::TFLOAT m_fMarkerSpin = 0.0f;
  Vorlen::TINT32 m_eMarkerSet = MARKERS_NONE;
  Vorlen::TINT32 m_iMarkerPhase = -1;
};
