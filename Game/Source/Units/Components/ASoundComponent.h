// Lets a unit's script play a cue at the unit's position without flooding
// the sound system: "PlaySound" may be called every frame, and a cue starts
// only when the unit's last one has stopped, the minimum interval has passed,
// a budget that grows with quiet time allows it, and a draw that favours
// long silences succeeds.
#pragma once

#include "Units/Components/AUnitComponent.h"

class ASoundComponentData;

class ASoundComponent : public AUnitComponent
{
  TDECLARE_CLASS(ASoundComponent, AUnitComponent)

public:
  static constexpr Vorlen::TFLOAT PLAY_COST = 0.25f;

  // The clock of the last start is set one second back.
  ASoundComponent();
  ~ASoundComponent() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // The script function.
  void PlaySound(Vorlen::TINT32 a_iCue, Vorlen::TFLOAT a_fChance, Vorlen::TFLOAT a_fMinInterval);

  void SetData(ASoundComponentData* a_pData) { m_pData = a_pData; }
  ASoundComponentData* GetData() const { return m_pData; }
  Vorlen::TINT32 GetLastCue() const { return m_iLastCue; }
  Vorlen::TFLOAT GetLastPlayTime() const { return m_fLastPlayTime; }
  Vorlen::TFLOAT GetBudget() const { return m_fBudget; }

  static AFunctionTable ms_oFunctionTable;

private:
  ASoundComponentData* m_pData;
  Vorlen::TINT32 m_iLastCue;
  Vorlen::TFLOAT m_fLastPlayTime;
  Vorlen::TFLOAT m_fBudget;
};
