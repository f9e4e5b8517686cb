// Whack-a-raccoon's set-up: the holes, the 41 models (pop-ups, dial hand,
// rings, mallet, score dials), the HUD, the sky, the intro, win and lose
// sequences, activation and teardown.
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"

#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TModelInstance.h"
#include "Render/TSceneObject.h"
#include "Services/AEffectService.h"
#include "Services/AGameLoaderService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

// The position in this list is the effect's index: the constructor stores the type found for entry
// i in m_aiEffectTypes[i], so reordering the names changes which effect an index plays.
constexpr const char* kWhackEffectNames[AWhackARaccRules::NUM_EFFECTS] = {"whackmiss", "whackpuff", "whackdust", "whackbad",
                                                                          "eggsplat",  "eggshell",  "eggyolk"};
// Indexed like m_apCharacters: SetUpModels creates character c from entry c, so both must keep the
// same order.
constexpr const char* kWhackCharacterTypes[AWhackARaccGame::NUM_CHARACTERS] = {"ulricforwaca", "ormondforwaca", "eggforwaca", "coyoteforwaca"};

// Without a terrain, or without a locator of that name, the result is the origin with w = 1, so a
// missing locator shows as a model or hole at the world's origin and not as an error.
TVector4 WhackLocator(const char* a_szName)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->FindLocator(a_szName) ? pTerrain->GetLocatorPos(a_szName) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Does nothing for a null object or one without a model instance, so a caller can pass on the
// result of a failed creation.
void WhackPlace(AAnimatableObject* a_pObject, const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  if (AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL) pInstance->SetPositionAndDirection(a_rPosition, a_rFacing);
}

}  // namespace

AWhackARaccMiniGameState::AWhackARaccMiniGameState()
{
  // The rules object only borrows the data; both are members of this state. The data itself is
  // filled later, by LoadData at insertion.
  m_oGame.m_pData = &m_oData;
  SetInputMapIfKnown("AWhackARaccMiniGameState");
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 i = 0; i < AWhackARaccRules::NUM_EFFECTS; i++) m_aiEffectTypes[i] = rEffects.FindEffectType(kWhackEffectNames[i]);
}

AWhackARaccMiniGameState::~AWhackARaccMiniGameState()
{
  m_oImpactListener.Disconnect();
  // OnGameRemoval deletes these two as well and nulls the pointers, so after a normal removal both
  // deletes do nothing. They matter for a state destroyed without having been removed.
  delete m_pMessage;
  delete m_pLives;
}

void AWhackARaccMiniGameState::LoadData()
{
  m_oData.Load();
}

// Insertion

void AWhackARaccMiniGameState::OnInsertion()
{
  SetPlayerFloatsShown(TFALSE);
  AMiniGameState::OnInsertion();
  LoadData();
  // The loader has set the board already (nothing loads again); over
  // another terrain the board is loaded here.
  AGameLoaderService::Get().SetTerrain(TERRAIN, TFALSE, TTRUE);
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  // Holes and models must come after SetTerrain, since both read their positions from the locators
  // of the terrain that is loaded at that moment.
  SetUpHoles();
  SetUpModels();
  SetUpHud();
  GetSession().OverrideLighting("Whack");
  GetTimeLeftHud().SetHidden(TTRUE);
  StartGame();
  if (ASSeqController* pSequences = ASSeqController::GetSingleton()) pSequences->LoadSequence("sswar_intro.tso", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_bMouseMode = TFALSE;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // Sets bit 0x01 and clears 0x02 and 0x04, leaving the other bits alone: flags of 0x0E become
  // 0x09. RestoreSky sets the three bits the other way round at removal.
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~0x06) | 0x01));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(TFALSE);
  m_bAnnouncePending = TTRUE;
  m_oAnnouncement.Create(T2GUIFontManager::FindFont("Rekord26"), &GetHudLayer(), T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  GetPickUpHud().SetCount(0);
  // The board in view from the start, also when no intro runs before play.
  PlaceCamera();
}

void AWhackARaccMiniGameState::SetUpHoles()
{
  for (TINT32 n = 0; n < AWhackARaccGame::NUM_HOLES; n++)
  {
    char acName[16];
    // The locators count from one and the holes from zero, so hole 0 takes its place from
    // "hole_1".
    snprintf(acName, sizeof(acName), "hole_%d", int(n + 1));
    // The whole hole is reset first, which drops what an earlier round left in it. The position
    // has to follow, as this assignment overwrites it too.
    m_oGame.m_aHoles[n] = AWhackARaccHole();
    m_oGame.m_aHoles[n].m_vPosition = WhackLocator(acName);
  }
  m_oGame.m_fGlobalCooldown = 0.0f;
}

