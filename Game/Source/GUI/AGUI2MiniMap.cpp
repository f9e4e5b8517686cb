/*
 * Shows a window onto a map texture, centred on a world position, with icons placed over it.
 * Create sizes the parts, derives the world-to-map scale from two pairs of matching points and
 * allocates the icon array, so it must come before AddIcon. SetCentre picks the visible part of
 * the texture through its UVs, and Tick places each visible icon relative to that centre. Centre
 * and icons both go through WorldToMap and so share one scale and reference. The icon setters take
 * the index that AddIcon returns.
 */
#include "GUI/AGUI2MiniMap.h"

#include <cmath>
#include <initializer_list>

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIMaterial.h"
#include "Services/ACameraService.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

struct MiniMapIconType
{
  const char* szSection;
  const char* szEdgeSection;
};

// AddIconOfType indexes this table with the type number, so the order of the rows must not change
// on its own.
const MiniMapIconType s_aMiniMapIconTypes[AGUI2MiniMap::NUM_ICON_TYPES] = {
    {"Apples", "Arrow_Red"},   {"Challenge", "Arrow_Yel"},    {"Bike", "Arrow_Yel"},      {"Gate", "Arrow_Grn"},
    {"Player", "Player"},      {"Mission", "Arrow_Yel"},      {"Item", "Arrow_Grn"},      {"Enemy", "Arrow_Red"},
    {"Dot_White", "Arrow_White"}, {"White_Star", "Arrow_White"}, {"Map_Honey", "Arrow_Yel"}, {"Ping_Ring", "Arrow_White"},
};

// White with a zero alpha in the high byte: the part keeps its place in the tree but is not seen.
const TUINT32 MINIMAP_INVISIBLE = 0x00FFFFFFu;
const TUINT32 MINIMAP_PART_COLOUR = 0xC9FFFFFFu;
const TUINT32 MINIMAP_ICON_COLOUR = 0xBBFFFFFFu;

void MiniMapSetBlendMode(T2GUITextureSection* a_pSection, TINT32 a_iMode)
{
  // The mode belongs to the material, so anything else drawn with the same material is affected
  // too.
  if (T2GUIMaterial* pMaterial = AGUI2Sections::Material(a_pSection)) pMaterial->SetBlendMode(a_iMode);
}

}  // namespace

AGUI2MiniMap::AGUI2MiniMap() : m_bCircular(TFALSE), m_bHasCorners(TFALSE), m_pIcons(TNULL), m_uiCapacity(0)
{
  Reset();
}

AGUI2MiniMap::~AGUI2MiniMap()
{
  // The icons leave their parent before the array that holds them is freed.
  for (TINT32 i = 0; i < m_iNumIcons; i++) m_pIcons[i].RemoveSelf();
  delete[] m_pIcons;
  m_oMarker.RemoveSelf();
  for (T2GUIRectangle& rCorner : m_aCorners) rCorner.RemoveSelf();
  m_oFrame.RemoveSelf();
  m_oMask.RemoveSelf();
  m_oMap.RemoveSelf();
  m_oContainer.RemoveSelf();
  RemoveSelf();
}

// Puts the numbers back to their defaults but keeps the icon array and its capacity, which Create
// may reuse. The rotation mode returns to ROTATION_CAMERA as well, so another mode has to be set
// after Create.
void AGUI2MiniMap::Reset()
{
  m_fZoom = 1.0f;
  m_fHalfDiagonal = 0.5f * sqrtf(2.0f);
  m_fWorldToMap = 1.0f;
  m_fTextureWidth = 10.0f;
  m_fTextureHeight = 10.0f;
  m_fMapWidth = 100.0f;
  m_fMapHeight = 100.0f;
  m_fScaleX = m_fMapWidth / m_fTextureWidth;
  m_fScaleY = m_fMapHeight / m_fTextureHeight;
  m_iNumIcons = 0;
  m_iRotationMode = ROTATION_CAMERA;
  m_vCentre.Set(0.0f, 0.0f);
  m_vMapReference.Set(0.0f, 0.0f);
  m_vWorldReference.Set(0.0f, 0.0f, 0.0f, 1.0f);
  m_vCentreWorldPosition.Set(0.0f, 0.0f, 0.0f, 0.0f);
  m_bCircular = TFALSE;
}

