// The network editor's view: its life on the state stack, the free flight
// of the camera, the pointer's ground point and picking, the input and the
// markers drawn on the GUI screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/AWorldDebugDraw.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceMouse.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "Render/ARenderer.h"
#include "Services/AStateStackService.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIScreen.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The ten flight commands in the order of their bits.
const AInputCommand kNetworkEditMoveCommands[AInteriorNetworkPlacementState::NUM_MOVE_FLAGS] = {
    AInputCommand_Left, AInputCommand_Right, AInputCommand_Forward,  AInputCommand_Backward, AInputCommand_Up,
    AInputCommand_Down, AInputCommand_LookLeft, AInputCommand_LookRight, AInputCommand_LookUp, AInputCommand_LookDown};

// Units per second: FlyCamera multiplies it by the frame time, so a frame of 0.5 s moves the
// camera 3 units along each held direction.
constexpr TFLOAT kNetworkEditFlySpeed = 6.0f;
// Radians per second for the look commands: a frame of 0.1 s turns the camera by 0.2 radians.
constexpr TFLOAT kNetworkEditTurnSpeed = 2.0f;
// Reach of the pointer, used both for the terrain ray in GetPointerGround and as the starting best
// distance in UpdateHover, so a marker farther away than this cannot be picked.
constexpr TFLOAT kNetworkEditPickLength = 100.0f;
// How far SnapToGrid searches up, and then down, for the terrain under a snapped point.
constexpr TFLOAT kNetworkEditSnapRay = 5.0f;

ACameraManager* NetworkEditCameras() { return ACameraManager::GetSingleton(); }

// TNULL without a GUI system or a screen, so callers test the result before using it.
TGUIScreen* NetworkEditScreen()
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  return pSystem ? pSystem->GetScreen() : TNULL;
}

// A terrain-only ray; the distance on a hit. The mask names face types to
// skip: none are.
TBOOL NetworkEditCastTerrain(const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT a_fLength, TFLOAT& a_rfDistance)
{
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  if (!pCollision) return TFALSE;
  const APhysics::ARay oRay(a_rOrigin, a_rDirection, a_fLength);
  return pCollision->CollideRayWithTerrain(oRay, a_rfDistance, 0u);
}

}  // namespace

// Life

void AInteriorNetworkPlacementState::OnInsertion()
{
  // The dialog has to exist and the selected area has to be cleared before RefreshPanel fills the
  // controls from that state.
  CreateDialog();
  m_iSelectedArea = -1;
  RefreshPanel();
  AGameState::OnInsertion();
}

void AInteriorNetworkPlacementState::OnRemoval()
{
  DestroyDialogs();
  AGameState::OnRemoval();
}

void AInteriorNetworkPlacementState::SetPointerShown(TBOOL a_bShown)
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  TGUIScreen* pScreen = pSystem ? pSystem->GetScreen() : TNULL;
  if (!pScreen) return;
  AGUISystem::TGUIMemoryScope oScope;
  pScreen->SetCursorVisible(a_bShown);
}

// Caches the camera's view direction, the third basis vector of its matrix, as a unit vector for
// FlyCamera. It must be called again whenever the camera is turned, as TurnCamera does, or forward
// flight would follow the old direction. A TNULL camera leaves the cached direction as it was.
void AInteriorNetworkPlacementState::SetCamera(ACamera* a_pCamera)
{
  m_pCamera = a_pCamera;
  if (!m_pCamera) return;
  m_vForward = m_pCamera->GetMatrix().AsBasisVector4(2);
  m_vForward.w = 0.0f;
  m_vForward.Normalise();
}

