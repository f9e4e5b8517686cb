// A unit drawn from a plain model instance of one of its type's models; the
// model follows the steer in the late update.
#pragma once

#include "Assets/AModelInstance.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/TRefCounted.h"

class AStaticUnit : public AVisibleUnit
{
  TDECLARE_CLASS(AStaticUnit, AVisibleUnit)

public:
  static constexpr const char* MODEL_FOLDER = "data\\models\\";

  AStaticUnit();
  ~AStaticUnit() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  void SetScale(Vorlen::TFLOAT a_fScale) override;
  // The model (CreateModel with the parameters' model index), flags 0x10 and
  // 0x08, the visible unit's spawn; the model is shown whatever its result.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The model goes back to the repository, then the visible unit's despawn.
  void OnDespawn() override;
  // The steer's update, every call; the accumulator is cleared.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fElapsed) override;
  // The model placed at the steer (raised by the height offset), then the
  // components' late update.
  void LateUpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;
  void SetVisible(Vorlen::TBOOL a_bVisible) override;
  Vorlen::TBOOL IsVisible() override;
  void UpdateBounds() override;
  AModelInstance* GetModelInstance() override { return m_pModelInstance.Get(); }

  // The model of that index among the type's model names (negative: a
  // random one; others modulo the count), in place of the current one.
  // Nothing without model names.
  void CreateModel(Vorlen::TINT32 a_iIndex);
  Vorlen::TINT32 GetModelIndex() const { return m_iModelIndex; }
  void SetHeightOffset(Vorlen::TFLOAT a_fOffset) { m_fHeightOffset = a_fOffset; }
  Vorlen::TFLOAT GetHeightOffset() const { return m_fHeightOffset; }

  static AFunctionTable ms_oFunctionTable;

private:
  void ReleaseModel();

  Vorlen::TObjectRef<AModelInstance> m_pModelInstance;
  Vorlen::TINT32 m_iModelIndex;
  Vorlen::TFLOAT m_fHeightOffset;
};