// Returns null when the manager, the type or the object itself is not to be had, and callers must
// check for that. The scene takes charge of the object together with the function that destroys
// it, so the pointers kept in this state do not own their models and must not be deleted.
AAnimatableObject* AWhackARaccMiniGameState::CreateModel(const char* a_szType, TBOOL a_bFlag1)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  AAnimatableObject* pObject = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (!pObject) return TNULL;
  // The manager is looked up again when the object is destroyed, not remembered from now, because
  // it may be gone by then.
  GetScene().Add(pObject, [](void* a_pAny) {
    if (AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton())
      pManager->DestroyAnimatableObject(static_cast<AAnimatableObject*>(a_pAny));
  });
  pObject->SetModelInstanceFlag1(a_bFlag1);
  // A model starts at the origin facing down the negative x axis, until its own set-up or the game
  // places it.
  WhackPlace(pObject, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(-1.0f, 0.0f, 0.0f, 0.0f));
  return pObject;
}

void AWhackARaccMiniGameState::SetUpModels()
{
  const TPString8 strIdle("idle_1");
  // The loop variable is a reference to the pointer, so the assignment below fills the array
  // itself; a copy would leave m_apRaccoons unchanged.
  for (AAnimatableObject*& rpRaccoon : m_apRaccoons)
  {
    rpRaccoon = CreateModel("racforwaca", TTRUE);
    if (!rpRaccoon) continue;
    rpRaccoon->SetVisible(TFALSE, TTRUE);
    rpRaccoon->QueueAnimation(strIdle);
    rpRaccoon->SetAnimationTime(strIdle, 0.0f);
    rpRaccoon->GetAnimationInterface().StopAnimation(strIdle);
  }
  for (TINT32 b = 0; b < AWhackARaccGame::NUM_BARNBUCKS; b++)
    if ((m_apBarnbucks[b] = CreateModel("barnbuck", TTRUE)))
    {
      m_apBarnbucks[b]->SetVisible(TFALSE, TTRUE);
      SetScale(AWhackARaccGame::KIND_BARNBUCK, b, 0.5f);
    }
  for (TINT32 c = 0; c < AWhackARaccGame::NUM_CHARACTERS; c++) m_apCharacters[c] = CreateModel(kWhackCharacterTypes[c], TTRUE);
  m_vHandPosition = WhackLocator("dial");
  // The offset is stored in the member, so whatever reads m_vHandPosition later gets the shifted
  // place and must not subtract 0.1 again.
  m_vHandPosition.x -= 0.1f;
  if ((m_pHand = CreateModel("wacaarrow", TTRUE)))
  {
    WhackPlace(m_pHand, m_vHandPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    m_pHand->SetVisible(TTRUE, TTRUE);
  }
  // Both rings are the same model type; what sets them apart is the render method given to each in
  // the loop below.
  m_pTargetRing = CreateModel("wackring", TTRUE);
  m_pStunRing = CreateModel("wackring", TTRUE);
  for (AAnimatableObject* pRing : {m_pTargetRing, m_pStunRing})
  {
    AModelInstance* pInstance = pRing ? pRing->GetModelInstance().Get() : TNULL;
    // Skipping a ring without an instance also keeps the comparison below sound: a null ring never
    // gets as far as being matched with m_pTargetRing.
    if (!pInstance) continue;
    pRing->SetVisible(TFALSE, TTRUE);
    pInstance->DisableSkinHDLighting();
    // The state is handed over as the context of the render method, so it has to outlive the
    // ring's rendering. A ring without an engine instance keeps its ordinary rendering.
    if (TModelInstance* pEngine = pInstance->GetSceneObject() ? pInstance->GetSceneObject()->GetInstance() : TNULL)
      pEngine->SetCustomRenderMethod(pRing == m_pTargetRing ? &AWhackARaccMiniGameState::RenderTargetRing : &AWhackARaccMiniGameState::RenderStunRing, this);
  }
  // The only model created here with the flag off; the others pass TTRUE.
  if ((m_pMallet = CreateModel("wacmallet", TFALSE)))
  {
    m_pMallet->SetVisible(TFALSE, TTRUE);
    WhackPlace(m_pMallet, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f));
    m_pMallet->GetModelInstance().Get()->ClearFlag0x04();
    m_pMallet->GetModelInstance().Get()->DisableSkinHDLighting();
  }
  for (TINT32 i = 0; i < AWhackARaccGame::NUM_DIALS; i++)
  {
    char acName[16];
    snprintf(acName, sizeof(acName), "score_%d", int(i + 1));
    // The position is kept even if the dial model cannot be created, and all of them are filled in
    // before ResetScoreDials runs below.
    m_avDialPositions[i] = WhackLocator(acName);
    if ((m_apDials[i] = CreateModel("wacadial", TTRUE))) m_apDials[i]->SetVisible(TTRUE, TTRUE);
  }
  ResetScoreDials();
}

