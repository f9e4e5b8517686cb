/*
 * Holds the game while the terrain loads. Activation pauses the root task and hangs the message
 * box on the GUI's root, each update asks the terrain, and the state pops itself when the terrain
 * is loaded or there is none. Deactivation takes the box off and lets the root task run again.
 */
#include "GameInterface/Play/ATerrainLoadingStallState.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocaleManager.h"
#include "Services/AStateStackService.h"
#include "Tasks/ARootTask.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(ATerrainLoadingStallState, AGameState, 0, 1)

ATerrainLoadingStallState::~ATerrainLoadingStallState()
{
  // The elements are members, so they leave the GUI before their memory goes.
  m_oMessage.RemoveSelf();
  m_oBackground.RemoveSelf();
}

TBOOL ATerrainLoadingStallState::OnUpdate(TFLOAT a_fDeltaTime)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain || pTerrain->IsLoaded())
  {
    if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PopCurrentGameState();
    return TTRUE;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

void ATerrainLoadingStallState::OnActivate()
{
  // The state can be activated more than once, so both are unlinked before they are linked again.
  m_oMessage.RemoveSelf();
  m_oBackground.RemoveSelf();
  m_oMessage.Create(T2GUIFontManager::FindFont("rekord18"), 250.0f);
  const TWCHAR* wszText = ALocaleManager::FindString(MESSAGE_STRING);
  m_oMessage.SetTextNoResize(wszText ? wszText : u"");
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  m_oMessage.GetDimensions(fWidth, fHeight);
  // The box follows the measured text: 200 by 20 gives 216 by 36.
  m_oBackground.SetDimensions(fWidth + 16.0f, fHeight + 16.0f);
  m_oBackground.AddChildTail(m_oMessage);
  m_oBackground.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oBackground.SetColour(BACKGROUND_COLOUR);
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TTRUE);
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(m_oBackground);
  AGameState::OnActivate();
}

void ATerrainLoadingStallState::OnDeactivate()
{
  m_oBackground.RemoveSelf();
  m_oMessage.RemoveSelf();
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TFALSE);
  AGameState::OnDeactivate();
}
