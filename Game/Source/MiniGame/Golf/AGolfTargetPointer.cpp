/*
 * Shows where a world position lies, either with the base's target arrow or with a marker held at
 * the screen border. Create builds the element tree and leaves it disabled, so SetEnabled has to
 * follow before Update does anything. Update projects the position to a GUI point and passes it to
 * Place, which measures it from the screen centre and picks the display. At most one of the two is
 * visible after Place, and the arrow also needs the highlight flag.
 */
#include "MiniGame/Golf/AGolfTargetPointer.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "MiniGame/Golf/AGolfGame.h"
#include "Render/ARenderer.h"

using namespace Vorlen;

namespace {

// Two pieces side by side span the ring, 2 x 24 = 48. The offsets of 12 in Create are half a
// piece, so these numbers have to change together.
constexpr TFLOAT kGolfPointerPieceSize = 24.0f;
constexpr TFLOAT kGolfPointerRingSize = 48.0f;

T2GUIElement* GolfPointerRoot()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

}  // namespace

// Nothing shows before Create.
AGolfTargetPointer::AGolfTargetPointer()
{
  m_oMarker.Hide();
}

AGolfTargetPointer::~AGolfTargetPointer()
{
  // Goes from the innermost elements outwards, so each child has left its parent before the parent
  // itself is removed.
  m_oIcon.RemoveSelf();
  for (T2GUIRectangle& rPiece : m_aPieces) rPiece.RemoveSelf();
  m_oRing.RemoveSelf();
  m_oMarker.RemoveSelf();
  m_bCreated = TFALSE;
}

void AGolfTargetPointer::Create()
{
  m_bCreated = TTRUE;
  T2GUIElement* pRoot = GolfPointerRoot();
  AGUI2Sections::Apply(m_oMarker, AGUI2Sections::Find("Golf_Ring_Point"));
  m_oMarker.SetDimensions(kGolfPointerPieceSize, kGolfPointerPieceSize);
  m_oMarker.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  // Without a GUI root the tree is still built, but it hangs under nothing.
  if (pRoot) pRoot->AddChildTail(m_oMarker);
  m_oRing.SetDimensions(kGolfPointerRingSize, kGolfPointerRingSize);
  m_oRing.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  m_oRing.SetTransform(0.0f, -6.0f, 0.0f);
  m_oMarker.AddChildTail(m_oRing);
  static constexpr TFLOAT s_afGolfRingPieces[NUM_RING_PIECES][2] = {{-12.0f, -12.0f}, {12.0f, -12.0f}, {12.0f, 12.0f}, {-12.0f, 12.0f}};
  for (TINT32 i = 0; i < NUM_RING_PIECES; i++)
  {
    AGUI2Sections::Apply(m_aPieces[i], AGUI2Sections::Find("Golf_Ring"));
    m_aPieces[i].SetDimensions(kGolfPointerPieceSize, kGolfPointerPieceSize);
    m_aPieces[i].SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
    // Each piece is a quarter turn further than the one before, so one corner section serves all
    // four: piece 2, at (12, 12), is turned by PI.
    m_aPieces[i].SetTransform(s_afGolfRingPieces[i][0], s_afGolfRingPieces[i][1], TFLOAT(i) * AGolfRules::PI * 0.5f);
    m_oRing.AddChildTail(m_aPieces[i]);
  }
  AGUI2Sections::Apply(m_oIcon, AGUI2Sections::Find("Putt_Ball"));
  m_oIcon.SetDimensions(kGolfPointerPieceSize, kGolfPointerPieceSize);
  m_oIcon.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_oRing.AddChildTail(m_oIcon);
  AGUI2TargetArrow::Create(pRoot);
  SetMode(MODE);
  m_bEnabled = TFALSE;
  m_bHighlight = TFALSE;
  m_oMarker.Hide();
  SetVisible(TFALSE, TFALSE, 0.0f);
}

// Switching on only sets the flag, and the next Update decides what to show. Switching off hides
// both displays at once, because Update then returns early and would leave them standing.
void AGolfTargetPointer::SetEnabled(TBOOL a_bEnabled)
{
  m_bEnabled = a_bEnabled;
  if (a_bEnabled) return;
  m_oMarker.Hide();
  SetVisible(TFALSE, TFALSE, 0.0f);
}

void AGolfTargetPointer::SetHighlight(TBOOL a_bHighlight)
{
  m_bHighlight = a_bHighlight;
  // Only the arrow depends on the highlight, so a border marker stays visible.
  if (!a_bHighlight) SetVisible(TFALSE, TFALSE, 0.0f);
}

