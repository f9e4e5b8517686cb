// Golf's HUD and cameras: the score frame (time display or strokes left),
// tries, swing meter, prompt, hole message, hint, pop-up and pointers; the
// fly-over of a hole and the multi-target camera of open play.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include <math.h>
#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ABoneAttachCameraHelper.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AMultiCameraHelper.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "HUD/AButtonSlamHudElement.h"
#include "HUD/AHudManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Render/ARenderer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kGolfPlayTilt = 0.523599f;

}  // namespace

// Set-up

void AGolfMinigameState::CreateHud()
{
  // Deleted with the scene, after it has left the HUD.
  AButtonSlamHudElement* pMeter = new AButtonSlamHudElement;
  // Ownership passes to the scene before the HUD is asked, so an element that the HUD refuses is
  // still released. m_pSwingMeter is set here only after the HUD has accepted the element.
  GetScene().AddOwned(pMeter);
  AHudManager* pHud = AHudManager::GetSingleton();
  if (pHud && pHud->AddElement(pMeter, TFALSE, TTRUE, TFALSE))
  {
    GetScene().AddHudElement(pMeter);
    m_pSwingMeter = pMeter;
    m_pSwingMeter->Hide();
    m_pSwingMeter->SetDisplayMask(HUD_FLAGS);
    m_pSwingMeter->m_fFollowSpeed = 1000.0f;
  }
  ALocale::FormatInputTags(m_awszPrompt, 64, ALocaleManager::FindStringOrEmpty(TEXT_PROMPT));
  m_oPrompt.Create(T2GUIFontManager::FindFont("Rekord18"), 200.0f);
  m_oPrompt.SetText(m_awszPrompt);
  m_oPrompt.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  m_oPrompt.SetTransform(0.0f, -5.0f, 0.0f);
  GetHudLayer().AddChildTail(m_oPrompt);
  m_oPrompt.Hide();
  const TBOOL bStrokes = m_oGame.m_oCourse.m_bStrokeCourse;
  // A lone player on a stroke course gets the strokes panel; other games get the timer. With
  // several players on a stroke course the timer is created but not added to the HUD layer, so
  // m_pScoreFrame still points at a real element that the other methods can show, hide and fade.
  if (m_oGame.m_iNumPlayers == 1 && bStrokes)
  {
    AGUI2Sections::Apply(m_oStrokePanel, AGUI2Sections::Find("Golf"));
    m_oStrokePanel.SetDimensions(m_oStrokePanel.GetWidth() * 1.4f, m_oStrokePanel.GetHeight() * 1.4f);
    m_oStrokePanel.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
    GetHudLayer().AddChildTail(m_oStrokePanel);
    m_oStrokesText.SetFont(T2GUIFontManager::FindFont("Rekord26"));
    m_oStrokesText.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
    m_oStrokesText.SetColour(0xFFFFFF00);
    // The offset is 9% of the panel's height, read after the enlargement by 1.4, so the number
    // keeps its place on the panel if that factor changes.
    m_oStrokesText.SetTransform(0.0f, -0.09f * m_oStrokePanel.GetHeight(), 0.0f);
    m_oStrokePanel.AddChildTail(m_oStrokesText);
    m_pScoreFrame = &m_oStrokePanel;
  }
  else
  {
    m_oTimer.Create(128.0f, 128.0f);
    m_oTimer.Reset();
    if (!bStrokes)
    {
      m_oTimer.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
      m_oTimer.SetTransform(10.0f, 10.0f, 0.0f);
      m_oTimer.SetDimensions(m_oTimer.GetWidth() * 0.75f, m_oTimer.GetHeight() * 0.75f);
      GetHudLayer().AddChildTail(m_oTimer);
    }
    m_pScoreFrame = &m_oTimer;
  }
  ShowScoreFrame(TFALSE);
  m_oTries.Create(&GetHudLayer(), TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(0), T2GUIATTACHMENT(0), 1.0f, TFALSE);
  m_oTries.SetLives(m_oGame.m_iTries);
  m_oTries.SetVisible(TFALSE);
  // Below the pick-up display, which holds the same corner.
  if (m_oGame.m_iNumPlayers == 1 && m_oGame.m_oCourse.m_bBucks)
    m_oTries.SetTransform(m_oTries.GetTransform().GetTranslation().x, GetPickUpHud().GetPanel().GetHeight() + 10.0f, 0.0f);
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    // One pointer for each player in the game, coloured by index, so PLAYER_COLOURS needs at least
    // m_iNumPlayers entries.
    m_aPlayers[i].m_oPointer.Create();
    m_aPlayers[i].m_oPointer.SetColour(PLAYER_COLOURS[i]);
  }
  m_oFlagPointer.Create();
  m_oFlagPointer.SetIcons("Putt_Flag");
  m_oFlagPointer.SetColour(0xFFFFFFFF);
  m_oMessage.SetFont(T2GUIFontManager::FindFont("Rekord26"));
  m_oMessage.SetColour(0);
  m_oMessage.SetTransform(0.0f, -50.0f, 0.0f);
  GetHudLayer().AddChildTail(m_oMessage);
  m_oMessage.Hide();
  ALocale::FormatInputTags(m_awszHint, 64, ALocaleManager::FindStringOrEmpty(TEXT_HINT));
  m_oHint.SetFont(T2GUIFontManager::FindFont("Rekord18"));
  m_oHint.SetText(m_awszHint);
  m_oHint.SetAttachment(T2GUIATTACHMENT(8), T2GUIATTACHMENT(8));
  m_oHint.SetTransform(-5.0f, -5.0f, 0.0f);
  GetHudLayer().AddChildTail(m_oHint);
  m_oHint.Hide();
}

