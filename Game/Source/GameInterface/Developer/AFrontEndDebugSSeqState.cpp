/*
 * Lists the registered scripted sequences and passes the chosen one to the game loader. The list
 * lives from insertion to removal, unlike one rebuilt at activation. A button's id is its registry
 * row, which is how OnItemActivated knows the sequence. The state also provides an instance
 * manager when there is none, and takes down only one it made itself.
 */
#include "GameInterface/Developer/AFrontEndDebugSSeqState.h"
#include "GameInterface/Stack/AStateInputMap.h"

#include "GameInterface/Developer/AFrontEndDebugList.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AInstanceManager.h"
#include "Player/APlayerProfileManager.h"
#include "Sound/AMusicManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndDebugSSeqState, AGameState, 0, 1)

AFrontEndDebugSSeqState::AFrontEndDebugSSeqState() : m_bCreatedInstanceManager(TFALSE) {}

void AFrontEndDebugSSeqState::OnInsertion()
{
  if (!AInstanceManager::GetSingleton())
  {
    // The flag records that this state made the manager, so OnRemoval leaves one made elsewhere
    // alone.
    new AInstanceManager;
    m_bCreatedInstanceManager = TTRUE;
  }
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Only the value 2 is changed, and OnRemoval does not put it back.
  if (pProfiles && pProfiles->GetMainGender() == 2) pProfiles->SetMainGender(1);
  // A local array is enough, since Build reads the captions while it runs; the texts themselves
  // belong to the registry.
  const TWCHAR* apCaptions[NUM_SEQUENCES];
  for (TINT32 i = 0; i < NUM_SEQUENCES; i++) apCaptions[i] = ASSeqRegistry::GetRow(i)->m_wszDisplayName;
  AFrontEndDebugList::Build(m_oListMenu, m_aButtons, apCaptions, NUM_SEQUENCES, &AFrontEndDebugSSeqState::OnItemActivated, this);
  AStateInputMap_Set(*this, "DialogInputMap");
  AGameState::OnInsertion();
  GetHUDParams().SetFlags(0x40);
}

void AFrontEndDebugSSeqState::OnActivate()
{
  // Done at activation, so it runs again when the state returns to the top of the stack.
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->PlayBackgroundMusic(1);
  AGameState::OnActivate();
}

void AFrontEndDebugSSeqState::OnRemoval()
{
  if (m_bCreatedInstanceManager && AInstanceManager::GetSingleton())
  {
    AInstanceManager::DestroySingleton();
    m_bCreatedInstanceManager = TFALSE;
  }
  AFrontEndDebugList::Unlink(m_oListMenu, m_aButtons, NUM_SEQUENCES);
  AGameState::OnRemoval();
}

void AFrontEndDebugSSeqState::OnItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  // The id given by Build equals the row that OnInsertion took the caption from.
  AGameLoader::SetTransitionToScriptedSequence(a_pItem->GetId());
  static_cast<AFrontEndDebugSSeqState*>(a_pUserData)->m_oListMenu.Hide();
}

TBOOL AFrontEndDebugSSeqState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Checked ahead of the list, so these two commands leave the screen whatever has the focus.
  if (a_eCommand == AInputCommand_Quit || a_eCommand == AInputCommand_Cancel)
  {
    Remove();
    return TTRUE;
  }
  if (AFrontEndDebugList::ProcessCommand(m_oListMenu, a_eCommand, a_pEvent)) return TTRUE;
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}
