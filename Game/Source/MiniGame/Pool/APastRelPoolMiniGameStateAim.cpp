// Barn pool's input and aim: the commands of the shooter, the aim point and
// the ball in hand moved by the accelerating axes, the dotted guide with its
// contact arrow, the views that follow the cue or watch the strike, and the
// boat's props that fade out near the cue.
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"

#include "AOptions.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/APoolCamera.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "MiniGame/AMiniGameOverlay.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Render/ARenderer.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TViewport.h"
#include "Services/AEffectService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/APoolBallSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/MiniGameUnits/AUnitPoolBall.h"
#include "Units/MiniGameUnits/AUnitPoolCue.h"

using namespace Vorlen;

namespace {

// Each name serves twice in StartBoatProps, as the object type to create and as the terrain
// locator that places it. The order matters too, because UpdateBoatProps gives the first two
// entries a wider fade distance than the others.
constexpr const char* kPoolPropNames[APastRelPoolMiniGameState::NUM_PROPS] = {"pool_fish", "pool_float", "pool_oarlock_left",
                                                                              "pool_oarlock_right"};
const TVector4 kPoolAimUp(0.0f, 1.0f, 0.0f, 0.0f);

// Without a player manager, a player set or an event the sender counts as slot 0, the slot whose
// commands ProcessCommand still hands to the base when someone else is shooting.
TINT32 PoolSenderSlot(const TInputInterface::InputEvent* a_pEvent)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  return pSet && a_pEvent ? pSet->GetPlayerSlotIndexByDevice(a_pEvent->GetSource()) : 0;
}

// Squared distance from a point to a segment, by projecting the point on the line and clamping the
// place to the two ends. For a segment from (0,0,0) to (2,0,0) and the point (3,0,1), t is 6 / 4 =
// 1.5, clamped to 1, and the result is 1 + 1 = 2. A segment of no length gives t = 0, so the
// distance to its start. Callers have to compare with a squared limit.
TFLOAT PoolSegmentDistanceSq(const TVector4& a_rPoint, const TVector4& a_rStart, const TVector4& a_rEnd)
{
  const TVector4 vSegment = a_rEnd - a_rStart;
  const TFLOAT fLength = vSegment.MagnitudeSq();
  TFLOAT t = fLength > 0.0f ? TVector4::DotProduct(a_rPoint - a_rStart, vSegment) / fLength : 0.0f;
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  return (a_rStart + vSegment * t - a_rPoint).MagnitudeSq();
}

}  // namespace

// Commands