// Every frame

void AGolfMinigameState::UpdateHud(TFLOAT a_fDeltaTime)
{
  // The hint is hidden first and shown again by UpdatePointers if a pointer asks for it. Moving
  // this below that call would keep the hint from being seen.
  m_oHint.Hide();
  if (m_oGame.m_iPhase == AGolfGame::PHASE_PLAY) UpdatePointers(a_fDeltaTime);
  m_oPopup.Update(a_fDeltaTime);
  if (m_oGame.m_iNumPlayers == 1 && m_pScoreFrame)
  {
    const AGolfPlayer& rPlayer = m_oGame.m_aPlayers[0];
    // A gopher that holds or winds up has the ball in hand and the ball's own unit is hidden, so
    // the gopher is followed then; while he roams, the ball is.
    AUnit* pTracked = rPlayer.m_iGopherState != AGolfPlayer::GOPHER_ROAMING ? m_aPlayers[0].m_pGopher : m_aPlayers[0].m_pBall;
    TVector2 vPoint(-1.0f, -1.0f);
    ARenderer* pRenderer = ARenderer::GetSingleton();
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
    TBOOL bBehind = TFALSE;
    if (pRenderer && pCamera && pTracked && pRenderer->ProjectToGUI(pCamera, GetUnitPosition(pTracked), vPoint))
    {
      const TVector2& rAt = m_pScoreFrame->GetTransform().GetTranslation();
      // The frame fades when the followed unit is drawn behind it, with a margin of 16. The area
      // starts at coordinate 0, not at the frame's own edge: a frame at 10, 10 that measures 96 by
      // 96 fades for points from 0 up to, but not including, 122 on both axes.
      bBehind = vPoint.x >= 0.0f && vPoint.y >= 0.0f && vPoint.x < rAt.x + m_pScoreFrame->GetWidth() + 16.0f &&
                vPoint.y < rAt.y + m_pScoreFrame->GetHeight() + 16.0f;
    }
    m_pScoreFrame->SetAlpha(bBehind ? 0.3f : 1.0f);
  }
  UpdateMessage(a_fDeltaTime);
}

// Guides the players to the balls still in play and to the hole. A pointer whose Update returns
// true brings up the hint, except while the camera is zoomed out.
void AGolfMinigameState::UpdatePointers(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
    AGolfTargetPointer& rPointer = m_aPlayers[i].m_oPointer;
    if (m_oGame.m_bPlayFinished || rPlayer.m_iBallState == AGolfPlayer::BALL_CARRIED || rPlayer.m_iBallState == AGolfPlayer::BALL_FINISHED)
    {
      // A ball in hand or already finished needs no guide. The state is set again in each call, so
      // a ball that comes loose gets its pointer back without further work.
      rPointer.SetEnabled(TFALSE);
      continue;
    }
    rPointer.SetEnabled(TTRUE);
    rPointer.SetHighlight(AGolfRules::StepBallPointer(rPlayer, a_fDeltaTime));
    if (rPointer.Update(GetUnitPosition(m_aPlayers[i].m_pBall), a_fDeltaTime) && !m_oGame.m_bZoomOut) m_oHint.Show();
  }
  if (!m_oGame.m_bPlayFinished)
  {
    // For a lone player who carries his ball the hole is the next goal, so the flag is highlighted
    // then.
    m_oFlagPointer.SetHighlight(m_oGame.m_iNumPlayers == 1 && m_oGame.m_aPlayers[0].m_iBallState == AGolfPlayer::BALL_CARRIED);
    if (m_oFlagPointer.Update(m_vHole, a_fDeltaTime) && !m_oGame.m_bZoomOut) m_oHint.Show();
  }
  // With a limit of 60 and 45 elapsed the timer shows 15. Once m_bTimeStopped is set, as HoleOut
  // does for a lone player, the display keeps the last value it was given.
  if (!m_oGame.m_oCourse.m_bStrokeCourse && !m_oGame.m_bTimeStopped) m_oTimer.SetTimeLeft(m_oGame.m_fTimeLimit - m_oGame.m_fElapsedTime);
}