// Takes over the current camera and remembers what OnDeactivate has to put back. The network
// already being edited is kept across a deactivation; the manager's current or first one is the
// choice only when there is none yet.
void AInteriorNetworkPlacementState::OnActivate()
{
  AGameState::OnActivate();
  if (ACameraManager* pCameras = NetworkEditCameras())
  {
    SetCamera(pCameras->GetCurrentCamera());
    // The helper and the matrix are read before the helpers are detached, because OnDeactivate
    // restores both from these copies.
    m_pSavedCameraHelper = pCameras->GetCurrentCameraHelper();
    m_mSavedCamera = m_pCamera->GetMatrix();
    pCameras->DetachCameraHelpers();
  }
  // A button that was down when the state last lost control must not count as held now, so both
  // flags and both timers start from zero.
  m_abButtonDown[0] = m_abButtonDown[1] = TFALSE;
  m_afButtonHeld[0] = m_afButtonHeld[1] = 0.0f;
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (pSystem && pSystem->GetScreen())
  {
    pSystem->SetPointerInput(TTRUE);
    SetPointerShown(TTRUE);
  }
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  EditNetwork(m_pNetwork ? m_pNetwork : (pNetworks ? pNetworks->GetCurrentOrFirstNetwork() : TNULL));
  if (AWorldDebugDraw* pDebugDraw = AWorldDebugDraw::GetSingleton()) pDebugDraw->SetEditor(this);
}

// Undoes OnActivate: the pointer is released, the camera returns to its saved matrix and the saved
// helper takes charge again. Move flags and mouse look are cleared so that no motion carries over
// into the next activation.
void AInteriorNetworkPlacementState::OnDeactivate()
{
  m_pCamera = TNULL;
  AGameState::OnDeactivate();
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (pSystem && pSystem->GetScreen())
  {
    pSystem->SetPointerInput(TFALSE);
    SetPointerShown(TFALSE);
  }
  if (ACameraManager* pCameras = NetworkEditCameras())
  {
    pCameras->GetCurrentCamera()->SetMatrix(m_mSavedCamera);
    // The helper pointer is dropped once it is handed back, so it is restored at most once for
    // each activation.
    if (m_pSavedCameraHelper)
    {
      pCameras->SetCameraHelper(m_pSavedCameraHelper);
      m_pSavedCameraHelper = TNULL;
    }
  }
  m_uMoveFlags = 0;
  m_bMouseLook = TFALSE;
  AWorldDebugDraw* pDebugDraw = AWorldDebugDraw::GetSingleton();
  // The debug drawing is released only while it still points here; an editor that has registered
  // itself since then keeps its place.
  if (pDebugDraw && pDebugDraw->GetEditor() == this) pDebugDraw->SetEditor(TNULL);
}

// Polls the dialog's controls; OnUpdate calls it first so that the rest of the frame works with
// the current settings.
void AInteriorNetworkPlacementState::ReadOptions()
{
  char acText[TEXT_LENGTH];
  if (ReadText("DrawDist", acText, 31))
  {
    const TFLOAT fDistance = TFLOAT(atof(acText));
    // atof gives 0 for text that is no number, so an empty or half-typed field keeps the last
    // valid distance.
    if (fDistance > 0.0f) m_fDrawDistance = fDistance;
  }
  m_bCostHighlight = IsChecked("CostHighlight");
  m_bLocatorSnap = IsChecked("BoneSnap");
}

// Refreshes the cached ground point, which DrawMarkers also uses for its cross, and writes it into
// the dialog. The cache is updated even without a dialog, which is why the early return comes
// after it.
void AInteriorNetworkPlacementState::ShowPointerPosition()
{
  m_bPointerGroundValid = GetPointerGround(m_vPointerGround);
  if (!m_pDialog) return;
  char acText[TEXT_LENGTH];
  if (m_bPointerGroundValid && m_pNetwork)
    snprintf(acText, sizeof(acText), "(%.2f,%.2f) Area %d", double(m_vPointerGround.x), double(m_vPointerGround.z),
             m_pNetwork->GetAreaIndexAt2D(TVector2(m_vPointerGround.x, m_vPointerGround.z)));
  else
    snprintf(acText, sizeof(acText), "-");
  WidenText(m_wszPosition, TEXT_LENGTH, acText);
  SetLabel("Position", m_wszPosition);
}