TBOOL APastRelPoolMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // This runs ahead of every early return so that the stored pointer place stays current while
  // someone else shoots. Otherwise the next shooter's first mouse move would include all the way
  // covered in the meantime.
  if (a_eCommand == AInputCommand_Move) FollowPointer(a_pEvent);
  // While a result child is up nothing goes to the base, and Quit is the one command reported as
  // handled.
  if (HasResultChild()) return a_eCommand == AInputCommand_Quit;
  // Past this line the event is not null, which ProcessShooterCommand and ProcessMove rely on,
  // since they use it without a test.
  if (!GetStartHud().IsFinished() || !a_pEvent) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  const TINT32 iSender = PoolSenderSlot(a_pEvent);
  const APoolTeam& rTeam = m_oGame.Current();
  const TINT32 iShooter = rTeam.GetShooter();
  const TINT32 iNext = rTeam.NextPlayerSlot();
  constexpr TINT32 C = APoolTeam::COMPUTER_SLOT;
  // Select is flagged when it comes from the shooter, from the next player while the computer
  // shoots, or from anyone when both the shooter and the next player are the computer. It is set
  // before the checks below, so it holds for the current command whichever of them returns.
  m_bSelectSwallowed = a_eCommand == AInputCommand_Select &&
                       (iSender == iShooter || (iShooter == C && iSender == iNext) || (iShooter == C && iNext == C));
  // On the computer's turn the base still sees each command, but its answer is dropped and the
  // command counts as handled, so nothing can reach the aim.
  if (iShooter == C)
  {
    AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    return TTRUE;
  }
  // Of the players who are not shooting, slot 0 alone gets through to the base, and the command is
  // reported as handled either way.
  if (iSender != iShooter)
  {
    if (iSender == 0) AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    return TTRUE;
  }
  // The lock swallows all the shooter's commands, not just Shoot. It is set to 0.1 when the ball
  // in hand is put down.
  if (m_fInputLock > 0.0f) return TTRUE;
  // Commands listed here are consumed even when ProcessShooterCommand does nothing with them, as
  // with Jump, which has no case there. For the rest, a flagged Select stops here and the others
  // go to the base.
  switch (a_eCommand)
  {
    case AInputCommand_Move:
    case AInputCommand_Left:
    case AInputCommand_Right:
    case AInputCommand_Forward:
    case AInputCommand_Backward:
    case AInputCommand_Shoot:
    case AInputCommand_Jump: ProcessShooterCommand(a_eCommand, a_pEvent); return TTRUE;
    default: return m_bSelectSwallowed ? TTRUE : AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

void APastRelPoolMiniGameState::ProcessShooterCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  switch (a_eCommand)
  {
    case AInputCommand_Move: ProcessMove(a_pEvent); break;
    case AInputCommand_Left:
    case AInputCommand_Right:
      // UpdateAim ends by clearing the held flags, so a held key goes on moving the aim only as
      // long as its repeats call Press again.
      a_pEvent->StartRepeat(0.0f, 0.0f);
      m_oAim.Press(0, a_eCommand == AInputCommand_Left ? -1.0f : 1.0f, 1e-5f);
      SetCameraSpeed(2.5f);
      break;
    case AInputCommand_Forward:
    case AInputCommand_Backward:
      a_pEvent->StartRepeat(0.0f, 0.0f);
      // Forward is the negative direction because UpdateAim subtracts this axis along the view's
      // forward vector, so a negative speed carries the ball in hand away from the camera.
      m_oAim.Press(1, a_eCommand == AInputCommand_Forward ? -1.0f : 1.0f, 0.0001f);
      SetCameraSpeed(2.5f);
      break;
    case AInputCommand_Shoot:
      if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
      {
        a_pEvent->StartRepeat(0.0f, 0.0f);
        // Not while the stroke runs.
        if (m_pCue && (m_oGame.m_iPhase < POOL_PHASE_STRIKE_SETUP || m_oGame.m_iPhase > POOL_PHASE_AFTER_STRIKE)) m_pCue->TakePower();
        // The latch ties a release to a press seen here. An UP whose DOWN went elsewhere, for
        // example one made before this player's turn or during the input lock, then neither shoots
        // nor puts the ball down.
        m_bShootLatch = TTRUE;
        // Repeated DOWN events leave the phase at charging, since the step is taken from aiming
        // alone.
        if (m_oGame.m_iPhase == POOL_PHASE_AIMING) m_oGame.m_iPhase = POOL_PHASE_CHARGING;
      }
      else if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_UP && m_bShootLatch)
      {
        if (m_oGame.m_iPhase == POOL_PHASE_CHARGING && m_pCue)
        {
          // Direction and power are read together at the moment of release, and ChooseStrikeView
          // later picks its view from this same impulse.
          m_vImpulse = m_pCue->GetAimDirection() * m_pCue->GetPower();
          m_oGame.m_iPhase = POOL_PHASE_RELEASED;
        }
        else if (m_oGame.m_iPhase == POOL_PHASE_BALL_IN_HAND && !CueBallOverlaps())
        {
          m_oGame.m_iPhase = POOL_PHASE_TURN_START;
          // Putting the ball down uses the same button as the stroke, so the short lock keeps
          // commands that follow at once from acting on the new phase.
          m_fInputLock = 0.1f;
        }
        // Cleared on a refused release as well. If the cue ball overlaps another ball the phase
        // stays in hand, and the shooter must press again after moving it.
        m_bShootLatch = TFALSE;
      }
      break;
    default: break;
  }
}

// A mouse that reports the pointer's places moves by the way from its last
// place, whoever's turn it is.
void APastRelPoolMiniGameState::FollowPointer(const TInputInterface::InputEvent* a_pEvent)
{
  // Zeroed before the tests so that an event which is not a mouse position leaves no old movement
  // behind for ProcessMove to use.
  m_afPointerMove[0] = m_afPointerMove[1] = 0.0f;
  if (!a_pEvent || a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_POSITION || a_pEvent->GetAxisCount() < 2 || !a_pEvent->GetSource() ||
      !a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)))
    return;
  m_oPointer.Follow(a_pEvent->GetMagnitudeFloat(0), a_pEvent->GetMagnitudeFloat(1), m_afPointerMove[0], m_afPointerMove[1]);
}

