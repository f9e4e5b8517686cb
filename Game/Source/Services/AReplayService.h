// What the world and the screens ask of the mini-game replays: which replay
// is open, the markers on the farm and in the barn, the challenges the map
// shows, and the replays' record in a quick-save buffer. Get never returns
// null: until the replay manager registers itself, a silent service answers
// (nothing open, no markers, no record written or read).
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AHackedQuickSave;
class AReplayableGame;

namespace Vorlen {
class TPString8;
}

class AReplayService
{
public:
  static AReplayService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AReplayService* a_pService) { ms_pService = a_pService; }
  // The replay manager has registered itself.
  static Vorlen::TBOOL IsRegistered() { return ms_pService != TNULL; }

  virtual ~AReplayService();

  // The named replay has an open level (with a_bNeedsMarker: and its marker
  // is not gone).
  virtual Vorlen::TBOOL IsReplayAvailable(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bNeedsMarker) const = 0;
  // The three values a named replay keeps.
  virtual void SetReplayValues(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond,
                               Vorlen::TINT32 a_iThird) = 0;
  // Every replay reset; the current one forgotten.
  virtual void ResetReplays() = 0;
  virtual void ClearCurrentReplay() = 0;

  // The markers: the main game's reached challenges or the barn's shown,
  // destroyed, hidden, brought back with the day's new phase, turned, and
  // their per-frame update in the overlay pass.
  virtual void CreateMainGameReplayMarkers(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier) = 0;
  virtual void CreateBarnExploreReplayMarkers() = 0;
  virtual void DestroyReplayMarkers() = 0;
  virtual void HideReplayMarkers() = 0;
  virtual void OnDayPhaseChanged(Vorlen::TINT32 a_iPhase) = 0;
  virtual void SpinReplayMarkers(Vorlen::TFLOAT a_fDeltaTime) = 0;
  virtual void UpdateMarkers(Vorlen::TBOOL a_bHighlight) = 0;
  // The player at a_rPlayer in the farm: reaching a marker starts its
  // replay (null: none started).
  virtual AReplayableGame* UpdateReplayReach(const Vorlen::TVector4& a_rPlayer) = 0;

  // Calls a_fnVisit with the place of every challenge shown at that act and
  // tier, in table order; none in the story's stretch without challenges.
  using t_ChallengeVisitor = void (*)(const Vorlen::TVector4& a_rPosition, void* a_pUserData);
  virtual void ForEachChallengeShown(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier, t_ChallengeVisitor a_fnVisit,
                                     void* a_pUserData) const = 0;

  // The replays' record at the cursor of the quick save's buffer a_iBuffer.
  // False when nothing was written, or the record was refused.
  virtual Vorlen::TBOOL Save(AHackedQuickSave& a_rQuickSave, Vorlen::TINT32 a_iBuffer) = 0;
  virtual Vorlen::TBOOL Load(AHackedQuickSave& a_rQuickSave, Vorlen::TINT32 a_iBuffer) = 0;

private:
  static AReplayService& Silent();
  static AReplayService* ms_pService;
};