// Without a corner section the frame is a single picture; with one, it is four mirrored copies of
// a quarter picture. It reads m_bCircular and m_fMapWidth, so Create sets those first.
void AGUI2MiniMap::SetFrame(const char* a_szCornerSection, TBOOL a_bFrame)
{
  TBOOL bFramePicture = TFALSE;
  if (!a_szCornerSection)
  {
    T2GUITextureSection* pFrame = a_bFrame ? AGUI2Sections::FindIfOpen(m_bCircular ? "bezel" : "Chase_Radar") : TNULL;
    m_oFrame.SetTextureSection(pFrame);
    if (pFrame)
    {
      bFramePicture = TTRUE;
      m_oFrame.SetAlpha(1.0f);
    }
    for (T2GUIRectangle& rCorner : m_aCorners) rCorner.SetAlpha(0.0f);
  }
  else
  {
    m_bHasCorners = TTRUE;
    T2GUITextureSection* pCorner = AGUI2Sections::FindIfOpen(a_szCornerSection);
    // Each corner hangs from the frame's centre by its inner corner. Number 0 is held by its
    // bottom right and fills the top left quarter; 1, 2 and 3 follow clockwise.
    static const T2GUIATTACHMENT s_aePivots[4] = {T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_TOPLEFT,
                                                  T2GUIATTACHMENT_TOPRIGHT};
    for (TINT32 i = 0; i < 4; i++)
    {
      T2GUIRectangle& rCorner = m_aCorners[i];
      rCorner.SetDimensions(m_fMapWidth * 0.5f, m_fMapWidth * 0.5f);
      rCorner.SetTextureSection(pCorner);
      rCorner.SetAlpha(1.0f);
      m_oFrame.AddChildTail(rCorner);
      rCorner.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, s_aePivots[i]);
    }
    // The picture is used as it is for the top left, so the right-hand corners are mirrored across
    // and the lower ones vertically.
    m_aCorners[1].MirrorUVs();
    m_aCorners[2].MirrorUVsVertically().MirrorUVs();
    m_aCorners[3].MirrorUVsVertically();
    m_oFrame.SetAlpha(0.0f);
  }
  m_oFrame.SetColour(m_bHasCorners || !bFramePicture ? MINIMAP_INVISIBLE : MINIMAP_PART_COLOUR);
}