// Three kinds of input end here. Devices other than a mouse drive the aim as a stick. A mouse that
// reports places uses the movement FollowPointer has just worked out for the same event. Any other
// mouse event already carries the movement in its magnitudes. Missing axes count as 0.
void APastRelPoolMiniGameState::ProcessMove(const TInputInterface::InputEvent* a_pEvent)
{
  const TFLOAT x = a_pEvent->GetAxisCount() > 0 ? a_pEvent->GetMagnitudeFloat(0) : 0.0f;
  const TFLOAT y = a_pEvent->GetAxisCount() > 1 ? a_pEvent->GetMagnitudeFloat(1) : 0.0f;
  if (!a_pEvent->GetSource() || !a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)))
  {
    m_oAim.MoveByStick(x, y);
    return;
  }
  const TBOOL bPlace = a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_POSITION;
  const TFLOAT fMoveX = bPlace ? m_afPointerMove[0] : x;
  const TFLOAT fMoveY = bPlace ? m_afPointerMove[1] : y;
  // A mouse event without movement must return before the camera speed is changed below.
  if (fMoveX == 0.0f && fMoveY == 0.0f) return;
  // The options' sensitivity, scaled to the GUI's 800 x 600.
  const TFLOAT dt = m_fLastDeltaTime > 0.0f ? m_fLastDeltaTime : 1.0f / 60.0f;
  const AOptions* pOptions = AOptions::GetSingleton();
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  // The scale makes equal hand movements count equally on every screen: with a GUI of 1600 x 1200
  // both factors are 0.5, and with a size of zero or no GUI they are 1.
  m_oAim.MoveByMouse(fMoveX, fMoveY, pOptions ? pOptions->GetSensitivity() : 1.0f, fWidth > 0.0f ? 800.0f / fWidth : 1.0f,
                     fHeight > 0.0f ? 600.0f / fHeight : 1.0f, dt);
  SetCameraSpeed(15.0f);
}

// Aim

void APastRelPoolMiniGameState::UpdateAim(TFLOAT a_fDeltaTime)
{
  // Kept for ProcessMove, since mouse events bring no time step of their own. Until the first
  // update it falls back to 1/60.
  m_fLastDeltaTime = a_fDeltaTime;
  m_oAim.UpdateAcceleration(a_fDeltaTime);
  TVector4 vForward(0.0f, 0.0f, 1.0f, 0.0f);
  if (m_pCamera) m_pCamera->GetDirection(vForward);
  // The view direction is flattened so that the axes move things level over the table. A camera
  // looking straight down leaves nothing to normalise, and the table's axis takes its place.
  vForward.y = 0.0f;
  vForward.w = 0.0f;
  if (vForward.MagnitudeSq() > 0.0f)
    vForward.Normalise();
  else
    vForward = m_vTableAxis;
  TVector4 vRight;
  // A quarter turn of the flattened forward vector gives the sideways direction, so left and right
  // follow the view and not the table.
  TVector4::RotateAroundAxis(vForward, kPoolAimUp, 1.5707964f, vRight);
  AUnitPoolBall* pCueBall = m_apBalls[0];
  if (!pCueBall)
  {
    // The flags are dropped here too, or a press made while there is no cue ball would still be in
    // force when one appears.
    m_oAim.ClearHeld();
    return;
  }
  TVector4 vCueBall;
  pCueBall->GetPosition(vCueBall);
  // With the ball in hand the axes move the cue ball itself. In the other phases the sideways axis
  // moves the aim point and the forward axis is not read.
  if (m_oGame.m_iPhase == POOL_PHASE_BALL_IN_HAND)
  {
    TVector4 vMoved = vCueBall;
    if (m_oAim.m_abHeld[0]) vMoved = vMoved + vRight * m_oAim.m_afSpeed[0];
    if (m_oAim.m_abHeld[1]) vMoved = vMoved - vForward * m_oAim.m_afSpeed[1];
    TVector4 vClamped;
    // A false result means the place lies outside the allowed area, and the clamped place is used
    // instead.
    if (!APoolPlayerAi::ClampToBaulk(vMoved, m_vWhiteSpot, m_vTableAxis, BAULK_RADIUS, vClamped)) vMoved = vClamped;
    vMoved.y = m_avStarts[0].y;
    vMoved.w = 1.0f;
    // The ball is written only while an axis is held, so that an idle update leaves it alone. The
    // clamped place still serves the aim point below in either case.
    if (m_oAim.m_abHeld[0] || m_oAim.m_abHeld[1]) pCueBall->SetPosition(vMoved);
    vCueBall = vMoved;
  }
  else if (m_oAim.m_abHeld[0])
    m_fBounceFade = -0.1f;
  // In hand the aim point stays where it was set, only kept off the ball.
  if (m_oGame.m_iPhase == POOL_PHASE_BALL_IN_HAND)
    APoolAimRules::KeepAimOffBall(m_vAimPoint, vCueBall, m_avStarts[0].y, pCueBall->GetRadius(), m_vTableAxis);
  else
    APoolAimRules::MoveAimPoint(m_vAimPoint, vCueBall, m_avStarts[0].y, pCueBall->GetRadius(), vRight, m_oAim.m_afSpeed[0], m_oAim.m_abHeld[0],
                                m_oGame.m_bAimAhead, m_vTableAxis);
  // The presses are used up by this update, and the next one needs new events.
  m_oAim.ClearHeld();
}

