/*
 * Runs the milk can mini-game as a game state. OnInsertion looks up the player and a can in front
 * of it, then prepares the prompt, bars and message box; without a can, OnUpdate removes the state
 * again. ProcessCommand only latches button presses, and OnUpdate hands them to UpdatePhase once
 * the player faces the can, clearing them afterwards. The camera turn and the message fade advance
 * in the same update. OnDeactivate and OnActivate hide and restore the HUD, and OnRemoval undoes
 * what insertion set up.
 */
#include "MiniGame/MilkCan/AMilkCanMicroGame.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudManager.h"
#include "HUD/AInteractionHudElement.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AMilkCanMicroGame, AGameState, 0, 1)

namespace {

// Indexed by the Name enum, so both lists must keep the same order: entry 3, "milkcan", is
// NAME_MILKCAN.
constexpr const char* kMilkCanNames[AMilkCanMicroGame::NUM_NAMES] = {
    "putaway",     "NormalPastrel", "milkcarton",   "milkcan",       "butter",      "cream",       "Hand",
    "urn_fill",    "urn_pickup",    "urn_shakestart", "urn_shakeloop", "urn_shakeend", "urn_putdown", "urn_holdidle"};

AGTAStyleCameraHelper* MilkCanChaseHelper()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetSplitscreenCameraHelper(1, 0) : TNULL;
  // The type check must come before the static_cast, because another kind of camera helper may be
  // active; callers then get null and skip the camera work.
  return pHelper && pHelper->IsA(&TGetClass(AGTAStyleCameraHelper)) ? static_cast<AGTAStyleCameraHelper*>(pHelper) : TNULL;
}

}  // namespace

namespace AMilkCanRules {

TFLOAT AddPress(TFLOAT a_fFill, TINT32 a_iLevel)
{
  const TFLOAT fFill = a_fFill + (a_iLevel == 1 ? 0.2f : 0.13f);
  return fFill > 1.0f ? 1.0f : fFill;
}

TFLOAT Decay(TFLOAT a_fFill, TFLOAT a_fDeltaTime)
{
  // With a fill of 0.03 and a frame of 0.1 s the result would be -0.02, so 0 is returned.
  const TFLOAT fFill = a_fFill - 0.5f * a_fDeltaTime;
  return fFill > 0.0f ? fFill : 0.0f;
}

}  // namespace AMilkCanRules

// A camera turn progress of -1 marks a turn that has not started yet; TurnCamera relies on it.
AMilkCanMicroGame::AMilkCanMicroGame()
    : m_pCan(TNULL), m_iCanIndex(-1), m_bGiveProduct(TFALSE), m_vCanDirection(0.0f, 0.0f, 1.0f, 0.0f), m_pSteer(TNULL), m_pPlayer(TNULL),
      m_iProductLevel(0), m_ePhase(PHASE_FILL), m_fCountdown(0.0f), m_fShakeHoldTime(0.25f), m_fFillLevel(0.0f), m_bInteractPressed(TFALSE),
      m_bJumpPressed(TFALSE), m_pMessageFont(TNULL), m_bMessageFading(TFALSE), m_pPrompt(TNULL), m_fCameraTurnAngle(0.0f), m_fCameraTurnSign(1.0f),
      m_fCameraTurnProgress(-1.0f), m_bCameraTurning(TFALSE), m_bMessageWasVisible(TFALSE), m_fPromptWidth(0.0f)
{
  for (TINT32 i = 0; i < NUM_NAMES; i++) m_aNames[i] = TPString8(kMilkCanNames[i]);
  SetInputMapIfKnown(m_aNames[NAME_INPUTMAP].GetString());
}

AMilkCanMicroGame::~AMilkCanMicroGame() = default;

void AMilkCanMicroGame::Queue(TINT32 a_iName)
{
  AMiniGamePlayerUnit::Queue(m_pPlayer, m_aNames[a_iName].GetString());
}

void AMilkCanMicroGame::Stop(TINT32 a_iName)
{
  AMiniGamePlayerUnit::Stop(m_pPlayer, m_aNames[a_iName].GetString());
}

TBOOL AMilkCanMicroGame::HasEnded(TINT32 a_iName)
{
  return AMiniGamePlayerUnit::IsStopped(m_pPlayer, m_aNames[a_iName].GetString());
}

