// Who is playing: a game-system manager object with the two player sets
// ("sim" for the main game, "minigame" for the mini-games), the current one,
// and the bookkeeping that puts every new player unit into the current set's
// first free slot and clears the sets' units when the unit manager removes
// all units.
#pragma once

#include "FSM/AFunctionTable.h"
#include "Player/APlayerSet.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AUnit;

class APlayerManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerManager>
{
  TDECLARE_CLASS(APlayerManager, Vorlen::TObject)

public:
  enum PlayerSetType : Vorlen::TINT32
  {
    PLAYERSET_SIM = 0,
    PLAYERSET_MINIGAME = 1,
    PLAYERSET_NUMOF = 2,
  };

  // Set 0 current; listens to the unit manager when there is one.
  APlayerManager();
  ~APlayerManager() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  APlayerSet* GetPlayerSet(Vorlen::TINT32 a_eType);
  APlayerSet* GetMiniGamePlayerSet() { return &m_aPlayerSets[PLAYERSET_MINIGAME]; }
  APlayerSet* GetCurrentPlayerSet() const { return m_pCurrentPlayerSet; }
  void SetCurrentPlayerSet(Vorlen::TINT32 a_iSet);
  // The unit in that slot of the current set, human or computer, or null.
  AUnit* GetPlayerUnit(Vorlen::TINT32 a_iSlot) { return m_pCurrentPlayerSet->GetPlayerUnit(a_iSlot); }
  // The unit of the current set's n-th human, or null.
  AUnit* GetPlayer(Vorlen::TINT32 a_iN) { return m_pCurrentPlayerSet->GetHumanPlayerUnit(a_iN); }
  // 0 for "sim", 1 for "minigame" (any case), else -1.
  static Vorlen::TINT32 GetPlayerSetIndex(const Vorlen::TPString8& a_rName);

  void ResetPlayerIterator() { m_iPlayerIterator = 0; }
  Vorlen::TINT32 GetCurrentPlayerIterator() const { return m_iPlayerIterator; }
  // The next human of the current set, wrapping to 0.
  Vorlen::TINT32 GetNextPlayer();

  // A unit of exactly the class AUnitPlayer takes the current set's first
  // free slot.
  static Vorlen::TBOOL OnUnitCreated(APlayerManager* a_pManager, void* a_pOwner, AUnit** a_ppUnit);
  // Values up to 2: both sets forget their units.
  static Vorlen::TBOOL OnUnitsRemoved(APlayerManager* a_pManager, void* a_pOwner, Vorlen::TUINT32* a_puiValue);

  // The script function's object: the manager, when there is one.
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  static AFunctionTable ms_oFunctionTable;

private:
  static Vorlen::TBOOL UnitCreatedCallback(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL UnitsRemovedCallback(void* a_pCaller, void* a_pOwner, void* a_pData);

  APlayerSet* m_pCurrentPlayerSet;
  APlayerSet m_aPlayerSets[PLAYERSET_NUMOF];
  Vorlen::TGenericListener m_oUnitCreatedListener;
  Vorlen::TGenericListener m_oUnitsRemovedListener;
  Vorlen::TINT32 m_iPlayerIterator;
};