void APastRelPoolMiniGameState::SetCameraSpeed(TFLOAT a_fSpeed)
{
  if (m_pCamera) m_pCamera->SetSpeeds(a_fSpeed);
}

// An index outside the camera's setups is ignored and the present view stays.
void APastRelPoolMiniGameState::SelectView(TINT32 a_iView)
{
  if (m_pCamera && a_iView >= 0 && a_iView < m_pCamera->GetSetupCount()) m_pCamera->MoveToSetup(a_iView);
}

// Recomputes views 4 to 6, the ones behind the cue, in the arrays whose addresses AddCameraViews
// handed to the camera. They have to follow every change of the aim point or of the cue ball's
// place.
void APastRelPoolMiniGameState::UpdateCueViews()
{
  const TINT32 iPhase = m_oGame.m_iPhase;
  const TBOOL bInHand = iPhase >= POOL_PHASE_BALL_IN_HAND_SETUP && iPhase <= POOL_PHASE_COMPUTER_BALL_IN_HAND;
  // The views hold still during the strike, when the cue ball leaves its place and the line from
  // it to the aim point no longer describes the shot. With the ball in hand they are updated even
  // if the cue is hidden.
  if ((!bInHand && (!m_pCue || !m_pCue->IsVisible())) || (iPhase >= POOL_PHASE_STRIKE_SETUP && iPhase <= POOL_PHASE_AFTER_STRIKE)) return;
  if (!m_apBalls[0]) return;
  TVector4 vCueBall;
  m_apBalls[0]->GetPosition(vCueBall);
  // This points from the aim point through the ball, so opposite to the shot. If the two coincide
  // it stays zero, and the eyes stand straight over the ball.
  TVector4 vBack = vCueBall - m_vAimPoint;
  vBack.y = 0.0f;
  vBack.w = 0.0f;
  if (vBack.MagnitudeSq() > 0.0f) vBack.Normalise();
  // The cue's end behind the cue ball.
  const TVector4 vCuePoint = vCueBall + vBack;
  // The rises are subtracted from y, as the fixed views also have their eyes at a smaller y than
  // the table. With the ball at (0,5,0) and the aim point at (0,5,2), the eyes are at (0,4,-1),
  // (0,3,-1) and (0,2.5,-1).
  const TFLOAT afRise[3] = {1.0f, 2.0f, 2.5f};
  for (TINT32 i = 0; i < 3; i++)
  {
    m_avViewEyes[4 + i] = vCuePoint;
    m_avViewEyes[4 + i].y -= afRise[i];
    m_avViewEyes[4 + i].w = 1.0f;
    m_avViewLooks[4 + i] = m_vAimPoint;
  }
}

void APastRelPoolMiniGameState::ChooseStrikeView()
{
  // AddCameraViews registers the views behind the cue with value 1 and the four fixed ones with 0,
  // so a player who has chosen a fixed view keeps it through the strike.
  if (!m_pCamera || m_pCamera->GetCurrentSetupValue() != 1) return;
  m_pCamera->MoveToSetup(APoolAimRules::StrikeView(m_vTableAxis, m_vImpulse));
}

// Copies each ball's present place, shifted in x and z, to its follower through the steer. It must
// run after the balls have moved, or the followers lag behind.
void APastRelPoolMiniGameState::PlaceFollowers()
{
  for (TINT32 i = 0; i < NUM_BALLS; i++)
  {
    AAnimatedUnit* pFollower = m_apFollowers[i];
    if (!pFollower || !m_apBalls[i] || !pFollower->GetSteer()) continue;
    TVector4 vPosition;
    m_apBalls[i]->GetPosition(vPosition);
    vPosition.x += FOLLOWER_OFFSET;
    vPosition.z += FOLLOWER_OFFSET;
    pFollower->GetSteer()->SetPosition(vPosition);
  }
}

// The guide

void APastRelPoolMiniGameState::CreateGuide()
{
  AEffectService& rEffects = AEffectService::Get();
  const TINT32 iArrow = rEffects.FindEffectType("poolspot_arrow");
  const TINT32 iDot = rEffects.FindEffectType("poolspot");
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
  // The effects are made once and start with colour 0, which is how the guide hides them. A type
  // that is not found leaves its pointer null, and the guide code tests for that before each use.
  if (iArrow >= 0 && (m_pGuideArrow = rEffects.CreateEffect(iArrow, vOrigin, vFacing))) rEffects.SetEffectColour(m_pGuideArrow, 0);
  for (AParticleEffect*& rpDot : m_apGuideDots)
    if (iDot >= 0 && (rpDot = rEffects.CreateEffect(iDot, vOrigin, vFacing))) rEffects.SetEffectColour(rpDot, 0);
}