TBOOL AMilkCanMicroGame::IsPlaying(TINT32 a_iName)
{
  return AMiniGamePlayerUnit::IsPlaying(m_pPlayer, m_aNames[a_iName].GetString());
}

// A player without animations is past any time asked about.
TFLOAT AMilkCanMicroGame::TimeOf(TINT32 a_iName)
{
  return AMiniGamePlayerUnit::AnimationsOf(m_pPlayer) ? AMiniGamePlayerUnit::TimeOf(m_pPlayer, m_aNames[a_iName].GetString()) : 1000.0f;
}

// Needs m_pSteer to be set first. The search uses the facing on the ground plane (x and z) and a
// mask holding only the milk can type. On success it stores the direction to the can, which
// OnUpdate keeps steering towards.
TBOOL AMilkCanMicroGame::FindCan()
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (!pRegrowth || !m_pSteer) return TFALSE;
  ARegrowthManager::TypeMask oMask;
  oMask.FromName(m_aNames[NAME_MILKCAN]);
  TVector4 vPosition, vFacing;
  m_pSteer->GetPosition(vPosition);
  m_pSteer->GetFacing(vFacing);
  TINT32 iType = -1;
  m_pCan = pRegrowth->FindObjectInFront(vPosition, TVector2(vFacing.x, vFacing.z), oMask, iType, 1.7f, 0.8f);
  if (!m_pCan) return TFALSE;
  m_iCanIndex = iType;
  TVector4 vTo(m_pCan->m_oPosition.x - vPosition.x, m_pCan->m_oPosition.y - vPosition.y, m_pCan->m_oPosition.z - vPosition.z, m_pCan->m_oPosition.w);
  const TFLOAT fLength = vTo.Magnitude();
  // A player exactly at the can's position gives length 0; the guard avoids dividing by it.
  if (fLength > 0.0f) vTo = TVector4(vTo.x / fLength, vTo.y / fLength, vTo.z / fLength, vTo.w / fLength);
  m_vCanDirection = vTo;
  m_pSteer->FaceDirection(m_vCanDirection);
  return TTRUE;
}

TBOOL AMilkCanMicroGame::IsFacingCan()
{
  if (!m_pSteer) return TTRUE;
  TVector4 vFacing;
  m_pSteer->GetFacing(vFacing);
  // For unit vectors a dot product of 0.99 allows about 8 degrees of deviation.
  return vFacing.x * m_vCanDirection.x + vFacing.y * m_vCanDirection.y + vFacing.z * m_vCanDirection.z >= 0.99f;
}

void AMilkCanMicroGame::OnInsertion()
{
  AGameState::OnInsertion();
  // Suspended before the search for a can, so OnRemoval has to resume it whether or not one was
  // found.
  if (AGTAStyleCameraHelper* pChase = MilkCanChaseHelper()) pChase->SetFollowSuspended(TTRUE);
  AHudManager* pHud = AHudManager::GetSingleton();
  m_pPrompt = pHud ? pHud->FindInteractionElement() : TNULL;
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  m_fPromptWidth = pRoot ? pRoot->GetWidth() : 0.0f;
  m_pPlayer = AMiniGamePlayerUnit::Get();
  m_iProductLevel = 0;
  m_ePhase = PHASE_FILL;
  m_pSteer = AMiniGamePlayerUnit::SteerOf(m_pPlayer);
  // Leaves before any HUD element or font is acquired; OnRemoval uses the same m_pCan test to
  // decide what to release.
  if (!FindCan()) return;
  if (m_pPrompt) m_pPrompt->SetLine(TNULL, 0, TNULL, 0, 0, 0xFFFFFFFF, -1.0f);
  GetHUDParams().SetFlags(0x8080);
  SetUpHud();
  m_pMessageFont = T2GUIFontManager::FindFont("rekord26");
  m_oMessageBox.Create(m_pMessageFont, 0.2f * m_fPromptWidth);
  m_oMessageBox.SetTranslation(0.0f, m_pMessageFont ? -2.0f * m_pMessageFont->GetLineHeight() : 0.0f);
  m_oMessageBox.SetShadow(TTRUE, 0xA0000000);
  m_oMessageBox.Hide();
  if (pRoot) pRoot->AddChildTail(m_oMessageBox);
}

