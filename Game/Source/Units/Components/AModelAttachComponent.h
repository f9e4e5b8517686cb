// Accessory models of an animated unit (hats, tools...): one animatable
// object per name of the type's data, which scripts and interaction
// activities attach to a bone of the unit and detach again, by the model
// type's name.
#pragma once

#include "Units/Components/AUnitComponent.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AModelAttachComponentData;

class AModelAttachComponent : public AUnitComponent
{
  TDECLARE_CLASS(AModelAttachComponent, AUnitComponent)

public:
  AModelAttachComponent() : m_aModels(10) {}
  // Every model is destroyed.
  ~AModelAttachComponent() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;

  // One object per name of the data (null for a name of no type), owned by
  // the unit, its controllers enabled. True.
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, AModelAttachComponentData* a_pData);
  // The first model of that type name, or -1.
  Vorlen::TINT32 FindModel(const Vorlen::TPString8& a_rName) const;
  // The model (detached first when attached elsewhere), shown and without
  // controllers, at the unit's bone; an unknown name is logged.
  void AttachModel(Vorlen::TPString8 a_strModel, Vorlen::TPString8 a_strUnitBone, Vorlen::TPString8 a_strModelBone);
  // An attached model is detached, its controllers enabled, and hidden.
  void DetachModel(Vorlen::TPString8 a_strModel);

  Vorlen::TINT32 GetNumModels() const { return m_aModels.Size(); }
  AAnimatableObject* GetModel(Vorlen::TINT32 a_iIndex) const { return m_aModels[a_iIndex]; }

  // One object per name into the array (null for a name of no type), owned
  // by the unit, controllers enabled.
  static void CreateModels(AUnit* a_pUnit, const AUnitModelStaticData::ModelNameArray& a_rNames, Vorlen::TArray<AAnimatableObject*>& a_rModels);
  // Every object of the array destroyed; the array emptied.
  static void DestroyModels(Vorlen::TArray<AAnimatableObject*>& a_rModels);

  static AFunctionTable ms_oFunctionTable;

private:
  Vorlen::TArray<AAnimatableObject*> m_aModels;
};
