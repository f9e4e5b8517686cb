#include "GUI/AGUI2.h"

#include "Mod/AModEvents.h"
#include "Render/TRenderInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUI2, TTask, 0, 1)

namespace {

constexpr TFLOAT kDefaultWidth = 640.0f;
constexpr TFLOAT kDefaultHeight = 480.0f;

}  // namespace

TBOOL AGUI2::OnCreate()
{
  TFLOAT fWidth = kDefaultWidth;
  TFLOAT fHeight = kDefaultHeight;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (pRenderer && pRenderer->IsDisplayCreated())
  {
    TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
    fWidth = TFLOAT(pParams->uiWidth);
    fHeight = TFLOAT(pParams->uiHeight);
  }
  m_oRoot.SetDimensions(fWidth, fHeight);

  ModEvent::AGUI2::Created oEvent{this};
  AModEvents::Fire(oEvent);
  return TTask::OnCreate();
}

void AGUI2::PostRender()
{
  ModEvent::AGUI2::PostRender oEvent;
  AModEvents::Fire(oEvent);
}