void AWhackARaccMiniGameState::SetUpHud()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const char* szPicture = pProfiles ? pProfiles->GetMainProfile()->GetHideTextureName(-1, 2) : TNULL;
  m_oPortrait.Create(szPicture ? szPicture : "", 1);
  GetHudLayer().AddChildTail(m_oPortrait);
  m_oPortrait.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  m_oFloats.Create(&GetHudLayer(), "rekord26");
  GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  // The message and the lives display are plain allocations owned by this state, unlike the
  // models, which the scene releases. OnGameRemoval or the destructor must delete them.
  m_pMessage = new AGUI2AnythingPopup;
  m_pLives = new AGUI2LifeHud;
  m_pLives->Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(6), T2GUIATTACHMENT(6), 1.0f, TFALSE);
  m_pLives->SetVisible(TTRUE);
}

// The sequences and activation

void AWhackARaccMiniGameState::OnPreStart()
{
  // Clears the board for the intro. The mallet, the target ring and the cursor come back in
  // OnPause, which leaves the stun ring hidden.
  for (AAnimatableObject* pObject : {m_pMallet, m_pTargetRing, m_pStunRing})
    if (pObject) pObject->SetVisible(TFALSE, TTRUE);
  for (TINT32 k = 0; k < 3; k++)
    for (TINT32 i = 0; i < AWhackARaccGame::NUM_BARNBUCKS; i++) SetVisible(k, i, TFALSE);
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
}

void AWhackARaccMiniGameState::OnPause()
{
  // A start cue of the round before still playing (played again) keeps no
  // callback: only the new one's is taken off at removal.
  ReleaseStartCue();
  ASoundService& rSound = ASoundService::Get();
  m_iStartCue = rSound.PlayCue(CUE_START);
  // The callback is registered only for a cue that did start, -1 meaning none. It carries a bare
  // pointer to this state, which is why ReleaseStartCue has to run before the state goes away.
  if (ASoundManager* pSound = m_iStartCue != -1 ? ASoundManager::GetSingleton() : TNULL)
    pSound->AddCueCallback(m_iStartCue, 1, &AWhackARaccMiniGameState::OnIntroCueFinished, this);
  m_iStartCue2 = rSound.PlayCue(CUE_START_2);
  if (m_pMallet) m_pMallet->SetVisible(TTRUE, TTRUE);
  if (m_pTargetRing) m_pTargetRing->SetVisible(TTRUE, TTRUE);
  PlaceCamera();
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  AStateStackService::Get().SetFlags(PLAY_STACK_FLAGS);
  AGameState::OnPause();
}

// Takes off the callback but does not stop the sound. Resetting the id to -1 makes a second call
// do nothing, so both OnPause and OnGameRemoval can call it without knowing whether a cue is
// running.
void AWhackARaccMiniGameState::ReleaseStartCue()
{
  if (ASoundManager* pSound = m_iStartCue != -1 ? ASoundManager::GetSingleton() : TNULL)
    pSound->RemoveCueCallback(m_iStartCue, 1, &AWhackARaccMiniGameState::OnIntroCueFinished);
  m_iStartCue = -1;
}

void AWhackARaccMiniGameState::OnIntroCueFinished(TINT32, TINT32, void* a_pState)
{
  // The cue is over, so its id is forgotten; a later ReleaseStartCue then finds no callback to
  // take off.
  static_cast<AWhackARaccMiniGameState*>(a_pState)->m_iStartCue = -1;
}