// One frame of the editor: settings first, then the camera, then the hover and pointer position,
// which depend on where the camera ended up. In free look the pointer is hidden, so hover and
// position text are left alone.
TBOOL AInteriorNetworkPlacementState::OnUpdate(TFLOAT a_fDeltaTime)
{
  // ProcessCommand only sets the flag; the state leaves the stack here, at the start of an update,
  // and nothing else runs in that frame.
  if (m_bQuit)
  {
    if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PopState(this);
    return TTRUE;
  }
  ReadOptions();
  if (m_bMouseLook)
  {
    AInputHandler* pInput = AInputHandler::GetSingleton();
    TInputDeviceMouse* pMouse = pInput ? pInput->GetMouseDevice() : TNULL;
    // The release event can be missed, for example when it happens over a dialog widget and
    // ProcessInput passes it on. Polling both look buttons ends the mouse look in that case too.
    if (!pMouse || (!pMouse->IsDown(TInputDeviceMouse::BUTTON_2) && !pMouse->IsDown(TInputDeviceMouse::BUTTON_3))) m_bMouseLook = TFALSE;
  }
  // Repeated every frame, so a helper attached after activation does not move the camera against
  // the editor's flight.
  if (ACameraManager* pCameras = NetworkEditCameras()) pCameras->DetachCameraHelpers();
  FlyCamera(a_fDeltaTime);
  if (m_eMode == MODE_SELECT && !m_bFreeLook)
  {
    // Without a pointer (no GUI screen or camera) the hover stays.
    TVector4 vOrigin, vDirection, vGround;
    if (GetPointerRay(vOrigin, vDirection)) UpdateHover(vOrigin, vDirection, GetPointerGround(vGround) ? &vGround : TNULL);
  }
  if (!m_bFreeLook) ShowPointerPosition();
  // Seconds each button has been down: the time grows while the flag is set and falls back to zero
  // in the first update after it clears.
  for (TINT32 i = 0; i < 2; i++) m_afButtonHeld[i] = m_abButtonDown[i] ? m_afButtonHeld[i] + a_fDeltaTime : 0.0f;
  return TTRUE;
}

// Camera

void AInteriorNetworkPlacementState::FlyCamera(TFLOAT a_fDeltaTime)
{
  // Each bit stays set only while the device control that raised it is still down. This runs
  // before the early return because TrackMoveCommand gets no events during free look, and a key
  // released then would otherwise keep the camera flying afterwards.
  for (TINT32 i = 0; i < NUM_MOVE_FLAGS; i++)
  {
    if (!(m_uMoveFlags & (1u << i))) continue;
    if (!m_apMoveDevices[i] || !m_apMoveDevices[i]->IsDown(m_aiMoveDoodads[i])) m_uMoveFlags &= ~(1u << i);
  }
  if (!m_pCamera || m_bFreeLook || m_uMoveFlags == 0) return;
  const TFLOAT fStep = kNetworkEditFlySpeed * a_fDeltaTime;
  const TVector4& rUp = ACamera::sm_vWorldUp;
  TVector4 vSide;
  // The sideways axis is at right angles to both the view and world up, so left and right flight
  // stays level however far the camera is pitched.
  vSide.CrossProduct(m_vForward, rUp);
  vSide.w = 0.0f;
  vSide.Normalise();
  TVector4 vPosition = m_pCamera->GetPosition();
  // Adds the axis times the amount if the command's bit is set. Opposite commands held together
  // cancel out, and diagonal flight is faster than straight flight because the steps are simply
  // added.
  auto Move = [&](TUINT32 a_uiFlag, const TVector4& a_rAxis, TFLOAT a_fAmount) {
    if (!(m_uMoveFlags & a_uiFlag)) return;
    vPosition.x += a_rAxis.x * a_fAmount;
    vPosition.y += a_rAxis.y * a_fAmount;
    vPosition.z += a_rAxis.z * a_fAmount;
  };
  Move(MOVE_LEFT, vSide, -fStep);
  Move(MOVE_RIGHT, vSide, fStep);
  Move(MOVE_FORWARD, m_vForward, fStep);
  Move(MOVE_BACKWARD, m_vForward, -fStep);
  Move(MOVE_UP, rUp, fStep);
  Move(MOVE_DOWN, rUp, -fStep);
  m_pCamera->SetPosition(vPosition);
  const TFLOAT fTurn = kNetworkEditTurnSpeed * a_fDeltaTime;
  TFLOAT fYaw = 0.0f, fPitch = 0.0f;
  if (m_uMoveFlags & MOVE_LOOK_LEFT) fYaw -= fTurn;
  if (m_uMoveFlags & MOVE_LOOK_RIGHT) fYaw += fTurn;
  if (m_uMoveFlags & MOVE_LOOK_UP) fPitch -= fTurn;
  if (m_uMoveFlags & MOVE_LOOK_DOWN) fPitch += fTurn;
  if (fYaw != 0.0f || fPitch != 0.0f) TurnCamera(fYaw, fPitch);
}