// The pointers are nulled along with the effects because the update code takes a non-null pointer
// for a live effect.
void APastRelPoolMiniGameState::ReleaseGuide()
{
  AEffectService& rEffects = AEffectService::Get();
  for (AParticleEffect*& rpDot : m_apGuideDots)
    if (rpDot)
    {
      rEffects.DestroyEffect(rpDot);
      rpDot = TNULL;
    }
  if (m_pGuideArrow) rEffects.DestroyEffect(m_pGuideArrow);
  m_pGuideArrow = TNULL;
}

void APastRelPoolMiniGameState::UpdateAimGuide(TFLOAT a_fDeltaTime)
{
  AEffectService& rEffects = AEffectService::Get();
  // Every dot is hidden first, since the trace colours only those it places, and a line shorter
  // than the last one would leave old dots standing.
  for (AParticleEffect* pDot : m_apGuideDots)
    if (pDot) rEffects.SetEffectColour(pDot, 0);
  const TINT32 iPhase = m_oGame.m_iPhase;
  const TBOOL bShown = m_pCue && m_pCue->IsVisible() && ((iPhase >= POOL_PHASE_TURN_START && iPhase <= POOL_PHASE_CHARGING) || iPhase >= 28) &&
                       !m_oGame.IsComputerShooting() && m_apBalls[0];
  if (!bShown)
  {
    if (m_pGuideArrow) rEffects.SetEffectColour(m_pGuideArrow, 0);
    return;
  }
  // A full phase moves the dots by 0.05, exactly the gap between two of them, so the wrap from 1
  // to 0 does not show and the line seems to flow. At 60 updates a second the phase grows by 0.05
  // each time and wraps after about twenty.
  m_fGuidePhase += a_fDeltaTime * 3.0f;
  if (m_fGuidePhase > 1.0f) m_fGuidePhase -= 1.0f;
  TVector4 vStart;
  m_apBalls[0]->GetPosition(vStart);
  TVector4 d = m_vAimPoint - vStart;
  d.y = 0.0f;
  d.w = 0.0f;
  // With the aim point on the ball there is no direction to trace, and the dots are already
  // hidden.
  if (d.MagnitudeSq() <= 0.0f) return;
  d.Normalise();
  TracePoolGuide(vStart, d);
  // Moving the aim sideways sets the fade to -0.1. At 3 per unit of time it passes 0 after about
  // 0.03 and reaches 1 after about 0.37, so the part after a cushion stays away while the aim
  // turns and grows back once it rests.
  m_fBounceFade = TMath::Min(m_fBounceFade + a_fDeltaTime * 3.0f, 1.0f);
}

// The first thing a sphere of the cue ball's radius meets from the start
// along d within the length: a cushion, a ball (not one of the ignored
// mask) or a pocket.
APastRelPoolMiniGameState::GuideContact APastRelPoolMiniGameState::FindGuideContact(const TVector4& a_rStart, const TVector4& d, TFLOAT a_fLength,
                                                                                   TUINT32 a_uiIgnored) const
{
  GuideContact oContact;
  // The full length stands for no contact, and each test below may only shorten it. Ball 0 must
  // exist here, which UpdateAimGuide checks before it traces.
  oContact.m_fDistance = a_fLength;
  const TFLOAT fRadius = m_apBalls[0]->GetRadius();
  TFLOAT fGap = 0.0f, fPlane = 0.0f;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TFLOAT t = a_fLength;
  // The sweep takes t as the length to search and returns the hit distance in it. A hit that does
  // not shorten t is not counted.
  oContact.m_bCushion = pTerrain && pTerrain->CollideSweptSphere(a_rStart, fRadius, d, t, oContact.m_vNormal, 0.01f, fGap, fPlane, 0u) && t < a_fLength;
  if (oContact.m_bCushion) oContact.m_fDistance = t;
  for (TINT32 i = 1; i < NUM_BALLS; i++)
  {
    if (!m_apBalls[i] || m_apBalls[i]->GetSteerState() == 3 || (a_uiIgnored & (1u << i))) continue;
    TVector4 vCentre, vBallNormal;
    m_apBalls[i]->GetPosition(vCentre);
    TFLOAT tBall = oContact.m_fDistance;
    // Both radii are the cue ball's. The distance is compared with the nearest contact so far, so
    // the order of the balls does not matter. A nearer ball leaves the cushion flag as it was,
    // which is why TracePoolGuide asks for the ball first.
    if (TMath::SweptSphereSphere(a_rStart, fRadius, d, vCentre, fRadius, tBall, vBallNormal, 0.0f) && tBall < oContact.m_fDistance)
    {
      oContact.m_fDistance = tBall;
      oContact.m_iBall = i;
    }
  }
  for (const TVector4& rPocket : m_avPockets)
  {
    // The distance along the line to the point abreast of the pocket's centre. A pocket behind the
    // start, or beyond the nearest contact, is passed over. The segment ends at that point, so the
    // distance tested is the one straight across to the centre, height included.
    const TFLOAT fAlong = TVector4::DotProduct(rPocket - a_rStart, d);
    if (fAlong > 0.0f && fAlong < oContact.m_fDistance &&
        PoolSegmentDistanceSq(rPocket, a_rStart, a_rStart + d * fAlong) < m_fPocketRadius * m_fPocketRadius)
    {
      oContact.m_fDistance = fAlong;
      oContact.m_bPocket = TTRUE;
      // A pocket met first cancels the ball and cushion found further along.
      oContact.m_iBall = -1;
      oContact.m_bCushion = TFALSE;
    }
  }
  return oContact;
}