void AWhackARaccMiniGameState::OnActivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  if (m_pMessage) m_pMessage->ShowIfSet();
  // Each activation puts the player back at row 1, column 1, so a place chosen before a
  // deactivation is not kept.
  GetCurrentPlayer().m_iRow = GetCurrentPlayer().m_iColumn = 1;
  m_oAnnouncement.Show();
  AMiniGameState::OnActivate();
}

void AWhackARaccMiniGameState::OnDeactivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  // Naming the base class calls its Hide directly, past any override in the popup. ShowIfSet in
  // OnActivate is the counterpart.
  if (m_pMessage) m_pMessage->T2GUIElement::Hide();
  m_oAnnouncement.Hide();
  AMiniGameState::OnDeactivate();
}

// The HUD

void AWhackARaccMiniGameState::ShowMessage(const TWCHAR* a_wszText)
{
  if (!m_pMessage) return;
  m_pMessage->m_eMode = 2;
  m_pMessage->m_fStartScale = 1.0f;
  m_pMessage->m_fFullScale = 1.0f;
  m_pMessage->m_fEndScale = 1.2f;
  // The time is read through the game's rules at each call, while the scales are fixed here. All
  // of them are written before Show starts the message.
  m_pMessage->m_fShowTime = m_oGame.GetFloat(1);
  m_pMessage->Show(a_wszText, 0xFF77FFFFu, &GetHudLayer());
}

void AWhackARaccMiniGameState::HideHud()
{
  // A null text clears the message instead of just hiding it, and ShowHud accordingly does not
  // bring it back.
  if (m_pMessage) m_pMessage->Show(TNULL, AGUI2AnythingPopup::HIDDEN_COLOUR, TNULL);
  GetTimeLeftHud().SetHidden(TTRUE);
  if (m_pLives) m_pLives->SetVisible(TFALSE);
  m_oPortrait.T2GUIElement::Hide();
  m_oFloats.Hide();
  GetPickUpHud().SetHidden(TTRUE);
}

void AWhackARaccMiniGameState::ShowHud()
{
  GetTimeLeftHud().SetHidden(TFALSE);
  if (m_pLives) m_pLives->SetVisible(TTRUE);
  m_oPortrait.T2GUIElement::Show();
  m_oFloats.Show();
  GetPickUpHud().SetHidden(TFALSE);
}

// Removal: what the scene does not release itself.

void AWhackARaccMiniGameState::OnGameRemoval()
{
  // The lives display is destroyed while the object still exists, then deleted. Nulling both
  // pointers keeps the destructor from deleting them a second time.
  if (m_pLives) m_pLives->Destroy();
  delete m_pMessage;
  m_pMessage = TNULL;
  delete m_pLives;
  m_pLives = TNULL;
  m_oPortrait.RemoveElements();
  m_oImpactListener.Disconnect();
  m_oData.Clear();
  m_oFloats.Destroy();
  DestroyLevelAndUnits();
  ASoundService& rSound = ASoundService::Get();
  rSound.StopCue(m_iMusicCue);
  rSound.StopCue(m_oGame.m_iUlricCry);
  rSound.StopCue(m_oGame.m_iUlricCue);
  // The intro cue may outlive the state: its callback must not.
  ReleaseStartCue();
  RestoreSky();
  AMiniGameState::OnGameRemoval();
  // The models belong to the scene, so only the pointers are dropped here and nothing is destroyed
  // through them.
  m_pMallet = m_pTargetRing = m_pStunRing = m_pHand = TNULL;
  // One loop serves four arrays of different lengths: NUM_BARNBUCKS is the upper bound, and the
  // test inside breaks off at the shorter arrays' own counts. An array longer than NUM_BARNBUCKS
  // would keep pointers in its tail.
  for (AAnimatableObject** ppList : {m_apRaccoons, m_apBarnbucks, m_apCharacters, m_apDials})
    for (TINT32 i = 0; i < AWhackARaccGame::NUM_BARNBUCKS; i++)
    {
      if ((ppList == m_apRaccoons && i >= AWhackARaccGame::NUM_RACCOONS) || (ppList == m_apCharacters && i >= AWhackARaccGame::NUM_CHARACTERS) ||
          (ppList == m_apDials && i >= AWhackARaccGame::NUM_DIALS))
        break;
      ppList[i] = TNULL;
    }
}

void AWhackARaccMiniGameState::RestoreSky()
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // The reverse of the change in OnInsertion: 0x09 becomes 0x0E. The bits are set to fixed values,
  // not to a saved copy of the earlier flags.
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~0x01) | 0x06));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(TTRUE);
}
