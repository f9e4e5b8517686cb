// The main play state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "HUD/AItemCountHudElement.h"
#include "HUD/ASimHudSet.h"
#include "HUD/ASimMiniMap.h"

class ALadderBeansGame;
class AWindmillHelper;

class ASimState : public AGameState
{
  TDECLARE_CLASS(ASimState, AGameState)

public:
  // How many of each of the eight collectible kinds were found.
  struct CollectibleTracker
  {
    static constexpr Vorlen::TINT32 NUM_ENTRIES = 8;
    Vorlen::TINT32 m_aiCounts[NUM_ENTRIES] = {};
  };

  // Its input map is "NormalPastrel" when the maps have one.
  // In the main game it makes the farmer's truck (shown in story mode and
  // when a save is loaded).
  ASimState();
  ~ASimState() override;

  // "Cancel" and "Quit" from the active device open the pause menu (none
  // over an inventory); true.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // The chase camera follows player 0 from behind and takes the view over
  // 0.6 s.
  // The HUD elements of free roaming.
  static constexpr Vorlen::TUINT32 HUD_MASK = 0xE8080D90;
  void OnActivate() override;
  // The base's insertion; then, for the play state itself while the world's
  // first new day has not run, the regrowth's new day (fruit grow, crates
  // respawn); the bike racks and one bike; the farm's windmills, vane, wheel
  // and sign.
  void OnInsertion() override;
  void OnRemoval() override;
  AWindmillHelper* GetFarmProps() const { return m_pFarmProps; }
  // The magic-bean plants of the main game; null elsewhere.
  ALadderBeansGame* GetLadderBeansGame() const { return m_pLadderBeans; }
  // The bikes' rack check; the truck by time of day.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // During a ride the bike's music is forced; no sound of its own then.
  Vorlen::TINT32 GetSound() override;

  // The play state's tracker; null when the state has none.
  CollectibleTracker* GetCollectibleTracker() { return m_bHasTracker ? &m_oTracker : TNULL; }
  void SetHasCollectibleTracker(Vorlen::TBOOL a_bHas) { m_bHasTracker = a_bHas; }
  // While set, the quests' result music waits.
  Vorlen::TBOOL IsResultMusicBlocked() const { return m_bResultMusicBlocked; }
  void SetResultMusicBlocked(Vorlen::TBOOL a_bBlocked) { m_bResultMusicBlocked = a_bBlocked; }

  // The HUD of free roaming: clock, panel, pick-up counter and time-left
  // display; the mini-map; the item counter.
  ASimHudSet& GetHud() { return m_oHud; }
  ASimMiniMap& GetMiniMap() { return m_oMiniMap; }
  AItemCountHudElement& GetItemCount() { return m_oItemCount; }

private:
  // On insertion: the HUD set made, the mini-map attached (not while
  // barn-exploring) and following player 0, the item counter added with
  // its kept state. On removal the reverse, the counter's state kept.
  void InsertHud();
  void RemoveHud();
  void UpdateHud();

  ASimHudSet m_oHud;
  ASimMiniMap m_oMiniMap;
  AItemCountHudElement m_oItemCount;
  void ReleaseFarmProps();
  void ReleaseLadderBeans();

  CollectibleTracker m_oTracker;
  Vorlen::TBOOL m_bHasTracker = TFALSE;
  Vorlen::TBOOL m_bResultMusicBlocked = TFALSE;
  AWindmillHelper* m_pFarmProps = TNULL;
  ALadderBeansGame* m_pLadderBeans = TNULL;
};