// Whether the met ball takes a push (else it is ignored from now on); the
// push's direction and the speed factor follow it.
TBOOL APastRelPoolMiniGameState::GuideBallPush(const TVector4& a_rContact, const TVector4& d, TINT32 a_iBall, GuideTrace& a_rTrace) const
{
  TVector4 vCentre;
  TVector4 vVelocity(0.0f, 0.0f, 0.0f, 0.0f);
  m_apBalls[a_iBall]->GetPosition(vCentre);
  // A ball without a steer counts as standing still.
  if (APoolBallSteer* pSteer = m_apBalls[a_iBall]->GetBallSteer()) pSteer->GetVelocity(vVelocity);
  if (!APoolAimRules::GuidePush(d, a_rContact, vCentre, vVelocity, a_rTrace.m_fSpeed, a_rTrace.m_vPush)) return TFALSE;
  // No speed left means no length left, so the trace has nothing more to draw.
  if (a_rTrace.m_fSpeed <= 0.0f) a_rTrace.m_fLength = 0.0f;
  return TTRUE;
}

// Dots from 0.2 along the segment to its end, in the dot phase.
void APastRelPoolMiniGameState::AddGuideDots(const TVector4& a_rStart, const TVector4& d, TFLOAT a_fLength, TFLOAT a_fOffset, TINT32& a_rDot)
{
  AEffectService& rEffects = AEffectService::Get();
  // The dot index runs on from one segment to the next, so both share the limit of NUM_GUIDE_DOTS.
  // With offset 0, phase 0.5 and length 0.4 the dots stand at 0.225, 0.275, 0.325 and 0.375. An
  // empty slot still uses up its place in the row.
  for (TFLOAT s = 0.2f + (a_fOffset + m_fGuidePhase) * 0.05f; s < a_fLength && a_rDot < NUM_GUIDE_DOTS; s += 0.05f, a_rDot++)
    if (AParticleEffect* pDot = m_apGuideDots[a_rDot])
    {
      TMatrix44& rDot = rEffects.GetEffectMatrix(pDot);
      // Built anew from the identity each time, because scaling the last update's matrix again
      // would change the dot's size with every update.
      rDot = TMatrix44::IDENTITY;
      rDot.Scale(GUIDE_DOT_SCALE);
      TVector4 vDot = a_rStart + d * s;
      vDot.w = 1.0f;
      rDot.SetTranslation(vDot);
    }
}