void AGUI2MiniMap::Create(const char* a_szMapSection, TFLOAT a_fXFactor, TFLOAT a_fYFactor, const ScreenRect& a_rScreen, const TVector4* a_pWorldA,
                          const TVector2* a_pMapA, const TVector4* a_pWorldB, const TVector2* a_pMapB, TBOOL a_bCircular, const char* a_szCornerSection,
                          TBOOL a_bFrame, TUINT32 a_uiCapacity)
{
  Reset();
  m_bCircular = a_bCircular;
  m_bHasCorners = TFALSE;
  m_fMapWidth = TFLOAT(a_rScreen.iWidth) * a_fXFactor;
  m_fMapHeight = TFLOAT(a_rScreen.iHeight) * a_fYFactor;
  // A round map takes its height for both sides: factors of 0.2 on a 1280 by 720 screen give 256
  // by 144, or 144 by 144 when circular.
  if (m_bCircular) m_fMapWidth = m_fMapHeight;
  for (T2GUIElement* pPart : {static_cast<T2GUIElement*>(this), static_cast<T2GUIElement*>(&m_oContainer), static_cast<T2GUIElement*>(&m_oMap),
                              static_cast<T2GUIElement*>(&m_oMask), static_cast<T2GUIElement*>(&m_oFrame)})
    pPart->SetDimensions(m_fMapWidth, m_fMapHeight);

  TBOOL bMissing = TFALSE;
  if (m_bCircular)
  {
    T2GUITextureSection* pMask = AGUI2Sections::FindIfOpen("mapmask");
    bMissing = !pMask;
    MiniMapSetBlendMode(pMask, T2GUIMaterial::BLENDMODE_MASK);
    m_oMask.SetTextureSection(pMask);
  }
  T2GUITextureSection* pMap = AGUI2Sections::FindIfOpen(a_szMapSection);
  if (pMap)
  {
    // The absolute value allows for a section whose edges run backwards. An empty one falls back
    // to 10 by 10, because SetZoom and SetCentre divide by these sizes.
    m_fTextureWidth = fabsf(TFLOAT(pMap->GetRight() - pMap->GetLeft()));
    m_fTextureHeight = fabsf(TFLOAT(pMap->GetBottom() - pMap->GetTop()));
    if (m_fTextureWidth <= 0.0f || m_fTextureHeight <= 0.0f) m_fTextureWidth = m_fTextureHeight = 10.0f;
    if (m_bCircular) MiniMapSetBlendMode(pMap, T2GUIMaterial::BLENDMODE_MASKED);
  }
  bMissing = bMissing || !pMap;
  m_oMap.SetTextureSection(pMap);
  // Setup carries on after hiding, so the centre and the icon calls still have valid numbers to
  // work with.
  if (bMissing)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGUI2MiniMap: the map '%s' or its mask is missing; the map stays hidden\n", a_szMapSection ? a_szMapSection : "");
    Hide();
  }

  SetFrame(a_szCornerSection, a_bFrame);

  for (T2GUIRectangle* pPart : {&m_oContainer, &m_oMap, &m_oMask, &m_oFrame}) pPart->SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  AddChildTail(m_oContainer);
  if (!m_bCircular || m_bHasCorners)
  {
    // In both branches the mask comes right before the map, whose masked blend mode depends on it.
    // Only the frame changes place: after the map here, before the mask in the other branch.
    m_oContainer.AddChildTail(m_oMask);
    m_oContainer.AddChildTail(m_oMap);
    m_oContainer.AddChildTail(m_oFrame);
  }
  else
  {
    m_oContainer.AddChildTail(m_oFrame);
    m_oContainer.AddChildTail(m_oMask);
    m_oContainer.AddChildTail(m_oMap);
  }
  SetColour(MINIMAP_INVISIBLE);
  m_oContainer.SetColour(MINIMAP_INVISIBLE);
  m_oMap.SetColour(MINIMAP_PART_COLOUR);
  m_oMask.SetColour(m_bCircular ? 0xFFFFFFFFu : MINIMAP_INVISIBLE);

  // All four points are needed; otherwise the scale stays 1 and the references stay at the origin.
  // World points 1000 apart whose map points are 250 apart give a scale of 0.25, used on both
  // axes.
  if (a_pWorldA && a_pMapA && a_pWorldB && a_pMapB)
  {
    const TFLOAT fWorld = TVector4::Distance(*a_pWorldA, *a_pWorldB);
    const TFLOAT fMapX = a_pMapB->x - a_pMapA->x;
    const TFLOAT fMapY = a_pMapB->y - a_pMapA->y;
    if (fWorld > 0.0f)
      m_fWorldToMap = sqrtf(fMapX * fMapX + fMapY * fMapY) / fWorld;
    else
      TUtil::Log(TUtil::LogType_Warning, "AGUI2MiniMap: the map's world corners coincide; the scale stays 1\n");
    m_vWorldReference = *a_pWorldA;
    m_vMapReference = *a_pMapA;
  }
  // Called once the map and texture sizes are known, since the icon scales are derived from both.
  SetZoom(m_fZoom);

  // The array is allocated again only when the capacity changes. A capacity of 0 leaves none, and
  // AddIcon then returns -1.
  if (!m_pIcons || m_uiCapacity != a_uiCapacity)
  {
    delete[] m_pIcons;
    m_pIcons = a_uiCapacity > 0 ? new Icon[a_uiCapacity] : TNULL;
    m_uiCapacity = m_pIcons ? a_uiCapacity : 0;
  }
  m_iNumIcons = 0;
}

void AGUI2MiniMap::WorldToMap(const TVector4& a_rPosition, TVector2& a_rOut) const
{
  // Map y runs against world z, hence the minus. With a scale of 0.25 and a reference y of 200, a
  // point 40 further along z lands at 190.
  a_rOut.Set((a_rPosition.x - m_vWorldReference.x) * m_fWorldToMap + m_vMapReference.x,
             -(a_rPosition.z - m_vWorldReference.z) * m_fWorldToMap + m_vMapReference.y);
}

void AGUI2MiniMap::SetZoom(TFLOAT a_fZoom)
{
  // The zoom is the share of the texture seen along each axis, so 0.5 shows half of it and 1 the
  // whole.
  m_fZoom = a_fZoom < MIN_ZOOM ? MIN_ZOOM : (a_fZoom > 1.0f ? 1.0f : a_fZoom);
  m_fHalfDiagonal = m_fZoom * 0.5f * sqrtf(2.0f);
  // GUI units per texel: a map 200 wide over a texture 400 wide gives 0.5 at zoom 1, and 1 at zoom
  // 0.5.
  m_fScaleX = (1.0f / m_fZoom) * m_fMapWidth / m_fTextureWidth;
  m_fScaleY = (1.0f / m_fZoom) * m_fMapHeight / m_fTextureHeight;
}

