// The time-of-day effects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameTimeFXManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameTimeFXManager>
{
  TDECLARE_CLASS(AGameTimeFXManager, Vorlen::TTask)

public:
  AGameTimeFXManager() = default;
  ~AGameTimeFXManager() override = default;

  // Held while the game is paused.
  void HoldEffects() { m_bHeld = TTRUE; }
  void ResumeEffects() { m_bHeld = TFALSE; }
  Vorlen::TBOOL AreEffectsHeld() const { return m_bHeld; }

  // One setting of the time-of-day table (row, column); the override that
  // replaces the time's own effects while a sequence plays.
  struct Settings
  {
    Vorlen::TINT32 m_iRow;
    Vorlen::TINT32 m_iColumn;
  };
  const Settings* GetSettings(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iColumn)
  {
    m_oLastSettings = Settings{a_iRow, a_iColumn};
    return &m_oLastSettings;
  }
  void SetOverrideFX(const Settings* a_pSettings)
  {
    m_bOverride = a_pSettings != TNULL;
    if (a_pSettings) m_oOverride = *a_pSettings;
  }
  void ClearOverrideFX() { m_bOverride = TFALSE; }
  // A named time-of-day effect; none are known yet.
  const Settings* FindFX(const char*) const { return TNULL; }
  Vorlen::TBOOL HasOverrideFX() const { return m_bOverride; }
  const Settings& GetOverrideFX() const { return m_oOverride; }
  void ReleaseOverrideResources() {}
  // Blends to the period over the time; the period blended to last.
  void BlendToPeriod(Vorlen::TINT32 a_iPeriod, Vorlen::TFLOAT a_fTime, void* a_pCallback) { m_iPeriod = a_iPeriod; }
  // Blends to the phase, a_fTimeInPhase already spent in it (the clock
  // restored from a save blends at once).
  void BlendToPeriod(Vorlen::TINT32 a_iPeriod, Vorlen::TBOOL a_bAtOnce, Vorlen::TFLOAT a_fTimeInPhase) { m_iPeriod = a_iPeriod; }
  Vorlen::TINT32 GetPeriod() const { return m_iPeriod; }
  // A transition of the effects over the time starts (the sleep's steps);
  // the time of the next one.
  void StartTransition(Vorlen::TFLOAT a_fTime) { m_fTransitionTime = a_fTime; }
  void SetTransitionTime(Vorlen::TFLOAT a_fTime) { m_fTransitionTime = a_fTime; }
  Vorlen::TFLOAT GetTransitionTime() const { return m_fTransitionTime; }
  // A new terrain: the effects start again; the count of resets.
  void ResetEffects() { m_iNumResets++; }
  Vorlen::TINT32 GetNumResets() const { return m_iNumResets; }
  // The area effects of a section the player entered.
  void UpdateAreaEffects(Vorlen::TINT32 a_iSection) { m_iAreaSection = a_iSection; }
  Vorlen::TINT32 GetAreaSection() const { return m_iAreaSection; }
  // The player's area by its section's name (without regard to case): "Junkyard";
  // "JunkE..." or "Gulch..."; "Woods..."; "Hilltop", "Hillbase" or
  // "Meadowsouth"; "Barn...".
  void SetAreaName(const char* a_szArea);
  Vorlen::TBOOL IsInJunkyard() const { return m_uiAreaFlags & AREA_JUNKYARD; }
  Vorlen::TBOOL IsAtJunkyardEntrance() const { return m_uiAreaFlags & AREA_JUNKYARD_ENTRANCE; }
  Vorlen::TBOOL IsInWoods() const { return m_uiAreaFlags & AREA_WOODS; }
  Vorlen::TBOOL IsOnHill() const { return m_uiAreaFlags & AREA_HILL; }
  Vorlen::TBOOL IsInBarnArea() const { return m_uiAreaFlags & AREA_BARN; }
  // The barn-location flag: the player is in the barn; only kept yet.
  void SetInBarn(Vorlen::TBOOL a_bInBarn) { m_bInBarn = a_bInBarn; }
  Vorlen::TBOOL IsInBarn() const { return m_bInBarn; }

private:
  enum AreaFlag : Vorlen::TUINT32
  {
    AREA_JUNKYARD = 0x01,
    AREA_JUNKYARD_ENTRANCE = 0x02,
    AREA_WOODS = 0x04,
    AREA_HILL = 0x08,
    AREA_BARN = 0x10,
  };

  Vorlen::TUINT32 m_uiAreaFlags = 0;
  Vorlen::TBOOL m_bHeld = TFALSE;
  Vorlen::TBOOL m_bInBarn = TFALSE;
  Settings m_oLastSettings = {0, 0};
  Settings m_oOverride = {0, 0};
  Vorlen::TBOOL m_bOverride = TFALSE;
  Vorlen::TINT32 m_iPeriod = -1;
  Vorlen::TINT32 m_iNumResets = 0;
  Vorlen::TINT32 m_iAreaSection = -1;
  Vorlen::TFLOAT m_fTransitionTime = 0.0f;
};
