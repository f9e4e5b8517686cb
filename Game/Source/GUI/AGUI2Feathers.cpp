/*
 * Shows a row of feathers, some lit and the rest burning or burnt out. Create must run first, to
 * find the frames and build the row; SetLit compares the new count with the old one to start a
 * glow on feathers that light up and a burning animation on those that go out, and Tick advances
 * both. Glow and burning use the same timer of a feather, so SetLit stops one when it starts the
 * other.
 */
#include "GUI/AGUI2Feathers.h"

#include "GUI/AGUI2Sections.h"

using namespace Vorlen;

namespace {

TINT32 FeathersClampCount(TINT32 a_iCount)
{
  return a_iCount < 0 ? 0 : a_iCount > AGUI2Feathers::MAX_FEATHERS ? AGUI2Feathers::MAX_FEATHERS : a_iCount;
}

// Identity scaled and turned, its translation kept.
void FeathersSetGlow(T2GUIRectangle& a_rGlow, TFLOAT a_fScale, TFLOAT a_fAngle)
{
  T2GUITransform& rTransform = a_rGlow.GetTransform();
  const TVector2 vTranslation = rTransform.GetTranslation();
  rTransform.SetIdentity();
  rTransform.SetTranslation(vTranslation);
  rTransform.Scale(a_fScale, a_fScale);
  rTransform.Rotate(a_fAngle);
}

}  // namespace

AGUI2Feathers::AGUI2Feathers()
    : m_iNumFeathers(0),
      m_iNumLit(0),
      m_apFrames(TNULL),
      m_afTimers{},
      m_afGlowScales{},
      m_afGlowAngles{},
      m_aiFrames{},
      m_uAnimMask(0)
{
}

AGUI2Feathers::~AGUI2Feathers()
{
  delete[] m_apFrames;
}

TBOOL AGUI2Feathers::Create(TINT32 a_iCount)
{
  m_uAnimMask = 0;
  static const char* const s_aszFrames[NUM_FRAMES] = {"Wing", "Wings_Hot1", "Wings_Hot2", "Wings_Hot3", "Wings_Hot4", "Wing_Burnt"};
  // Lets Create be called again. The array belongs to this object; the sections it points to are
  // not freed with it.
  delete[] m_apFrames;
  m_apFrames = new T2GUITextureSection*[NUM_FRAMES];
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  for (TINT32 i = 0; i < NUM_FRAMES; i++)
  {
    m_apFrames[i] = AGUI2Sections::Find(s_aszFrames[i]);
    if (AGUI2Sections::Width(m_apFrames[i]) > fWidth) fWidth = AGUI2Sections::Width(m_apFrames[i]);
    if (AGUI2Sections::Height(m_apFrames[i]) > fHeight) fHeight = AGUI2Sections::Height(m_apFrames[i]);
  }
  m_iNumFeathers = FeathersClampCount(a_iCount);
  T2GUITextureSection* pFlare = AGUI2Sections::Find("Flare");
  for (TINT32 i = 0; i < m_iNumFeathers; i++)
  {
    T2GUIRectangle& rFeather = m_aFeathers[i];
    AGUI2Sections::Apply(rFeather, m_apFrames[0]);
    rFeather.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    // Neighbours are half a frame apart: with a widest frame of 40 they start at 0, 20 and 40.
    rFeather.SetTransform(TFLOAT(i) * 0.5f * fWidth, 0.0f, 0.0f);
    AddChildTail(rFeather);
    m_aGlows[i].SetDimensions(fWidth, fWidth);
    m_aGlows[i].SetTextureSection(pFlare);
    m_aGlows[i].Hide();
    rFeather.AddChildTail(m_aGlows[i]);
    m_aiFrames[i] = 0;
  }
  SetDimensions(TFLOAT(NUM_FRAMES) * 0.5f * fWidth, fHeight);
  GetTransform().Scale(0.5f, 0.5f);
  m_iNumLit = 0;
  return TTRUE;
}

