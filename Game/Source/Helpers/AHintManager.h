// The hints: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include <cstring>

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHintManager : public Vorlen::TTask, public Vorlen::TSingleton<AHintManager>
{
  TDECLARE_CLASS(AHintManager, Vorlen::TTask)

public:
  AHintManager() = default;
  ~AHintManager() override = default;

  // The hints' world, post-world and overlay drawing; nothing is drawn yet.
  virtual void Render(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void PostRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void RenderOverlay(Vorlen::TFLOAT a_fDeltaTime) {}

  // Whether a hint in front of the unit faces it. No hint is placed yet:
  // true only for the unit set as facing one.
  Vorlen::TBOOL IsFacingHint(class AUnit* a_pUnit) const { return a_pUnit && a_pUnit == m_pFacingUnit; }
  void SetFacingHintUnit(class AUnit* a_pUnit) { m_pFacingUnit = a_pUnit; }

  // The recipes found (entry 0: the apple-pie rock's).
  static constexpr Vorlen::TINT32 NUM_RECIPES = 16;
  const Vorlen::TBOOL* GetRecipes() const { return m_abRecipes; }
  void SetRecipeFound(Vorlen::TINT32 a_iRecipe, Vorlen::TBOOL a_bFound)
  {
    if (a_iRecipe >= 0 && a_iRecipe < NUM_RECIPES) m_abRecipes[a_iRecipe] = a_bFound;
  }

  // The hints the world holds and those the player has collected: collecting
  // takes the next hint not yet collected and gives its index, or -1 when
  // every hint is collected.
  Vorlen::TINT32 GetMaxHints() const { return m_iMaxHints; }
  void SetMaxHints(Vorlen::TINT32 a_iCount) { m_iMaxHints = a_iCount < 0 ? 0 : a_iCount; }
  Vorlen::TINT32 GetNumCollectedHints() const { return m_iNumCollected; }
  Vorlen::TINT32 CollectHint() { return m_iNumCollected < m_iMaxHints ? m_iNumCollected++ : -1; }
  // The first recipe not yet found becomes found; its index, or -1 when
  // every recipe is found.
  Vorlen::TINT32 AddRecipe()
  {
    for (Vorlen::TINT32 i = 0; i < NUM_RECIPES; i++)
      if (!m_abRecipes[i])
      {
        m_abRecipes[i] = TTRUE;
        return i;
      }
    return -1;
  }

  static constexpr Vorlen::TUINT32 STATE_SIZE = 820;
  // The state of a new game: no hint seen, no recipe found.
  void ResetState()
  {
    std::memset(m_aState, 0, sizeof(m_aState));
    for (Vorlen::TBOOL& rFound : m_abRecipes) rFound = TFALSE;
  }
  // The hints' state as a save slot keeps it; a size other than STATE_SIZE
  // copies nothing.
  Vorlen::TBOOL SaveState(void* a_pMemory, Vorlen::TINT32 a_iSize) const;
  Vorlen::TBOOL LoadState(const void* a_pMemory, Vorlen::TINT32 a_iSize);

private:
  Vorlen::TUINT8 m_aState[STATE_SIZE] = {};
  class AUnit* m_pFacingUnit = TNULL;
  Vorlen::TBOOL m_abRecipes[NUM_RECIPES] = {};
  Vorlen::TINT32 m_iMaxHints = 0;
  Vorlen::TINT32 m_iNumCollected = 0;
};