// Fading in, the hold and the fade out run in the same frame: the hold
// counts from the first frame, and the fade out starts in the frame the
// hold ends.
void AGolfMinigameState::UpdateMessage(TFLOAT a_fDeltaTime)
{
  // Empty text means that no message is showing; the end of the fade out clears the text to return
  // to this state.
  if (!m_awszMessage[0]) return;
  if (m_bMessageFadeIn && m_fMessageAlpha < 1.0f)
  {
    // Two units of alpha a second: the message is fully shown after half a second.
    m_fMessageAlpha = fminf(fmaxf(m_fMessageAlpha + 2.0f * a_fDeltaTime, 0.0f), 1.0f);
    // The flag must drop here. If it stayed set, the fade in would add back each frame what the
    // fade out below takes away, and the message would never go.
    if (m_fMessageAlpha >= 1.0f) m_bMessageFadeIn = TFALSE;
  }
  m_fMessageTime = fmaxf(m_fMessageTime - a_fDeltaTime, 0.0f);
  if (m_fMessageTime <= 0.0f) m_fMessageAlpha -= 2.0f * a_fDeltaTime;
  // The message ends when alpha falls below zero. With the hold of 2 seconds set by ShowMessage
  // and a fade of half a second, it lasts about 2.5 seconds.
  if (m_fMessageAlpha >= 0.0f)
  {
    m_oMessage.SetAlpha(m_fMessageAlpha);
    return;
  }
  m_oMessage.Hide();
  m_awszMessage[0] = 0;
}

// Starts a message over from transparent, also when another one is still showing; UpdateMessage
// then runs the fades.
void AGolfMinigameState::ShowMessage(const TWCHAR* a_wszText)
{
  // A caller may fill m_awszMessage itself and pass it in; the copy is skipped then, because
  // Format would read and write the same buffer. Null becomes empty text, and the size passed for
  // the buffer is 16.
  if (a_wszText != m_awszMessage) T2String16::Format(m_awszMessage, 16, u"%s", a_wszText ? a_wszText : u"");
  m_oMessage.SetText(m_awszMessage);
  // White with an alpha of zero, to match m_fMessageAlpha; UpdateMessage raises the alpha from
  // there.
  m_oMessage.SetColour(0x00FFFFFF);
  m_fMessageAlpha = 0.0f;
  m_oMessage.Show();
  m_fMessageTime = 2.0f;
  m_bMessageFadeIn = TTRUE;
}

void AGolfMinigameState::ShowScoreFrame(TBOOL a_bShown)
{
  if (m_pScoreFrame) m_pScoreFrame->SetVisible(a_bShown);
}

void AGolfMinigameState::SetStrokesText(TINT32 a_iStrokes)
{
  // The size of 4 leaves room for three characters beside the terminating zero.
  T2String16::Format(m_awszStrokes, 4, u"%d", int(a_iStrokes));
  m_oStrokesText.SetText(m_awszStrokes);
}

// During the play phase this lasts for the flag pointer only: UpdatePointers sets the ball
// pointers again each frame from the state of their balls.
void AGolfMinigameState::EnablePointers(TBOOL a_bEnabled)
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++) m_aPlayers[i].m_oPointer.SetEnabled(a_bEnabled);
  m_oFlagPointer.SetEnabled(a_bEnabled);
}

// Cameras

AMultiCameraHelper* AGolfMinigameState::GetPlayCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCameraHelper(12) : TNULL;
  // The type is checked before the cast, and null is returned if there is no manager, no helper 12
  // or a helper of another type. Callers have to test the result.
  return pHelper && pHelper->IsA(&TGetClass(AMultiCameraHelper)) ? static_cast<AMultiCameraHelper*>(pHelper) : TNULL;
}

TRef<AUnitProxy> AGolfMinigameState::GetProxy(AUnit* a_pUnit)
{
  TRef<AUnitProxy> oProxy;
  // A null unit gives an empty reference.
  if (a_pUnit) a_pUnit->GetProxyRef(oProxy);
  return oProxy;
}

// Puts the current camera at a bone of the unit's model for the pose of this moment. It has to be
// called each frame to follow the animation, as UpdatePlayCamera does.
void AGolfMinigameState::FilmFromBone(AUnit* a_pUnit)
{
  AAnimatableObject* pObject = GetObject(a_pUnit);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  // A missing object or model gives -1 too, so the test of iBone below also protects the use of
  // pInstance.
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("golf_cam_loc")) : -1;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (iBone < 0 || !pCamera) return;
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(iBone, oBone);
  // The camera looks along the bone's negative third axis. Clearing w keeps this a pure direction
  // before its length is taken.
  TVector4 vLook = oBone.AsBasisVector4(2) * -1.0f;
  vLook.w = 0.0f;
  if (vLook.MagnitudeSq() > 0.0f) vLook.Normalise();
  pCamera->SetPosition(oBone.GetTranslation());
  pCamera->LookAtDirection(vLook);
  // 1.22173 radians is 70 degrees.
  GetSession().SetFieldOfView(1.22173f);
}