void AMilkCanMicroGame::SetUpHud()
{
  AHudManager* pHud = AHudManager::GetSingleton();
  if (pHud) pHud->AddElement(&m_oTimeBar, TFALSE, TFALSE, TFALSE);
  m_oTimeBar.SetHidden(TTRUE);
  m_oTimeBar.SetTotalTime(5.0f);
  m_oTimeBar.SetTimeLeft(5.0f);
  if (pHud) pHud->AddElement(&m_oShakeBar, TFALSE, TFALSE, TFALSE);
  m_oShakeBar.Show();
  m_oShakeBar.GetBar().Hide();
  m_oShakeBar.m_fTargetValue = 0.0f;
  m_oShakeBar.SetFirstMarker(1.0f);
  m_oShakeBar.SetHidden(TFALSE);
}

// Passing -1 starts fading the current text instead of replacing it. Any other id shows its text
// at full opacity and cancels a running fade.
void AMilkCanMicroGame::ShowMessage(TINT32 a_iString)
{
  if (a_iString == -1)
  {
    m_bMessageFading = TTRUE;
    return;
  }
  const TWCHAR* wszText = ALocaleManager::FindString(a_iString);
  m_oMessageBox.Show();
  m_oMessageBox.SetText(wszText);
  // Only the width is fitted to the text; the height stays as it is.
  if (m_pMessageFont && wszText) m_oMessageBox.SetSize(m_pMessageFont->GetTextWidth(wszText, 1.0f), m_oMessageBox.GetHeight(), TFALSE);
  m_oMessageBox.SetAlpha(1.0f);
  m_oMessageBox.SetShadowAlpha(1.0f);
  m_bMessageFading = TFALSE;
}

TBOOL AMilkCanMicroGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_pCan)
  {
    Remove();
    return AGameState::OnUpdate(a_fDeltaTime);
  }
  if (m_pSteer) m_pSteer->FaceDirection(m_vCanDirection);
  // While the player is still turning, the phases stand still and the latched presses are not
  // cleared, so an early press counts in the first phase update.
  if (!IsFacingCan()) return AGameState::OnUpdate(a_fDeltaTime);
  TurnCamera(a_fDeltaTime);
  const TINT32 ePhase = m_ePhase;
  UpdatePhase(a_fDeltaTime);
  if (m_ePhase != ePhase) TUtil::Log(TUtil::LogType_Info, "[milkcan] phase %d, level %d, fill %.2f\n", m_ePhase, m_iProductLevel, m_fFillLevel);
  UpdateMessageFade(a_fDeltaTime);
  if (m_ePhase == PHASE_FINISHED)
  {
    Remove();
    return TTRUE;
  }
  // A press lasts for one phase update; left set, it would count again next frame.
  m_bInteractPressed = TFALSE;
  m_bJumpPressed = TFALSE;
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Swings the camera once, over one second, towards the player's back. The speed follows a half
// sine wave, so it eases in and out. Summed over small frames it covers 3/pi, about 95 percent, of
// the measured angle: 90 degrees gives roughly 86.
void AMilkCanMicroGame::TurnCamera(TFLOAT a_fDeltaTime)
{
  AGTAStyleCameraHelper* pChase = MilkCanChaseHelper();
  // Progress never returns below zero after the start, so this block runs once per state object.
  if (!m_bCameraTurning && m_fCameraTurnProgress < 0.0f)
  {
    TVector4 vTo(0.0f, 0.0f, 1.0f, 0.0f), vForward(0.0f, 0.0f, 1.0f, 0.0f);
    if (pChase && pChase->GetCamera() && m_pSteer)
    {
      TVector4 vPlayer;
      m_pSteer->GetPosition(vPlayer);
      const TVector4 vCamera = pChase->GetCamera()->GetPosition();
      vTo = TVector4(vPlayer.x - vCamera.x, 0.0f, vPlayer.z - vCamera.z, 0.0f);
      m_pSteer->GetFacing(vForward);
      vForward.y = 0.0f;
    }
    const TFLOAT fTo = vTo.Magnitude(), fForward = vForward.Magnitude();
    const TFLOAT fCross = vTo.z * vForward.x - vTo.x * vForward.z;
    m_fCameraTurnSign = fCross <= 0.0f ? -1.0f : 1.0f;
    // A zero-length vector yields a cosine of 1, hence an angle of 0 and no turn.
    TFLOAT fCos = fTo > 0.0f && fForward > 0.0f ? (vTo.x * vForward.x + vTo.z * vForward.z) / (fTo * fForward) : 1.0f;
    // Rounding can push the cosine slightly past 1, which is outside the domain of ACos.
    fCos = fCos > 1.0f ? 1.0f : (fCos < -1.0f ? -1.0f : fCos);
    m_fCameraTurnAngle = TMath::ACos(fCos) * 57.295776f;
    m_fCameraTurnProgress = 0.0f;
    m_fCountdown = 0.0f;
    m_bCameraTurning = TTRUE;
  }
  if (!m_bCameraTurning) return;
  const TFLOAT fYaw = TMath::Sin(TMath::PI * m_fCameraTurnProgress) * 1.5f * m_fCameraTurnAngle * a_fDeltaTime;
  m_fCameraTurnProgress += a_fDeltaTime;
  if (m_fCameraTurnProgress > 1.0f) m_bCameraTurning = TFALSE;
  // The yaw is computed in degrees and converted to radians here.
  if (pChase) pChase->AddOrbit(fYaw * m_fCameraTurnSign / 57.295776f, 0.0f);
}