// Turns the view by yaw around the vertical axis and then by pitch, both in radians. A yaw of a
// quarter turn takes direction (0,0,1) to (-1,0,0). Look commands and mouse motion both end up
// here.
void AInteriorNetworkPlacementState::TurnCamera(TFLOAT a_fYaw, TFLOAT a_fPitch)
{
  if (!m_pCamera) return;
  TVector4 vDirection = m_pCamera->GetMatrix().AsBasisVector4(2);
  const TFLOAT fCos = std::cos(a_fYaw), fSin = std::sin(a_fYaw);
  const TFLOAT fX = vDirection.x * fCos - vDirection.z * fSin;
  const TFLOAT fZ = vDirection.x * fSin + vDirection.z * fCos;
  vDirection.x = fX;
  vDirection.z = fZ;
  const TFLOAT fHorizontal = std::sqrt(fX * fX + fZ * fZ);
  // The present pitch is recovered from the direction itself, the new amount is added and the sum
  // is clamped to MAX_PITCH either way, so repeated turns cannot tip the camera over.
  TFLOAT fAngle = std::atan2(vDirection.y, fHorizontal) + a_fPitch;
  fAngle = fAngle < -MAX_PITCH ? -MAX_PITCH : fAngle > MAX_PITCH ? MAX_PITCH : fAngle;
  // The horizontal part is rescaled to cos(pitch) and the height set to sin(pitch), which keeps
  // unit length. A nearly vertical direction has no usable heading to rescale and would divide by
  // almost zero, so it keeps its pitch.
  if (fHorizontal > 0.0001f)
  {
    vDirection.x = fX * std::cos(fAngle) / fHorizontal;
    vDirection.z = fZ * std::cos(fAngle) / fHorizontal;
    vDirection.y = std::sin(fAngle);
  }
  vDirection.w = 0.0f;
  vDirection.Normalise();
  m_pCamera->LookAtDirection(vDirection);
  // Reads the new forward direction back from the camera so that FlyCamera follows the turn.
  SetCamera(m_pCamera);
}

// Pointer

TBOOL AInteriorNetworkPlacementState::GetPointerRay(TVector4& a_rOrigin, TVector4& a_rDirection) const
{
  TGUIScreen* pScreen = NetworkEditScreen();
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pScreen || !m_pCamera || !pRenderer || pScreen->GetWidth() <= 0 || pScreen->GetHeight() <= 0) return TFALSE;
  TVector2 vDisplay;
  pRenderer->GetMainViewportSize(vDisplay);
  // The pointer is in GUI screen units and the ray needs viewport pixels: x 400 on a screen 800
  // wide becomes 800 in a viewport 1600 wide.
  const TVector2 vPixel(TFLOAT(pScreen->GetPointerX()) * vDisplay.x / TFLOAT(pScreen->GetWidth()),
                        TFLOAT(pScreen->GetPointerY()) * vDisplay.y / TFLOAT(pScreen->GetHeight()));
  pRenderer->GetScreenRay(m_pCamera, vPixel, a_rOrigin, a_rDirection);
  return TTRUE;
}

