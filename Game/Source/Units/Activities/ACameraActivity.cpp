/*
 * Keeps a type name read from data and, when updated, turns it into at most one call on the camera
 * service, finishing in that same update.
 */
#include "Units/Activities/ACameraActivity.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/ACameraService.h"
#include "Units/Interaction/AInteractionData.h"

using namespace Vorlen;

TDEFINE_CLASS(ACameraActivity, AInteractionActivity, 0, 1)

TBOOL ACameraActivity::Parse(const PBProperties* a_pBlock)
{
  if (a_pBlock)
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("type")) AInteractionData::ReadPString(pValue, m_Type, "ACameraActivity", "type");
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ACameraActivity::Update(AInteractionSequence*)
{
  ACameraService& rCameras = ACameraService::Get();
  // The name is tested here and not in Parse, so a type that matches none of the four is accepted
  // at load and simply falls through to the finished result.
  if (m_Type == TPString8("nohelpercameras"))
    rCameras.DetachCameraHelpers();
  else if (m_Type == TPString8("aconversationcamerahelper"))
    rCameras.UseCameraHelper(ACameraService::HELPER_CONVERSATION);
  else if (m_Type == TPString8("afollowcamerahelper"))
    rCameras.UseCameraHelper(ACameraService::HELPER_FOLLOW);
  else if (m_Type == TPString8("simcamera"))
    rCameras.FollowWithSplitscreenHelper(1, TNULL);
  return RESULT_FINISHED;
}