TVector4 AGUI2MiniMap::FlatHeading(const TVector4& a_rHeading)
{
  TVector4 vFlat(a_rHeading.x, 0.0f, a_rHeading.z, 0.0f);
  // A zero or purely vertical heading has no direction on the map and cannot be normalised, so it
  // counts as +z.
  if (vFlat.MagnitudeSqXZ() == 0.0f) return TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  vFlat.Normalise();
  return vFlat;
}

TFLOAT AGUI2MiniMap::HeadingAngle(const TVector4& a_rHeading)
{
  const TVector4 vFlat = FlatHeading(a_rHeading);
  const TFLOAT fAngle = vFlat.GetAngleBetweenVector(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  // The angle between two vectors has no sign, so x supplies it: +x is a quarter turn, -x is minus
  // a quarter turn.
  return vFlat.x < 0.0f ? -fAngle : fAngle;
}

void AGUI2MiniMap::SetCentre(const TVector4& a_rPosition, const TVector4& a_rHeading)
{
  m_vCentreWorldPosition = a_rPosition;
  WorldToMap(a_rPosition, m_vCentre);
  const TFLOAT fU = m_vCentre.x / m_fTextureWidth;
  const TFLOAT fV = m_vCentre.y / m_fTextureHeight;
  // The unit diagonals times the half diagonal: half the zoom on each axis.
  const TFLOAT fHalf = m_fHalfDiagonal / sqrtf(2.0f);
  // With zoom 0.5 and the centre at (200, 100) of a 400 by 400 texture, u runs from 0.25 to 0.75
  // and v from 0 to 0.5.
  m_oMap.SetUVs(TVector2(fU - fHalf, fV - fHalf), TVector2(fU + fHalf, fV - fHalf), TVector2(fU + fHalf, fV + fHalf), TVector2(fU - fHalf, fV + fHalf));
  const TFLOAT fHeading = HeadingAngle(a_rHeading);
  m_oMarker.SetTransform(0.0f, 0.0f, fHeading);
  // Turning the container the other way keeps the heading pointing up. In camera mode Tick turns
  // it instead.
  if (m_iRotationMode == ROTATION_HEADING) m_oContainer.SetTransform(0.0f, 0.0f, -fHeading);
}

void AGUI2MiniMap::PlaceIcon(Icon& a_rIcon, TFLOAT a_fRotation)
{
  TVector2 vOffset((a_rIcon.m_vMapPosition.x - m_vCentre.x) * m_fScaleX, (a_rIcon.m_vMapPosition.y - m_vCentre.y) * m_fScaleY);
  const TFLOAT fHalfWidth = m_fMapWidth * 0.5f;
  const TFLOAT fHalfHeight = m_fMapHeight * 0.5f;
  // Icons of kind 1 are held at the edge when they fall outside; the other kinds are hidden.
  if (a_rIcon.m_iKind == 1 && m_bCircular)
  {
    const TFLOAT fLength = sqrtf(vOffset.x * vOffset.x + vOffset.y * vOffset.y);
    if (fLength > fHalfWidth)
    {
      // Pulled back along its own direction onto the circle: with a radius of 100, (120, 160) has
      // length 200 and becomes (60, 80).
      vOffset.Set(vOffset.x / fLength * fHalfWidth, vOffset.y / fLength * fHalfWidth);
      // m_bAtEdge remembers which picture is in use, so the swap is made on crossing the edge and
      // not on every tick.
      if (!a_rIcon.m_bAtEdge) AGUI2Sections::Apply(a_rIcon, a_rIcon.m_pEdgeSection);
      a_rIcon.m_bAtEdge = TTRUE;
    }
    else if (a_rIcon.m_bAtEdge)
    {
      a_rIcon.SetTextureSection(a_rIcon.m_pSection);
      a_rIcon.SetDimensions(AGUI2Sections::Width(a_rIcon.m_pSection) * a_rIcon.m_fSizeFactor,
                            AGUI2Sections::Height(a_rIcon.m_pSection) * a_rIcon.m_fSizeFactor);
      a_rIcon.m_bAtEdge = TFALSE;
    }
  }
  else if (a_rIcon.m_iKind == 1)
  {
    // Each axis is clamped by itself. m_bAtEdge is not set here, so the icon keeps its ordinary
    // picture and angle.
    vOffset.Set(vOffset.x < -fHalfWidth ? -fHalfWidth : (vOffset.x > fHalfWidth ? fHalfWidth : vOffset.x),
                vOffset.y < -fHalfHeight ? -fHalfHeight : (vOffset.y > fHalfHeight ? fHalfHeight : vOffset.y));
  }
  else
  {
    const TBOOL bOutside = m_bCircular ? vOffset.x * vOffset.x + vOffset.y * vOffset.y > fHalfWidth * fHalfWidth
                                       : (vOffset.x < -fHalfWidth || vOffset.x > fHalfWidth || vOffset.y < -fHalfHeight || vOffset.y > fHalfHeight);
    a_rIcon.m_bAtEdge = bOutside;
    // Tick passes over icons whose m_bVisible is cleared, so this does not bring back one that
    // SetIconVisible hid.
    a_rIcon.SetVisible(!bOutside);
  }
  // The icon's own heading is the default. An upright icon takes the reverse of the turn Tick gave
  // the container, which cancels it. One at the edge points outwards: 0 at the top, a quarter turn
  // at the right.
  TFLOAT fAngle = HeadingAngle(a_rIcon.m_vHeading);
  if (a_rIcon.m_bAtEdge)
    fAngle = atan2f(vOffset.x, -vOffset.y);
  else if (a_rIcon.m_bUpright)
    fAngle = -a_fRotation;
  T2GUITransform oTransform;
  oTransform.Scale(a_rIcon.m_fScale, a_rIcon.m_fScale);
  oTransform.SetTranslation(vOffset);
  oTransform.Rotate(fAngle);
  a_rIcon.SetTransform(oTransform);
}

void AGUI2MiniMap::Tick(TFLOAT a_fDeltaTime)
{
  T2GUIRectangle::Tick(a_fDeltaTime);
  TFLOAT fRotation = 0.0f;
  if (m_iRotationMode == ROTATION_CAMERA)
  {
    const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
    // Without a camera the view counts as looking along +z, which gives no rotation.
    const TVector4 vForward = pCamera ? pCamera->AsBasisVector4(2) : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    fRotation = -HeadingAngle(vForward);
    m_oContainer.SetTransform(0.0f, 0.0f, fRotation);
  }
  for (TINT32 i = m_iNumIcons - 1; i >= 0; i--)
    if (m_pIcons[i].m_bVisible) PlaceIcon(m_pIcons[i], fRotation);
}

TINT32 AGUI2MiniMap::AddIcon(const TVector4& a_rPosition, const TVector4& a_rHeading, TINT32 a_iKind, const char* a_szSection,
                             const char* a_szEdgeSection, TFLOAT a_fScale)
{
  // Tested before anything is changed. The marker is refused as well when the array is full,
  // although it takes no slot.
  if (TUINT32(m_iNumIcons) >= m_uiCapacity) return -1;
  T2GUITextureSection* pSection = AGUI2Sections::FindIfOpen(a_szSection);
  if (!pSection)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGUI2MiniMap: no icon section '%s'\n", a_szSection ? a_szSection : "");
    return -1;
  }
  const TFLOAT fW = AGUI2Sections::Width(pSection);
  const TFLOAT fH = AGUI2Sections::Height(pSection);
  const TFLOAT fLonger = fW > fH ? fW : fH;
  // Fits the longer side to a_fScale of the map's shorter side: a 32 by 16 section on a 200 by 150
  // map at 0.1 becomes 15 by 7.5.
  const TFLOAT fSizeFactor = fLonger > 0.0f ? (m_fMapWidth < m_fMapHeight ? m_fMapWidth : m_fMapHeight) / fLonger * a_fScale : 0.0f;
  // Kind 0 is the centre marker, a single element outside the array that a later call sets up
  // again. The number returned is the icon count, not a slot of its own.
  if (a_iKind == 0)
  {
    m_oMarker.SetDimensions(fW * fSizeFactor, fH * fSizeFactor);
    m_oMarker.SetTextureSection(pSection);
    m_oMarker.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
    m_oMarker.SetColour(0xFFFFFFFFu);
    m_oMarker.SetInFront();
    IconParent().AddChildTail(m_oMarker);
    return m_iNumIcons;
  }
  const TINT32 iIndex = m_iNumIcons;
  Icon& rIcon = m_pIcons[iIndex];
  rIcon.m_iKind = a_iKind;
  rIcon.m_bVisible = TTRUE;
  rIcon.SetDimensions(fW * fSizeFactor, fH * fSizeFactor);
  rIcon.SetTextureSection(pSection);
  rIcon.m_pSection = pSection;
  rIcon.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  rIcon.SetColour(MINIMAP_ICON_COLOUR);
  rIcon.m_vHeading = FlatHeading(a_rHeading);
  rIcon.m_fScale = 1.0f;
  rIcon.m_fSizeFactor = fSizeFactor;
  rIcon.m_bAtEdge = TFALSE;
  rIcon.m_pEdgeSection = AGUI2Sections::FindIfOpen(a_szEdgeSection);
  rIcon.m_bUpright = TFALSE;
  rIcon.SetInFront();
  IconParent().AddChildTail(rIcon);
  // Added again after each icon so that the marker stays last among the children. A width of zero
  // means no marker has been set.
  if (m_oMarker.GetWidth() != 0.0f) IconParent().AddChildTail(m_oMarker);
  // Stored in map units, so a later change of centre or zoom needs no update here.
  WorldToMap(a_rPosition, rIcon.m_vMapPosition);
  rIcon.Show();
  m_iNumIcons++;
  return iIndex;
}