// Rounds x and z to the nearest grid line and then finds the terrain height there. With a grid of
// 0.5, x 1.3 becomes 1.5 and -1.3 becomes -1.5. A grid size of zero or less leaves the point
// alone.
void AInteriorNetworkPlacementState::SnapToGrid(TVector4& a_rPoint) const
{
  if (m_fGridSize <= 0.0f) return;
  a_rPoint.x = std::round(a_rPoint.x / m_fGridSize) * m_fGridSize;
  a_rPoint.z = std::round(a_rPoint.z / m_fGridSize) * m_fGridSize;
  const TVector4& rUp = ACamera::sm_vWorldUp;
  const TVector4 vDown(-rUp.x, -rUp.y, -rUp.z, 0.0f);
  TFLOAT fDistance = 0.0f;
  // Moving sideways on a slope can leave the point under or over the ground, so the ray goes up
  // first and down only if that finds nothing. If neither hits within the ray length, the old
  // height stays.
  if (NetworkEditCastTerrain(a_rPoint, rUp, kNetworkEditSnapRay, fDistance))
  {
    a_rPoint.x += rUp.x * fDistance;
    a_rPoint.y += rUp.y * fDistance;
    a_rPoint.z += rUp.z * fDistance;
  }
  else if (NetworkEditCastTerrain(a_rPoint, vDown, kNetworkEditSnapRay, fDistance))
  {
    a_rPoint.x += vDown.x * fDistance;
    a_rPoint.y += vDown.y * fDistance;
    a_rPoint.z += vDown.z * fDistance;
  }
}

// Where the pointer's ray meets the terrain, snapped to the grid if that is switched on. The
// output is written only on success.
TBOOL AInteriorNetworkPlacementState::GetPointerGround(TVector4& a_rOut) const
{
  TVector4 vOrigin, vDirection;
  if (!GetPointerRay(vOrigin, vDirection)) return TFALSE;
  TFLOAT fDistance = 0.0f;
  if (!NetworkEditCastTerrain(vOrigin, vDirection, kNetworkEditPickLength, fDistance)) return TFALSE;
  a_rOut = TVector4(vOrigin.x + vDirection.x * fDistance, vOrigin.y + vDirection.y * fDistance, vOrigin.z + vDirection.z * fDistance, 1.0f);
  if (m_bGridSnap) SnapToGrid(a_rOut);
  return TTRUE;
}

TBOOL AInteriorNetworkPlacementState::RayHitsCube(const TVector4& a_rOrigin, const TVector4& a_rDirection, const TVector4& a_rCentre, TFLOAT a_fHalf,
                                                  TFLOAT& a_rfBest)
{
  TFLOAT fNear = -1e10f, fFar = a_rfBest;
  const TFLOAT afOrigin[3] = {a_rOrigin.x, a_rOrigin.y, a_rOrigin.z};
  const TFLOAT afDirection[3] = {a_rDirection.x, a_rDirection.y, a_rDirection.z};
  const TFLOAT afCentre[3] = {a_rCentre.x, a_rCentre.y, a_rCentre.z};
  for (TINT32 i = 0; i < 3; i++)
  {
    const TFLOAT fMin = afCentre[i] - a_fHalf, fMax = afCentre[i] + a_fHalf;
    // A ray parallel to this pair of faces never crosses them, so it misses unless it starts
    // between them. Skipping the axis also avoids dividing by zero.
    if (std::fabs(afDirection[i]) < 1.1920929e-07f)
    {
      if (afOrigin[i] < fMin || afOrigin[i] > fMax) return TFALSE;
      continue;
    }
    TFLOAT fT0 = (fMin - afOrigin[i]) / afDirection[i], fT1 = (fMax - afOrigin[i]) / afDirection[i];
    // With a negative direction the ray meets the maximum face first, so the two distances are
    // swapped into entry and exit order.
    if (fT0 > fT1)
    {
      const TFLOAT fSwap = fT0;
      fT0 = fT1;
      fT1 = fSwap;
    }
    if (fT0 > fNear) fNear = fT0;
    if (fT1 < fFar) fFar = fT1;
    // The ray leaves one slab before entering another, or the whole cube lies behind the origin.
    if (fNear > fFar || fFar < 0.0f) return TFALSE;
  }
  if (!(fNear < a_rfBest)) return TFALSE;
  a_rfBest = fNear;
  return TTRUE;
}

