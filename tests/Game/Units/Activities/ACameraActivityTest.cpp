// The camera activity: each "type" switches the cameras' helper through the
// camera face; a type of no helper does nothing.
#include <string>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Units/Activities/ACameraActivity.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

class ACameraActivityTest : public KindsTest
{
};

TEST_F(ACameraActivityTest, EachTypeSwitchesItsHelperAndEndsAtOnce)
{
  ViewCameras oCameras;
  const char* const aszTypes[] = {"nohelpercameras", "aconversationcamerahelper", "afollowcamerahelper", "simcamera", "bikecamera"};
  Entries aActivities;
  for (const char* szType : aszTypes) aActivities.push_back({"camera", PropertyNode::Block({{"type", PropertyNode::String(szType)}})});
  AInteractionSequence* pSequence = Play(aActivities, {Spawn("cow")});
  ASSERT_NE(pSequence, nullptr);
  for (TINT32 i = 0; i < 5; i++)
  {
    auto* pCamera = static_cast<ACameraActivity*>(m_pManager->GetActivityByIndex(i));
    ASSERT_TRUE(pCamera && pCamera->IsA(&TGetClass(ACameraActivity))) << i;
    EXPECT_EQ(pCamera->Update(pSequence), AInteractionActivity::RESULT_FINISHED) << aszTypes[i];
  }
  // Five activities leave four entries: simcamera gives "split 1", while bikecamera names no
  // helper and adds nothing, though its Update still reports finished.
  EXPECT_EQ(oCameras.m_aHelpers, (std::vector<std::string>{"none", "conversation", "follow", "split 1"}));
}

}  // namespace