void AGUI2Feathers::Destroy()
{
  for (TINT32 i = 0; i < m_iNumFeathers; i++) m_aFeathers[i].RemoveSelf();
  delete[] m_apFrames;
  m_apFrames = TNULL;
}

void AGUI2Feathers::ShowFrame(TINT32 a_iFeather, TINT32 a_iFrame)
{
  m_aiFrames[a_iFeather] = a_iFrame;
  // After Destroy the frame number is still noted, but there is no texture to set.
  if (m_apFrames) m_aFeathers[a_iFeather].SetTextureSection(m_apFrames[a_iFrame]);
}

// With four feathers, going from 3 lit to 1 keeps feather 0 at frame 0, starts feathers 1 and 2
// burning at frame 1 and shows feather 3 burnt. Going back to 3 makes 1 and 2 glow. Setting the
// same count again during the burning ends it at once, as those feathers then fall to the last
// branch.
void AGUI2Feathers::SetLit(TINT32 a_iLit)
{
  const TINT32 iLit = FeathersClampCount(a_iLit);
  const TINT32 iOld = m_iNumLit;
  for (TINT32 i = 0; i < m_iNumFeathers; i++)
  {
    const TUINT8 uBit = TUINT8(1u << i);
    if (i < iLit)
    {
      ShowFrame(i, 0);
      if (iOld < iLit && i >= iOld)
      {
        m_aGlows[i].Show();
        m_afGlowScales[i] = 0.1f;
        FeathersSetGlow(m_aGlows[i], 0.1f, 0.0f);
        m_afTimers[i] = 0.0f;
        m_afGlowAngles[i] = 0.0f;
        m_uAnimMask &= TUINT8(~uBit);
      }
    }
    else if (iLit < iOld && i < iOld)
    {
      ShowFrame(i, 1);
      m_afTimers[i] = 0.0f;
      m_uAnimMask |= uBit;
      m_aGlows[i].Hide();
    }
    else
    {
      ShowFrame(i, NUM_FRAMES - 1);
      m_uAnimMask &= TUINT8(~uBit);
    }
  }
  m_iNumLit = iLit;
}

void AGUI2Feathers::TickGlow(TINT32 a_iFeather, TFLOAT a_fDeltaTime)
{
  const TFLOAT fStep = 2.0f * a_fDeltaTime;
  TFLOAT& rfScale = m_afGlowScales[a_iFeather];
  // Grows by 2 a second from 0.1, so full size comes after 0.45 s, and the glow is hidden after 1
  // s.
  rfScale = rfScale + fStep > 1.0f ? 1.0f : rfScale + fStep < 0.0f ? 0.0f : rfScale + fStep;
  m_afGlowAngles[a_iFeather] += fStep;
  FeathersSetGlow(m_aGlows[a_iFeather], rfScale, m_afGlowAngles[a_iFeather]);
  m_afTimers[a_iFeather] += a_fDeltaTime;
  if (m_afTimers[a_iFeather] >= 1.0f) m_aGlows[a_iFeather].Hide();
}

void AGUI2Feathers::Tick(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumFeathers; i++)
  {
    if (m_aGlows[i].IsVisible()) TickGlow(i, a_fDeltaTime);
    if (m_uAnimMask & (1u << i))
    {
      m_afTimers[i] += a_fDeltaTime;
      if (m_afTimers[i] >= 0.1f)
      {
        // The excess is dropped, so a tick moves at most one frame on; getting from frame 1 to
        // frame 5 takes at least 0.4 s.
        m_afTimers[i] = 0.0f;
        ShowFrame(i, m_aiFrames[i] + 1 < NUM_FRAMES - 1 ? m_aiFrames[i] + 1 : NUM_FRAMES - 1);
        if (m_aiFrames[i] == NUM_FRAMES - 1) m_uAnimMask &= TUINT8(~(1u << i));
      }
    }
  }
  T2GUIElement::Tick(a_fDeltaTime);
}
