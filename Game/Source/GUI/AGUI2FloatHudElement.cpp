/*
 * Keeps a fixed pool of floaters that move between a free and an active list, and does the
 * per-frame work from Render rather than from a tick. A frame reads the camera and time step,
 * moves and ages the active floaters, projects those in view, sorts pointers to them into a draw
 * list and draws that list. The draw list points into the pool, so it is emptied whenever the
 * floaters are cleared or destroyed. Create must come before AddFloater, which fails while the
 * free list is empty.
 */
#include "GUI/AGUI2FloatHudElement.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2DrawnTexts.h"
#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIFontManager.h"
#include "Render/ARenderer.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {
// Wide enough that one line never wraps.
constexpr TFLOAT kFloatHudUnlimitedWidth = 1.0e9f;
}  // namespace

AGUI2FloatHudElement::AGUI2FloatHudElement()
    : m_bCreated(TFALSE), m_pFont(TNULL), m_apDrawList(), m_iDrawCount(0), m_iNumDrawn(0), m_pParent(TNULL), m_pFloaters(TNULL)
{
}

AGUI2FloatHudElement::~AGUI2FloatHudElement()
{
  // Destroy leaves the font alone, so the use taken in Create is given back separately here.
  if (m_bCreated) Destroy();
  T2GUIFontManager::ReleaseFont(m_pFont);
}

void AGUI2FloatHudElement::Create(T2GUIElement* a_pParent, const char* a_szFont)
{
  if (m_bCreated) Destroy();
  SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLECENTER);
  AGUI2* pGUI = AGUI2::GetSingleton();
  m_pParent = a_pParent ? a_pParent : (pGUI ? pGUI->GetRootElement() : TNULL);
  if (m_pParent) m_pParent->AddChildTail(*this);
  T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = T2GUIFontManager::FindFont(a_szFont);
  if (m_pParent) SetDimensions(m_pParent->GetWidth(), m_pParent->GetHeight());
  m_pFloaters = new Floater[NUM_FLOATERS];
  for (TINT32 i = 0; i < NUM_FLOATERS; i++) m_oFreeFloaters.PushBack(&m_pFloaters[i]);
  m_bCreated = TTRUE;
}

TBOOL AGUI2FloatHudElement::AddFloater(const TWCHAR* a_wszText, TUINT32 a_uiColour, const TVector4& a_rPosition, TFLOAT a_fLife,
                                       TFLOAT a_fVerticalSpeed, TFLOAT a_fFadeTime)
{
  if (m_oFreeFloaters.IsEmpty()) return TFALSE;
  Floater* pFloater = m_oFreeFloaters.PopFront().Get();
  // Floaters are recycled and their plain fields start uninitialised, so every field is set here.
  pFloater->m_uiColour = a_uiColour;
  pFloater->m_pwszText = a_wszText;
  pFloater->m_fScreenX = 0.0f;
  pFloater->m_fScreenY = 0.0f;
  pFloater->m_fDistanceSq = 0.0f;
  pFloater->m_vPosition = a_rPosition;
  pFloater->m_fLifeLeft = a_fLife;
  pFloater->m_fVerticalSpeed = a_fVerticalSpeed;
  pFloater->m_fFadeTime = a_fFadeTime;
  m_oActiveFloaters.PushBack(pFloater);
  return TTRUE;
}

void AGUI2FloatHudElement::ClearFloaters()
{
  while (!m_oActiveFloaters.IsEmpty()) m_oFreeFloaters.PushBack(m_oActiveFloaters.PopFront().Get());
  m_iDrawCount = 0;
}

void AGUI2FloatHudElement::Destroy()
{
  m_bCreated = TFALSE;
  RemoveSelf();
  ClearFloaters();
  // Both lists are emptied before the delete because their links are stored inside the floaters of
  // the pool.
  m_oFreeFloaters.Clear();
  m_oActiveFloaters.Clear();
  delete[] m_pFloaters;
  m_pFloaters = TNULL;
  m_iDrawCount = 0;
}

TBOOL AGUI2FloatHudElement::ReadView(View& a_rView) const
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  const ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pCamera || !pRenderer) return TFALSE;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  a_rView.fDeltaTime = pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
  a_rView.fFar = pRenderer->GetFar();
  a_rView.oCamera = pCamera->GetMatrix();
  return TTRUE;
}

TBOOL AGUI2FloatHudElement::Project(const TVector4& a_rPosition, TFLOAT& a_rX, TFLOAT& a_rY) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pRenderer || !pCameras) return TFALSE;
  TVector2 vOut;
  pRenderer->ProjectToGUI(pCameras->GetCurrentCamera(), a_rPosition, vOut);
  a_rX = vOut.x;
  a_rY = vOut.y;
  return TTRUE;
}

void AGUI2FloatHudElement::Render()
{
  T2GUIElement::Render();
  if (!m_bCreated || !IsVisible()) return;
  View oView;
  if (!ReadView(oView)) return;
  // A zero step still runs the update, so paused texts keep following the camera.
  if (ARootTask::IsPaused()) oView.fDeltaTime = 0.0f;
  UpdateFloaters(oView);
  m_iNumDrawn = 0;
  for (TINT32 i = 0; i < m_iDrawCount; i++)
  {
    DrawFloater(*m_apDrawList[i]);
    m_iNumDrawn++;
  }
}

