// Reads unit-type files through the unit factory: every type's "Unit" block
// (names, display name, unit and steer classes) and its static data records
// (steer traits, collision data, model names, object traits with their
// triggers and vectors, the data of the control, interaction, model attach
// and model swap components), then looks at what was kept.
#include "Units/Core/AUnitFactory.h"

#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Player/AControlComponentData.h"
#include "Units/Interaction/AInteractionComponentData.h"
#include "Units/Components/AUnitFacialComponentData.h"
#include "Units/Components/AModelAttachComponentData.h"
#include "Units/Components/AModelSwapComponentData.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// Loads the input as the unit-type file, then walks the factory's list of types and reads back
// what each one holds. For each type it asks for one static data record after another by class,
// and reads a record only when the type has it. The values read are added to one sum, which goes
// to fuzz::Keep before the factory is deleted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/Units/AllUnitTypes.kvc", a_pData, a_uiSize);
    AUnitFactory* pFactory = new AUnitFactory;
    double dSum = pFactory->LoadUnitTypes("Data/Units/AllUnitTypes.kvc");
    TNodeList<AUnitType>& rTypes = pFactory->GetUnitTypes();
    for (AUnitType* pType = rTypes.Begin(); pType != rTypes.End(); pType = pType->Next())
    {
      // Reads the first character of each string, so an empty one adds just its terminator, 0.
      dSum += pType->GetName().GetString()[0] + pType->GetSteerClassName().GetString()[0] + pType->GetDisplayName()[0];
      dSum += pType->GetUnitClass() != TNULL;
      // Looks the type up again by its own name. The comparison adds 0 when another type is
      // returned, for example one listed under the same name, so this is counted and not required.
      dSum += pFactory->FindUnitType(pType->GetName()) == pType;
      // GetStaticData returns the base type, and the class asked for is what makes the downcast
      // valid. The two must be changed together, here and in each block below.
      if (AUnitStaticData* pTraits = pType->GetStaticData(&TGetClass(ASteerTraits)))
        dSum += static_cast<ASteerTraits*>(pTraits)->GetAnimatedSpeed(1);
      if (AUnitStaticData* pCollision = pType->GetStaticData(&TGetClass(AUnitCollisionComponentData)))
        dSum += static_cast<AUnitCollisionComponentData*>(pCollision)->GetCollisionRadius();
      if (AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AObjectTraits)))
      {
        const AObjectTraits* pObject = static_cast<AObjectTraits*>(pData);
        dSum += pObject->GetHoldOffset().w + pObject->GetItemFacing().x + pObject->GetRestitution() + pObject->GetMaxCarry() + pObject->GetFlags();
        dSum += pObject->GetInventoryForUse().GetString()[0];
        // Each of the three triggers is tested for null before use, since an object may have been
        // given none.
        if (pObject->GetThrowTrigger()) dSum += pObject->GetThrowTrigger()->m_fStrength;
        if (pObject->GetBreakTrigger()) dSum += pObject->GetBreakTrigger()->BreakWhenThrown();
        if (pObject->GetAreaTrigger()) dSum += pObject->GetAreaTrigger()->m_strAreaName.GetString()[0];
      }
      if (AUnitStaticData* pModels = pType->GetStaticData(&TGetClass(AUnitModelStaticData)))
      {
        const AUnitModelStaticData* pNames = static_cast<AUnitModelStaticData*>(pModels);
        // Index 0 is read only when the count is above 0, so a record without model names adds
        // nothing.
        for (TINT32 i = 0; i < pNames->GetNumModelNames(); i++) dSum += pNames->GetModelName(i).GetString()[0];
      }
      if (AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AControlComponentData)))
      {
        const AControlComponentData* pControl = static_cast<AControlComponentData*>(pData);
        dSum += pControl->GetType().IsEmpty() + (pControl->GetInputMap() != TNULL);
        // Entries of the state array may be null, so they are compared and not followed.
        for (TINT32 i = 0; i < pControl->GetGameStates().Size(); i++) dSum += pControl->GetGameStates()[i] != TNULL;
      }
      if (AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AUnitFacialComponentData)))
      {
        const AUnitFacialComponentData* pFace = static_cast<AUnitFacialComponentData*>(pData);
        dSum += pFace->m_fLookUpLimit + pFace->m_fLookDownLimit + pFace->m_fLookLeftLimit + pFace->m_fLookRightLimit + pFace->m_fLookSpeed;
        dSum += pFace->m_strBoneName.IsEmpty();
      }
      if (AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AInteractionComponentData)))
        dSum += static_cast<AInteractionComponentData*>(pData)->IsSpontaneousInteractions() + static_cast<AInteractionComponentData*>(pData)->IsAllowConversation();
      // Both component classes are read by one loop, because their model names come as the same
      // array type.
      for (const TClass* pClass : {&TGetClass(AModelAttachComponentData), &TGetClass(AModelSwapComponentData)})
      {
        AUnitStaticData* pData = pType->GetStaticData(pClass);
        if (!pData) continue;
        // pClass tells which record pData is, so it also chooses the cast. A third class in the
        // list above would fall into the swap branch and be cast wrongly.
        const AUnitModelStaticData::ModelNameArray& rNames = pClass == &TGetClass(AModelAttachComponentData)
                                                                 ? static_cast<AModelAttachComponentData*>(pData)->GetModelNames()
                                                                 : static_cast<AModelSwapComponentData*>(pData)->GetModelNames();
        for (TINT32 i = 0; i < rNames.GetCount(); i++) dSum += rNames[i].IsEmpty();
      }
    }
    fuzz::Keep(dSum);
    // The types and records read above were reached through the factory, so it goes last, after
    // their final use.
    delete pFactory;
  });
}