TINT32 AGUI2MiniMap::AddIconOfType(const TVector4& a_rPosition, const TVector4& a_rHeading, TINT32 a_iKind, TINT32 a_iType, TFLOAT a_fScale)
{
  if (a_iType < 0 || a_iType >= NUM_ICON_TYPES) return -1;
  return AddIcon(a_rPosition, a_rHeading, a_iKind, s_aMiniMapIconTypes[a_iType].szSection, s_aMiniMapIconTypes[a_iType].szEdgeSection, a_fScale);
}

void AGUI2MiniMap::SetIconTransform(TINT32 a_iIndex, const TVector4& a_rPosition, const TVector4& a_rHeading)
{
  // Only the stored values change; the icon moves when Tick next places it.
  if (Icon* pIcon = GetIcon(a_iIndex))
  {
    pIcon->m_vHeading = FlatHeading(a_rHeading);
    WorldToMap(a_rPosition, pIcon->m_vMapPosition);
  }
}

void AGUI2MiniMap::SetIconVisible(TINT32 a_iIndex, TBOOL a_bVisible)
{
  if (Icon* pIcon = GetIcon(a_iIndex))
  {
    // The flag records the caller's wish, which Tick checks; PlaceIcon changes only the element's
    // own visibility.
    pIcon->m_bVisible = a_bVisible;
    pIcon->SetVisible(a_bVisible);
  }
}