void AGUI2FloatHudElement::UpdateFloaters(const View& a_rView)
{
  const TFLOAT fMaxDistanceSq = a_rView.fFar * a_rView.fFar;
  m_iDrawCount = 0;
  auto it = m_oActiveFloaters.Begin();
  while (it != m_oActiveFloaters.End())
  {
    Floater* pFloater = it.Get();
    // Step on first: Transfer relinks the floater into the free list, and its next link would then
    // lead there.
    it = it.Next();
    pFloater->m_vPosition.y += a_rView.fDeltaTime * pFloater->m_fVerticalSpeed;
    pFloater->m_fLifeLeft -= a_rView.fDeltaTime;
    if (pFloater->m_fLifeLeft <= 0.0f)
    {
      m_oActiveFloaters.Transfer(pFloater, m_oFreeFloaters);
      continue;
    }
    if (PlaceFloater(*pFloater, a_rView, fMaxDistanceSq)) InsertDrawn(pFloater);
  }
}

TBOOL AGUI2FloatHudElement::PlaceFloater(Floater& a_rFloater, const View& a_rView, TFLOAT a_fMaxDistanceSq)
{
  const TVector4& rCamera = a_rView.oCamera.GetTranslation();
  const TVector4& rForward = a_rView.oCamera.AsBasisVector4(2);
  const TFLOAT fX = a_rFloater.m_vPosition.x - rCamera.x;
  const TFLOAT fY = a_rFloater.m_vPosition.y - rCamera.y;
  const TFLOAT fZ = a_rFloater.m_vPosition.z - rCamera.z;
  a_rFloater.m_fDistanceSq = fX * fX + fY * fY + fZ * fZ;
  // Drops points beyond the far distance, compared squared to save a root, and points level with
  // or behind the camera, where the dot product with the forward axis is not positive.
  if (a_rFloater.m_fDistanceSq > a_fMaxDistanceSq || rForward.x * fX + rForward.y * fY + rForward.z * fZ <= 0.0f) return TFALSE;
  if (m_iDrawCount == NUM_FLOATERS)
  {
    // Full: a nearer one takes the farthest one's place.
    if (a_rFloater.m_fDistanceSq >= m_apDrawList[m_iDrawCount - 1]->m_fDistanceSq) return TFALSE;
    m_iDrawCount--;
  }
  TFLOAT fScreenX, fScreenY;
  if (!Project(a_rFloater.m_vPosition, fScreenX, fScreenY)) return TFALSE;
  // Tests the centre point alone, so a text near an edge may still stick out of the element.
  if (fScreenX < 0.0f || fScreenY < 0.0f || fScreenX > GetWidth() || fScreenY > GetHeight()) return TFALSE;
  a_rFloater.m_fScreenX = fScreenX;
  a_rFloater.m_fScreenY = fScreenY;
  // A fade time of 0 gives 1 without a division, since the life left is above 0 here. With 0.5 s
  // left of a 2 s fade the factor is 0.25.
  const TFLOAT fFade = a_rFloater.m_fLifeLeft >= a_rFloater.m_fFadeTime ? 1.0f : a_rFloater.m_fLifeLeft / a_rFloater.m_fFadeTime;
  // Fades with the squared distance: at half the far distance 1 - 0.25 leaves 0.75, or alpha 191
  // before the end-of-life fade. The result replaces the alpha byte given to AddFloater.
  const TUINT32 uiAlpha = TUINT32(TINT32((1.0f - a_rFloater.m_fDistanceSq / a_fMaxDistanceSq) * fFade * 255.0f)) & 0xFF;
  a_rFloater.m_uiColour = (uiAlpha << 24) | (a_rFloater.m_uiColour & 0x00FFFFFF);
  return TTRUE;
}

void AGUI2FloatHudElement::InsertDrawn(Floater* a_pFloater)
{
  // After every entry that is nearer or as near.
  TINT32 iAt = m_iDrawCount;
  // Insertion from the end: farther entries move up one place until the gap fits. Near ties stay
  // in the order of the active list, so texts at the same spot do not swap their overlap between
  // frames.
  while (iAt > 0 && m_apDrawList[iAt - 1]->m_fDistanceSq - a_pFloater->m_fDistanceSq > EQUAL_DISTANCE)
  {
    m_apDrawList[iAt] = m_apDrawList[iAt - 1];
    iAt--;
  }
  m_apDrawList[iAt] = a_pFloater;
  m_iDrawCount++;
}

void AGUI2FloatHudElement::DrawFloater(const Floater& a_rFloater) const
{
  if (!a_rFloater.m_pwszText || !m_pFont) return;
  AGUI2DrawnTexts::Note(a_rFloater.m_pwszText, a_rFloater.m_uiColour);
  const TFLOAT fWidth = m_pFont->GetTextWidth(a_rFloater.m_pwszText, 1.0f);
  // The height of one line without its line margin, used to centre the text on the projected
  // point.
  const TFLOAT fHeight = m_pFont->GetTextHeightWrapped(u"0", kFloatHudUnlimitedWidth, 1.0f) - m_pFont->GetLinesMargin();
  m_pFont->DrawTextWrapped(a_rFloater.m_pwszText, a_rFloater.m_fScreenX - 0.5f * fWidth, a_rFloater.m_fScreenY - 0.5f * fHeight, fWidth, fHeight,
                           a_rFloater.m_uiColour, 1.0f, T2GUIFont::TextAlign_Center, TNULL);
}