// Switches to camera helper 6 and plays the camera animation of the current hole. If the helper or
// its model is not available, the method stops without starting an animation.
void AGolfMinigameState::StartFlyOver()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  GetSession().SetCameraHelper(6);
  ACameraHelper* pHelper = pCameras->GetCameraHelper(6);
  if (!pHelper || !pHelper->IsA(&TGetClass(ABoneAttachCameraHelper))) return;
  ABoneAttachCameraHelper* pFlyOver = static_cast<ABoneAttachCameraHelper*>(pHelper);
  pFlyOver->OnDetach();
  char acModel[48];
  // Hole 7 gives data\models\golf_hole_7_camera. The fixed part takes 29 characters, so 48 is
  // enough for any int.
  snprintf(acModel, sizeof(acModel), "data\\models\\golf_hole_%d_camera", int(AGolfRules::GetHoleNumber(m_oGame)));
  pFlyOver->Setup(TPString8(acModel), "camera_base");
  if (!pFlyOver->IsLoaded()) return;
  pFlyOver->PlayAnimation("fly");
  pFlyOver->SetAnimationSpeed(1.5f);
}

void AGolfMinigameState::SetupHoleCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  GetSession().SetCameraHelper(12);
  AMultiCameraHelper* pCamera = GetPlayCamera();
  if (!pCamera) return;
  pCamera->ClearPoints();
  if (m_oGame.m_iNumPlayers == 1)
  {
    pCamera->AddUnit(GetProxy(m_aPlayers[0].m_pGopher), TFALSE);
    pCamera->AddUnit(GetProxy(m_aPlayers[0].m_pBall), TTRUE);
    // This flag has to match the target list: set means the ball is in it, clear means the hole
    // is. PickUp and UpdateGopher swap the two by it.
    m_oGame.m_bCameraOnBall = TTRUE;
  }
  else
  {
    // With several players the camera takes in the gophers and the hole. The swap between ball and
    // hole is limited to games with one player.
    for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++) pCamera->AddUnit(GetProxy(m_aPlayers[i].m_pGopher), TFALSE);
    pCamera->AddPoint(m_vHole, TTRUE);
  }
  // Straight down, tilted by 30 degrees about tee direction x (-Y).
  TVector4 vAxis;
  vAxis.CrossProduct(m_vTeeDirection, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  vAxis.w = 0.0f;
  // A tee direction of zero or straight up or down gives no axis. It stays zero then, and the view
  // remains straight down.
  if (vAxis.MagnitudeSq() > 0.0f) vAxis.Normalise();
  const TFLOAT c = cosf(kGolfPlayTilt);
  const TFLOAT s = sinf(kGolfPlayTilt);
  // Rodrigues for v = +Y: v c + (k x v) s + k (k . v)(1 - c).
  const TVector4 v(0.0f, 1.0f, 0.0f, 0.0f);
  TVector4 vCross;
  vCross.CrossProduct(vAxis, v);
  const TFLOAT fDot = vAxis.y;
  // With a tee direction of (0, 0, 1) the axis is (1, 0, 0), its cross product with +Y is (0, 0,
  // 1), and the view becomes (0, 0.87, 0.5): down and forward along the tee direction. The axis is
  // level, so fDot is 0 and the last term adds nothing.
  TVector4 vView = v * c + vCross * s + vAxis * (fDot * (1.0f - c));
  vView.w = 0.0f;
  pCamera->SetViewDirection(vView);
  // UpdatePlayCamera sets the same bounds when no zoom is on; change both together.
  pCamera->SetDistanceBounds(12.0f, 30.0f);
}

void AGolfMinigameState::UpdatePlayCamera()
{
  if (m_oGame.m_bPlayFinished)
  {
    // After the end of play the first player's gopher is filmed, whatever the number of players.
    FilmFromBone(m_aPlayers[0].m_pGopher);
    return;
  }
  if (m_oGame.m_iNumPlayers != 1) return;
  AMultiCameraHelper* pCamera = GetPlayCamera();
  if (!pCamera) return;
  // Equal bounds hold the camera at one exact distance. Zooming out wins if both flags are set.
  if (m_oGame.m_bZoomOut)
    pCamera->SetDistanceBounds(40.0f, 40.0f);
  else if (m_oGame.m_bZoomIn)
    pCamera->SetDistanceBounds(10.0f, 10.0f);
  else
    pCamera->SetDistanceBounds(12.0f, 30.0f);
}