void AGUI2MiniMap::SetIconRotates(TINT32 a_iIndex, TBOOL a_bRotates)
{
  if (Icon* pIcon = GetIcon(a_iIndex)) pIcon->m_bUpright = !a_bRotates;
}

void AGUI2MiniMap::SetIconColour(TINT32 a_iIndex, TUINT32 a_uiColour)
{
  if (Icon* pIcon = GetIcon(a_iIndex)) pIcon->SetColour(a_uiColour);
}

void AGUI2MiniMap::SetIconScale(TINT32 a_iIndex, TFLOAT a_fScale)
{
  // A factor on top of the size from AddIcon, applied when PlaceIcon next builds the transform.
  if (Icon* pIcon = GetIcon(a_iIndex)) pIcon->m_fScale = a_fScale;
}

void AGUI2MiniMap::SetIconAlpha(TINT32 a_iIndex, TFLOAT a_fAlpha)
{
  if (Icon* pIcon = GetIcon(a_iIndex)) pIcon->SetAlpha(a_fAlpha);
}

void AGUI2MiniMap::SetColours(TUINT32 a_uiMap, TUINT32 a_uiFrame, TUINT32 a_uiMarker, TUINT32 a_uiIcons)
{
  m_oMap.SetColour(a_uiMap);
  m_oFrame.SetColour(a_uiFrame);
  m_oMarker.SetColour(a_uiMarker);
  // Only the icons present now are coloured; one added later starts with MINIMAP_ICON_COLOUR.
  for (TINT32 i = 0; i < m_iNumIcons; i++) m_pIcons[i].SetColour(a_uiIcons);
}
