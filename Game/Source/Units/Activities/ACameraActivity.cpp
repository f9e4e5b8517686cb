#include "Units/Activities/ACameraActivity.h"

#include "Cameras/ACameraManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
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
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return RESULT_FINISHED;
  if (m_Type == TPString8("nohelpercameras"))
    pCameras->DetachCameraHelpers();
  else if (m_Type == TPString8("aconversationcamerahelper"))
    pCameras->SetCameraHelper(TUINT32(ACameraManager::CAMERAHELPER_CONVERSATION));
  else if (m_Type == TPString8("afollowcamerahelper"))
    pCameras->SetCameraHelper(TUINT32(ACameraManager::CAMERAHELPER_FOLLOW));
  else if (m_Type == TPString8("simcamera"))
    pCameras->SetCameraHelper(pCameras->GetSplitscreenCameraHelper(1));
  return RESULT_FINISHED;
}
