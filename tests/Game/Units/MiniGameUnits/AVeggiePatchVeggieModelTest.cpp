// The veggie-patch vegetable with a model: planted, its model stands in the
// plot's matrix whatever its basic controller would make of the steer.
#include "Animation/AAnimatableObject.h"
#include "Animation/ABasicAnimController.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"

using namespace unitmodels;

namespace {

class AVeggiePatchVeggieModelTest : public UnitModelTest
{
};

TEST_F(AVeggiePatchVeggieModelTest, APlantedVegetablesModelKeepsThePlotsMatrix)
{
  PropertyBlock oBody;
  oBody.Add("Model", PropertyValue::String("cow"));
  oBody.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String("ABasicAnimControllerType"))));
  ASSERT_NE(MakeType("carrotbody", oBody), nullptr);
  AUnitType* pType = MakeUnitType("vpd_carrot", "AVeggiePatchVeggie", {"carrotbody"});
  ASSERT_NE(pType, nullptr);
  auto* pVeggie = static_cast<AVeggiePatchVeggie*>(Spawn(pType));
  ASSERT_NE(pVeggie, nullptr);
  AAnimatableObject* pBody = pVeggie->GetAnimatableObject();
  ASSERT_NE(pBody, nullptr);
  auto* pController = static_cast<ABasicAnimController*>(pBody->FindAnimController(&TGetClass(ABasicAnimController)));
  ASSERT_NE(pController, nullptr);
  EXPECT_EQ(pController->GetFlags(), 0u);

  AVeggiePatchPlot oPlot;
  oPlot.vPosition = TVector4(3.0f, 0.0f, 5.0f, 1.0f);
  oPlot.mTransform = TMatrix44::IDENTITY;
  oPlot.mTransform.SetTranslation(TVector4(3.0f, 0.0f, 5.0f, 1.0f));
  AVeggiePatchData oPatch;
  pVeggie->Plant(&oPlot, &oPatch);
  EXPECT_EQ(pController->GetFlags(), ABasicAnimController::FLAG_OWNER_PLACES_MODEL);
  EXPECT_EQ(oPlot.pVeggie, pVeggie);

  // The steer elsewhere: the controller's update leaves the model in the plot.
  pVeggie->GetSteer()->SetPosition(TVector4(-8.0f, 0.0f, -8.0f, 1.0f));
  pController->OnUpdate(0.1f);
  TMatrix44 oModel;
  pVeggie->GetModelInstance()->GetLocalMatrix(oModel);
  EXPECT_FLOAT_EQ(oModel.GetTranslation().x, 3.0f);
  EXPECT_FLOAT_EQ(oModel.GetTranslation().z, 5.0f);
}

}  // namespace