// Up to two segments: dots along them, the arrow at the end along the push
// of the ball met; the dots fade from the cue ball to the end.
void APastRelPoolMiniGameState::TracePoolGuide(TVector4 a_vStart, TVector4 d)
{
  GuideTrace oTrace;
  oTrace.m_vPush = d;
  TFLOAT k = 1.0f, f = 0.0f;
  TINT32 iDot = 0;
  TUINT32 uiIgnored = 0;
  TBOOL bBall = TFALSE;
  // The second segment follows either a cushion, in the reflected direction, or a ball that took
  // no push, straight on with that ball masked out. A ball that takes the push, a pocket or a
  // used-up length ends the line.
  for (TINT32 iSegment = 0; iSegment < 2 && oTrace.m_fLength > 0.0f && !bBall; iSegment++)
  {
    const GuideContact oContact = FindGuideContact(a_vStart, d, oTrace.m_fLength, uiIgnored);
    TFLOAT t = oContact.m_fDistance;
    // The line stops 0.1 short of the ball, and the arrow is placed at that end.
    if (oContact.m_iBall >= 0) t = TMath::Max(t - 0.1f, 0.0f);
    t *= k;
    TVector4 vEnd = a_vStart;
    // The first dot of a segment stands at least about 0.2 from its start, so a shorter segment
    // gets none and its end stays at its start.
    if (t > 0.2f)
    {
      AddGuideDots(a_vStart, d, t, f, iDot);
      vEnd = a_vStart + d * t;
    }
    f -= 0.01f;
    oTrace.m_fLength -= t;
    // Taken from the full contact distance, not the shortened one, because the push depends on
    // where the cue ball's centre is at the touch. It has to be computed before the start is
    // overwritten.
    const TVector4 vContact = a_vStart + d * oContact.m_fDistance;
    a_vStart = vEnd;
    if (oContact.m_bPocket) oTrace.m_fLength = 0.0f;
    if (oContact.m_iBall >= 0)
    {
      bBall = GuideBallPush(vContact, d, oContact.m_iBall, oTrace);
      if (!bBall) uiIgnored |= 1u << oContact.m_iBall;
    }
    else if (oContact.m_bCushion)
    {
      // The normal is flattened because the line must stay level. The reflection is d - 2(d.n)n:
      // for d = (0.6,0,0.8) and n = (-1,0,0) the product is -0.6 and the new direction is
      // (-0.6,0,0.8). A normal with no level part leaves d unchanged.
      TVector4 vNormal = oContact.m_vNormal;
      vNormal.y = 0.0f;
      vNormal.w = 0.0f;
      if (vNormal.MagnitudeSq() > 0.0f) vNormal.Normalise();
      d = d - vNormal * (2.0f * TVector4::DotProduct(d, vNormal));
      d.y = 0.0f;
      if (d.MagnitudeSq() > 0.0f) d.Normalise();
      // From here on the segment is drawn at this share of its length: with a fade of 0.5, a
      // contact at 0.8 gives a segment of 0.4.
      k = m_fBounceFade > 0.0f ? m_fBounceFade : 0.0f;
    }
  }
  AEffectService& rEffects = AEffectService::Get();
  // Colouring waits until both segments are done, because a dot's colour depends on its index and
  // on the total.
  for (TINT32 i = 0; i < iDot; i++)
    if (m_apGuideDots[i]) rEffects.SetEffectColour(m_apGuideDots[i], APoolAimRules::GuideDotColour(i, iDot));
  PlaceGuideArrow(a_vStart, bBall ? oTrace.m_vPush : d);
}

// The arrow lies flat at the end along n (the line's direction when n is
// nothing).
void APastRelPoolMiniGameState::PlaceGuideArrow(const TVector4& a_rEnd, const TVector4& a_rDirection)
{
  AEffectService& rEffects = AEffectService::Get();
  if (!m_pGuideArrow) return;
  TVector4 n = a_rDirection;
  n.y = 0.0f;
  n.w = 0.0f;
  // A direction without a level part gives no heading, so the arrow points along +Z instead.
  if (n.MagnitudeSq() <= 0.0f) n = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  TMatrix44& rArrow = rEffects.GetEffectMatrix(m_pGuideArrow);
  AModelInstance::BuildDirectionMatrix(rArrow, n, kPoolAimUp);
  rArrow.Scale(GUIDE_ARROW_SCALE);
  TVector4 vTip = a_rEnd;
  vTip.y += 0.03f;
  vTip.w = 1.0f;
  rArrow.SetTranslation(vTip);
  // UpdateAimGuide hides the arrow with colour 0, so the colour has to be set again each time it
  // is placed.
  rEffects.SetEffectColour(m_pGuideArrow, 0x33FFFFFFu);
}

// The boat's props

void APastRelPoolMiniGameState::StartBoatProps()
{
  // SelectVariant limits the variant to 0 to 5, so 5 is the one without props. The flag keeps a
  // new rack from creating a second set over the first.
  if (m_iVariant > 4 || m_bPropsStarted) return;
  m_bPropsStarted = TTRUE;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 i = 0; i < NUM_PROPS && pObjects; i++)
  {
    AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(TPString8(kPoolPropNames[i]));
    m_apProps[i] = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
    // A missing type leaves its slot null and the other props are still made. UpdateBoatProps
    // skips such slots.
    if (!m_apProps[i]) continue;
    if (AModelInstance* pInstance = m_apProps[i]->GetModelInstance().Get(); pInstance && pTerrain && pTerrain->FindLocator(kPoolPropNames[i]))
      pInstance->SetPositionAndDirection(pTerrain->GetLocatorPos(kPoolPropNames[i]), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    m_apProps[i]->SetVisible(TTRUE, TTRUE);
    m_apProps[i]->SetModelInstanceFlag1(TTRUE);
    m_apProps[i]->SetOpacity(1.0f, TTRUE);
    // Start, target and timer all at 1 describe a finished fade at full opacity, so nothing fades
    // on the first update.
    m_afPropTarget[i] = m_afPropStart[i] = 1.0f;
    m_afPropTimer[i] = 1.0f;
  }
}

