/*
 * Works out the point items fly to from the main viewport's size: 1280 by 720 gives (640, 180), no
 * renderer (0, 0).
 */
#include "GameInterface/AInventoryState2.h"

#include "Render/ARenderer.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryState2, AGameState, 0, 1)

void AInventoryState2::GetItemScreenPoint(TVector2& a_rOut) const
{
  TVector2 vSize(0.0f, 0.0f);
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->GetMainViewportSize(vSize);
  a_rOut = TVector2(vSize.x * 0.5f, vSize.y * 0.25f);
}