// Finds what the pointer is on, in order of preference: a corner or goal cube hit by the ray, then
// the corner or goal closest to the ground point, then the area containing that point.
// m_iHoverArea is set only when no item was found. a_pGround may be TNULL, which leaves just the
// cube test.
void AInteriorNetworkPlacementState::UpdateHover(const TVector4& a_rOrigin, const TVector4& a_rDirection, const TVector4* a_pGround)
{
  m_oHover = Item();
  m_iHoverArea = -1;
  if (!m_pNetwork) return;
  // A zero direction means there is no ray, and both cube loops are skipped.
  const TBOOL bRay = a_rDirection.x != 0.0f || a_rDirection.y != 0.0f || a_rDirection.z != 0.0f;
  const TVector4 vCamera = m_pCamera ? m_pCamera->GetPosition() : a_rOrigin;
  const TFLOAT fRadius = GetDrawDistance();
  TFLOAT fBest = kNetworkEditPickLength;
  for (TINT32 a = 0; bRay && a < m_pNetwork->GetNumAreas(); a++)
  {
    const AInteriorArea* pArea = m_pNetwork->GetNode(a);
    // Areas beyond the draw distance are left out. X and z are compared separately, so the region
    // kept is a square around the camera.
    if (std::fabs(pArea->m_fCentreX - vCamera.x) > fRadius || std::fabs(pArea->m_fCentreZ - vCamera.z) > fRadius) continue;
    for (TINT32 c = 0; c < pArea->m_iNumCorners; c++)
    {
      const AInteriorAreaEdge& rCorner = pArea->GetEdge(c);
      if (RayHitsCube(a_rOrigin, a_rDirection, TVector4(rCorner.m_fX, GetCornerHeight(a, c), rCorner.m_fZ, 1.0f), 0.12f, fBest)) m_oHover = Item::Corner(a, c);
    }
  }
  // Goals use a cube twice the size but share fBest with the corners, so the nearer hit wins
  // whichever kind it is.
  for (TINT32 g = 0; bRay && g < m_pNetwork->GetNumGoals(); g++)
    if (RayHitsCube(a_rOrigin, a_rDirection, GetItemPosition(Item::Goal(g)), 0.24f, fBest)) m_oHover = Item::Goal(g);
  if (m_oHover.m_iKind != ITEM_NONE || !a_pGround) return;
  // A squared distance: the ground point must be within 0.3 units. An offset of (0.2, 0.1) gives
  // 0.05 and is taken, and any later candidate then has to be under 0.05.
  TFLOAT fNearest = 0.09f;
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    const AInteriorArea* pArea = m_pNetwork->GetNode(a);
    for (TINT32 c = 0; c < pArea->m_iNumCorners; c++)
    {
      const TFLOAT fDX = pArea->GetEdge(c).m_fX - a_pGround->x, fDZ = pArea->GetEdge(c).m_fZ - a_pGround->z;
      if (fDX * fDX + fDZ * fDZ >= fNearest) continue;
      fNearest = fDX * fDX + fDZ * fDZ;
      m_oHover = Item::Corner(a, c);
    }
  }
  for (TINT32 g = 0; g < m_pNetwork->GetNumGoals(); g++)
  {
    const AInteriorGoal* pGoal = m_pNetwork->GetGoalRecord(g);
    const TFLOAT fDX = pGoal->m_fX - a_pGround->x, fDZ = pGoal->m_fZ - a_pGround->z;
    if (fDX * fDX + fDZ * fDZ >= fNearest) continue;
    fNearest = fDX * fDX + fDZ * fDZ;
    m_oHover = Item::Goal(g);
  }
  if (m_oHover.m_iKind == ITEM_NONE) m_iHoverArea = m_pNetwork->GetAreaIndexAt2D(TVector2(a_pGround->x, a_pGround->z));
}

// Input

