// The static data of unit types that a player can control: the input map
// that translates the player's input for the unit, the class of its control
// component, and the game states in which the component is enabled.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AInputMap;

class AControlComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AControlComponentData, AUnitStaticData)

public:
  static constexpr Vorlen::TINT32 MAX_GAME_STATES = 16;

  typedef Vorlen::T2Vector<Vorlen::TClass*, MAX_GAME_STATES> t_GameStates;

  AControlComponentData() : m_pInputMap(TNULL) {}
  ~AControlComponentData() override = default;

  // "inputmap" (resolved now; null when it names no map), "type" and
  // "gamestates" (game-state classes; a name of none stays as a null entry;
  // entries beyond 16 are dropped with a warning). Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // A component of the "type" class from the manager's pool, given to the
  // unit and enabled at once; none (with a warning) when the class is not a
  // control component or the pool is full.
  void CreateComponent(AUnit* a_pUnit) override;

  AInputMap* GetInputMap() const { return m_pInputMap; }
  const Vorlen::TPString8& GetType() const { return m_strType; }
  const t_GameStates& GetGameStates() const { return m_vecGameStates; }
  // Exactly one of the listed classes (derived classes do not count).
  Vorlen::TBOOL IsEnabledInState(const Vorlen::TClass* a_pStateClass) const;

private:
  AInputMap* m_pInputMap;
  Vorlen::TPString8 m_strType;
  t_GameStates m_vecGameStates;
};