void AGolfTargetPointer::SetColour(TUINT32 a_uiColour)
{
  m_oIcon.SetColour(a_uiColour);
  m_oMarker.SetColour(a_uiColour);
  for (T2GUIRectangle& rPiece : m_aPieces) rPiece.SetColour(a_uiColour);
  // The arrow takes separate channels: 0xFF8040 becomes 255, 128 and 64. The top byte of the
  // colour is not passed on; the first argument is always 150.
  AGUI2TargetArrow::SetColour(150, TINT32((a_uiColour >> 16) & 0xFF), TINT32((a_uiColour >> 8) & 0xFF), TINT32(a_uiColour & 0xFF));
}

void AGolfTargetPointer::SetIcons(const char* a_szIcon, const char* a_szMarker)
{
  // The marker comes first because the icon copies its size below.
  if (a_szMarker) AGUI2Sections::Apply(m_oMarker, AGUI2Sections::Find(a_szMarker));
  m_oIcon.SetTextureSection(AGUI2Sections::Find(a_szIcon));
  m_oIcon.SetDimensions(m_oMarker.GetWidth(), m_oMarker.GetHeight());
}

TBOOL AGolfTargetPointer::Update(const TVector4& a_rPosition, TFLOAT a_fDeltaTime, const ACamera* a_pCamera)
{
  if (!m_bEnabled) return TFALSE;
  if (!a_pCamera)
  {
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    a_pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  }
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TVector2 vPoint(0.0f, 0.0f);
  // When there is no renderer or camera, the point stays at (0, 0).
  if (pRenderer && a_pCamera && !pRenderer->ProjectToGUI(a_pCamera, a_rPosition, vPoint))
  {
    // Behind the viewer: the raw projection points the wrong way.
    const TMatrix44& rCamera = a_pCamera->GetMatrix();
    const TVector4 vOffset = a_rPosition - rCamera.GetTranslation();
    const TVector4& rForward = rCamera.AsBasisVector4(2);
    // A negative dot product with the camera's forward axis means the target is behind, and
    // negating both coordinates turns the point round.
    if (vOffset.x * rForward.x + vOffset.y * rForward.y + vOffset.z * rForward.z < 0.0f) vPoint = TVector2(-vPoint.x, -vPoint.y);
  }
  T2GUIElement* pRoot = GolfPointerRoot();
  const TFLOAT fWidth = pRoot ? pRoot->GetWidth() : 800.0f;
  const TFLOAT fHeight = pRoot ? pRoot->GetHeight() : 600.0f;
  return Place(vPoint, fWidth, fHeight, a_fDeltaTime);
}

TBOOL AGolfTargetPointer::Place(TVector2 a_vPoint, TFLOAT a_fWidth, TFLOAT a_fHeight, TFLOAT a_fDeltaTime)
{
  SetCentre(a_vPoint.x < 0.0f ? 0.0f : a_vPoint.x, a_vPoint.y < 0.0f ? 0.0f : a_vPoint.y);
  const TFLOAT fHalfWidth = a_fWidth * 0.5f;
  const TFLOAT fHalfHeight = a_fHeight * 0.5f;
  // From here x and y are relative to the centre: on an 800 x 600 screen the point (700, 300)
  // becomes (300, 0), with half sizes 400 and 300.
  TFLOAT x = a_vPoint.x - fHalfWidth;
  TFLOAT y = a_vPoint.y - fHalfHeight;
  // Taken before MoveToBorder changes x and y, so the marker is turned towards the real target.
  m_fTurn = AGolfRules::GetMarkerTurn(x, y);
  if (AGolfRules::IsOnScreen(x, y, fHalfWidth, fHalfHeight))
  {
    m_oMarker.Hide();
    if (m_bHighlight)
    {
      SetVisible(TTRUE, TTRUE, 20.0f);
      AGUI2TargetArrow::Update(a_fDeltaTime);
    }
    else
      SetVisible(TFALSE, TFALSE, 0.0f);
    return TFALSE;
  }
  // Half the marker's size goes in as a margin, 12 for a 24 unit marker, since the marker is
  // placed by its centre.
  AGolfRules::MoveToBorder(x, y, fHalfWidth, fHalfHeight, m_oMarker.GetWidth() * 0.5f, m_oMarker.GetHeight() * 0.5f);
  m_oMarker.SetTransform(x, y, m_fTurn);
  m_oMarker.Show();
  // The icon sits under the marker and inherits its turn; the opposite turn cancels it.
  m_oIcon.SetTransform(0.0f, 0.0f, -m_fTurn);
  SetVisible(TFALSE, TFALSE, 0.0f);
  return TTRUE;
}