void AMilkCanMicroGame::UpdateMessageFade(TFLOAT a_fDeltaTime)
{
  if (!m_bMessageFading) return;
  // The top byte of the colour is the alpha. It drops by 1.0 per second, so a full message
  // disappears after about a second.
  const TFLOAT fAlpha = TFLOAT(m_oMessageBox.GetColour() >> 24) / 255.0f - a_fDeltaTime;
  if (fAlpha >= 0.0f)
  {
    m_oMessageBox.SetAlpha(fAlpha);
    m_oMessageBox.SetShadowAlpha(fAlpha);
    return;
  }
  m_bMessageFading = TFALSE;
  m_oMessageBox.Hide();
}

TBOOL AMilkCanMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  if (!m_pCan) return TFALSE;
  // The camera also receives the command once there is a product or during the choice; before that
  // the player cannot move it from here.
  if (m_iProductLevel != 0 || m_ePhase == PHASE_CHOICE)
  {
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL) pHelper->ProcessCommand(a_eCommand, a_pEvent);
  }
  switch (a_eCommand)
  {
    case AInputCommand_Quit:
      AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
      return TTRUE;
    case AInputCommand_Interact:
      m_bInteractPressed = TTRUE;
      return TTRUE;
    case AInputCommand_Jump:
      m_bJumpPressed = TTRUE;
      return TTRUE;
    default:
      return TFALSE;
  }
}

void AMilkCanMicroGame::OnActivate()
{
  // The shake bar comes back only in the phases that use it, not merely because the state is
  // active again.
  const TBOOL bShaking = m_iProductLevel != 0 && (m_ePhase == PHASE_READY || m_ePhase == PHASE_SHAKE_START || m_ePhase == PHASE_SHAKING);
  m_oShakeBar.SetHidden(!bShaking);
  if (m_pPrompt) m_pPrompt->SetHidden(TFALSE);
  m_oMessageBox.SetVisible(m_bMessageWasVisible);
}

void AMilkCanMicroGame::OnDeactivate()
{
  m_oShakeBar.SetHidden(TTRUE);
  if (m_pPrompt) m_pPrompt->SetHidden(TTRUE);
  // Must be read before Hide, or OnActivate would never bring the message back.
  m_bMessageWasVisible = m_oMessageBox.IsVisible();
  m_oMessageBox.Hide();
}

void AMilkCanMicroGame::OnRemoval()
{
  if (AGTAStyleCameraHelper* pChase = MilkCanChaseHelper()) pChase->SetFollowSuspended(TFALSE);
  if (m_pCan)
  {
    T2GUIFontManager::ReleaseFont(m_pMessageFont);
    m_pMessageFont = TNULL;
    m_oMessageBox.RemoveSelf();
    if (m_pPrompt)
    {
      // Both prompt lines are cleared, so no offer stays on screen after the game.
      m_pPrompt->SetLine(TNULL, 0, TNULL, 0, 0, 0xFFFFFFFF, -1.0f);
      m_pPrompt->SetLine(TNULL, 0, TNULL, 0, 1, 0xFFFFFFFF, -1.0f);
    }
    if (m_pSteer) m_pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    m_oShakeBar.RemoveFromHud();
    m_oTimeBar.RemoveFromHud();
  }
  AGameState::OnRemoval();
}