void AInteriorNetworkPlacementState::TrackMoveCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  for (TINT32 i = 0; i < NUM_MOVE_FLAGS; i++)
  {
    if (kNetworkEditMoveCommands[i] != a_eCommand) continue;
    if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_UP)
    {
      m_uMoveFlags &= ~(1u << i);
      return;
    }
    const TINT32 iDoodad = a_pEvent->GetDoodad();
    // A wheel notch is not something that stays held, so it moves the camera one unit up or down
    // at once instead of setting a bit.
    if (iDoodad == TInputDeviceMouse::BUTTON_WHEEL_FORWARD || iDoodad == TInputDeviceMouse::BUTTON_WHEEL_BACKWARD)
    {
      if (!m_pCamera) return;
      const TFLOAT fSign = a_eCommand == AInputCommand_Up ? 1.0f : -1.0f;
      TVector4 vPosition = m_pCamera->GetPosition();
      vPosition.x += ACamera::sm_vWorldUp.x * fSign;
      vPosition.y += ACamera::sm_vWorldUp.y * fSign;
      vPosition.z += ACamera::sm_vWorldUp.z * fSign;
      m_pCamera->SetPosition(vPosition);
      return;
    }
    m_uMoveFlags |= 1u << i;
    m_apMoveDevices[i] = a_pEvent->GetSource();
    m_aiMoveDoodads[i] = iDoodad;
    return;
  }
}

TBOOL AInteriorNetworkPlacementState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Tracking does not consume the command; flight commands still reach the base class below.
  if (!m_bFreeLook && a_pEvent) TrackMoveCommand(a_eCommand, a_pEvent);
  if (a_eCommand == AInputCommand_Quit)
  {
    // Only the press requests the exit, but every quit event is consumed so the base class does
    // not act on it as well.
    if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN) m_bQuit = TTRUE;
    return TTRUE;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// Mouse counts divided by 256 give radians: a motion of 128 counts turns the camera by 0.5.
void AInteriorNetworkPlacementState::MouseTurn(const TInputInterface::InputEvent* a_pEvent)
{
  TurnCamera(TFLOAT(a_pEvent->GetMagnitudeInt(0)) / 256.0f, TFLOAT(a_pEvent->GetMagnitudeInt(1)) / 256.0f);
}

TBOOL AInteriorNetworkPlacementState::ProcessPointerButton(TINT32 a_iButton, const TInputInterface::InputEvent* a_pEvent)
{
  switch (a_pEvent->GetEventType())
  {
    case TInputInterface::EVENT_TYPE_UP: OnButtonUp(a_iButton); return TTRUE;
    case TInputInterface::EVENT_TYPE_REPEAT:
    {
      TVector4 vGround;
      // The ground point is worked out only while dragging; in other modes, or when the ray misses
      // the terrain, the handler receives TNULL. The point lives on this stack frame, so it is
      // valid only during the call.
      OnButtonHeld(a_iButton, m_eMode == MODE_DRAG && GetPointerGround(vGround) ? &vGround : TNULL);
      return TTRUE;
    }
    case TInputInterface::EVENT_TYPE_DOWN:
      OnButtonDown(a_iButton);
      // Asks the device to repeat the held button with no delay; those events come back through
      // the repeat case above and drive OnButtonHeld.
      if (TInputDevice* pSource = a_pEvent->GetSource()) pSource->StartRepeat(a_pEvent->GetDoodad(), 0.0f, 0.0f);
      return TTRUE;
    default: return TFALSE;
  }
}