// Clearing the flag lets StartBoatProps build the props again. The slots are nulled even when the
// manager is gone.
void APastRelPoolMiniGameState::StopBoatProps()
{
  if (m_iVariant > 4) return;
  m_bPropsStarted = TFALSE;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (AAnimatableObject*& rpProp : m_apProps)
  {
    if (rpProp && pObjects) pObjects->DestroyAnimatableObject(rpProp);
    rpProp = TNULL;
  }
}

void APastRelPoolMiniGameState::UpdateBoatProps(TFLOAT a_fDeltaTime)
{
  if (m_iVariant > 4 || !m_apBalls[0]) return;
  TVector4 vCueBall;
  m_apBalls[0]->GetPosition(vCueBall);
  TVector4 vBack = vCueBall - m_vAimPoint;
  vBack.w = 0.0f;
  if (vBack.MagnitudeSq() > 0.0f) vBack.Normalise();
  // For this test the cue is a segment of 1.5 that starts at the ball and runs away from the aim
  // point.
  const TVector4 vCueEnd = vCueBall + vBack * 1.5f;
  const TBOOL bCueShown = m_pCue && m_pCue->IsVisible();
  for (TINT32 i = 0; i < NUM_PROPS; i++)
  {
    AAnimatableObject* pProp = m_apProps[i];
    AModelInstance* pInstance = pProp ? pProp->GetModelInstance().Get() : TNULL;
    if (!pInstance) continue;
    // The limits are compared with a squared distance, so 0.5 is a reach of about 0.71 and 0.1 one
    // of about 0.32.
    const TFLOAT fNear = i < 2 ? 0.5f : 0.1f;
    TVector4 vProp;
    pInstance->GetPosition(vProp);
    const TFLOAT fTarget = bCueShown && PoolSegmentDistanceSq(vProp, vCueBall, vCueEnd) < fNear ? 0.0f : 1.0f;
    // The present opacity is worked out before the target changes, so that a fade turned round
    // midway starts from what is on screen. A prop going from 1 to 0 with its timer at 0.4 is at
    // 0.6, and goes back to 1 from 0.6 without a jump.
    const TFLOAT fNow = m_afPropStart[i] + (m_afPropTarget[i] - m_afPropStart[i]) * m_afPropTimer[i];
    if (fTarget != m_afPropTarget[i])
    {
      m_afPropTarget[i] = fTarget;
      m_afPropTimer[i] = 0.0f;
      m_afPropStart[i] = fNow;
    }
    m_afPropTimer[i] = TMath::Min(TMath::Max(m_afPropTimer[i] + a_fDeltaTime, 0.0f), 1.0f);
    pProp->SetOpacity(m_afPropStart[i] + (m_afPropTarget[i] - m_afPropStart[i]) * m_afPropTimer[i], TTRUE);
  }
}

// The cue on top

// Full screen, depth 0.2 to 1, the depth cleared and the picture kept.
void APastRelPoolMiniGameState::CreateOverlay()
{
  // Made once and kept between insertions of this state. The destructor deletes it.
  if (!m_pOverlay) m_pOverlay = AMiniGameOverlay::CreateViewport();
}

void APastRelPoolMiniGameState::OnRenderOverlay(TFLOAT)
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  ARenderer* pRenderer = ARenderer::GetSingleton();
  AModelInstance* pInstance = m_pCue && m_pCue->IsVisible() ? m_pCue->GetModelInstance() : TNULL;
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  TRenderContext* pContext = m_pOverlay ? m_pOverlay->GetRenderContext() : TNULL;
  // Everything needed is tested before the first push or context change, so an early return leaves
  // no state behind to undo.
  if (!pRender || !pRenderer || !pSceneObject || !pContext || !pRenderer->GetCameraObject()) return;
  TRenderD3DInterface::FlushShaders();
  TRenderContext* pPrevious = pRender->GetCurrentContext();
  pRender->GetTransforms().Push();
  m_pOverlay->Begin();
  pRender->SetCurrentRenderContext(pContext);
  // The overlay borrows the renderer's camera so that the cue drawn here lines up with the scene
  // below it. Its own camera is put back afterwards.
  TCameraObject* pSavedCamera = pContext->GetCameraObject();
  pContext->SetCameraObject(pRenderer->GetCameraObject());
  pRenderer->GetCameraObject()->Render();
  // This overwrites the entry pushed above, and the Pop below brings back the caller's transform.
  pRender->GetTransforms().Top() = pContext->GetWorldViewMatrix();
  pSceneObject->EnableSkeletonUpdate();
  pSceneObject->RenderIfVisible();
  pSceneObject->DisableSkeletonUpdate();
  // Camera, transform and context are restored in turn, so that later drawing finds the renderer
  // as it was.
  pContext->SetCameraObject(pSavedCamera);
  pRender->GetTransforms().Pop();
  pRender->SetCurrentRenderContext(pPrevious);
  m_pOverlay->End();
}
