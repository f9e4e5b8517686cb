#include "Physics/AVehicleSkidManager.h"

#include "Assets/AMaterialLibraryManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AVehicleSkidManager, TTask, 0, 1)

void AVehicleSkidManager::FetchTyreTrackTexture()
{
  if (m_pTyreTrackTexture) return;
  if (AMaterialLibraryManager* pMatLibs = AMaterialLibraryManager::GetSingleton()) m_pTyreTrackTexture = pMatLibs->FindTexture("Particles\\tyretrack.tga");
}