TBOOL AInteriorNetworkPlacementState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  TGUIScreen* pScreen = NetworkEditScreen();
  // Input over a dialog or any other widget belongs to that widget, so the editor reacts only
  // while the pointer is on the bare screen.
  if (!a_pEvent || (pScreen && pScreen->GetPointerWidget() != pScreen)) return AGameState::ProcessInput(a_pEvent);
  const TINT32 iDoodad = a_pEvent->GetDoodad();
  const TINT32 iType = a_pEvent->GetEventType();
  if ((m_bFreeLook || m_bMouseLook) && iDoodad == TInputDeviceMouse::AXIS_CURSOR && iType == TInputInterface::EVENT_TYPE_MOTION)
  {
    MouseTurn(a_pEvent);
    // In mouse look the pointer is put back where the button went down, so it stays in place while
    // the motion turns the view. Free look has no visible pointer to hold.
    if (!m_bFreeLook && pScreen)
    {
      AGUISystem::TGUIMemoryScope oScope;
      pScreen->SetPointerPosition(m_iSavedPointerX, m_iSavedPointerY);
    }
    return TTRUE;
  }
  // Button 2 starts a mouse look except during a drag, while button 3 does so in every mode.
  // Button 2 also continues to the pointer button handling below.
  const TBOOL bRight = iDoodad == TInputDeviceMouse::BUTTON_2 && m_eMode != MODE_DRAG;
  if (bRight || iDoodad == TInputDeviceMouse::BUTTON_3)
  {
    if (iType == TInputInterface::EVENT_TYPE_DOWN && pScreen)
    {
      m_bMouseLook = TTRUE;
      m_iSavedPointerX = pScreen->GetPointerX();
      m_iSavedPointerY = pScreen->GetPointerY();
    }
    else if (iType == TInputInterface::EVENT_TYPE_UP)
      m_bMouseLook = TFALSE;
  }
  if (iDoodad == TInputDeviceMouse::BUTTON_1 || iDoodad == TInputDeviceMouse::BUTTON_2)
  {
    if (ProcessPointerButton(iDoodad == TInputDeviceMouse::BUTTON_1 ? 0 : 1, a_pEvent)) return TTRUE;
  }
  else if (iDoodad == 0x20032 && iType == TInputInterface::EVENT_TYPE_DOWN)
  {
    m_bFreeLook = !m_bFreeLook;
    SetPointerShown(!m_bFreeLook);
    // Leaving free look reads the forward direction from the camera again, as normal flight relies
    // on it.
    if (!m_bFreeLook) SetCamera(m_pCamera);
    return TTRUE;
  }
  else if (iDoodad == 0x20057 && iType == TInputInterface::EVENT_TYPE_DOWN && m_eMode == MODE_SELECT)
  {
    DeleteSelectedCorner();
    return TTRUE;
  }
  return AGameState::ProcessInput(a_pEvent);
}

// Markers

TBOOL AInteriorNetworkPlacementState::OnScreenDraw(void* a_pEditor, void*, void* a_pData)
{
  if (reinterpret_cast<uintptr_t>(a_pData) == 0) static_cast<AInteriorNetworkPlacementState*>(a_pEditor)->DrawMarkers();
  return TTRUE;
}

void AInteriorNetworkPlacementState::DrawMarkers()
{
  TGUIScreen* pScreen = NetworkEditScreen();
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!m_pNetwork || !m_pCamera || !m_pDialog || !pScreen || !pScreen->GetDisplayContext() || !pRenderer) return;
  TVector2 vDisplay;
  pRenderer->GetMainViewportSize(vDisplay);
  if (vDisplay.x <= 0.0f || vDisplay.y <= 0.0f) return;
  TGUIDisplayContext* pContext = pScreen->GetDisplayContext();
  // Projects a world point and draws an X there. It is the reverse of the scaling in
  // GetPointerRay: pixel 1000 of a viewport 1600 wide becomes 500 on a screen 800 wide, and a half
  // size of 6 spans 494 to 506. A point that cannot be projected is skipped.
  auto Cross = [&](const TVector4& a_rAt, TINT32 a_iHalf, const TColor& a_rColour) {
    TVector2 vPixel;
    if (!pRenderer->ProjectToScreen(m_pCamera, a_rAt, vPixel)) return;
    const TINT32 iX = TINT32(vPixel.x * TFLOAT(pScreen->GetWidth()) / vDisplay.x);
    const TINT32 iY = TINT32(vPixel.y * TFLOAT(pScreen->GetHeight()) / vDisplay.y);
    pContext->DrawLine(iX - a_iHalf, iY - a_iHalf, iX + a_iHalf, iY + a_iHalf, a_rColour);
    pContext->DrawLine(iX - a_iHalf, iY + a_iHalf, iX + a_iHalf, iY - a_iHalf, a_rColour);
  };
  // The sizes differ so that a hovered item that is also selected shows both crosses, the yellow
  // one inside the larger green one.
  if (m_oHover.m_iKind != ITEM_NONE) Cross(GetItemPosition(m_oHover), 6, TColor(255, 230, 0, 255));
  if (m_oSelection.m_iKind != ITEM_NONE) Cross(GetItemPosition(m_oSelection), 8, TColor(0, 255, 0, 255));
  if (m_bPointerGroundValid && !m_bFreeLook) Cross(m_vPointerGround, 4, TColor(0, 255, 255, 255));
}
