/*
 * Draws a window onto a map picture that follows one unit and turns with the camera, with a pool
 * of icons over it. AttachToHud fills the free list from a fixed array of records; TakeRecord
 * moves a record to the active list, FreeRecord moves it back, and its array index is the handle
 * that callers keep. Update turns the container, shifts the window if the centre unit has moved,
 * and then places the active icons. That order matters, because PlaceIcon reads the map angle and
 * window centre stored by the earlier steps.
 */
#include "HUD/ASimMiniMap.h"

#include <cmath>
#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIMaterial.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "HUD/AHudManager.h"
#include "HUD/AHudRoot.h"
#include "Math/TMath.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASimMiniMap, AHudElement, 0, 1)

namespace {

// Indexed by IconKind, as is the rim table below, so a new kind needs an entry in both at the same
// position.
const char* const s_aMiniMapIcons[ASimMiniMap::NUM_ICON_KINDS] = {"Challenge", "Mission", "Item", "Enemy", "Player"};
const char* const s_aMiniMapRimIcons[ASimMiniMap::NUM_ICON_KINDS] = {"Arrow_Yel", "Arrow_Yel", "Arrow_Grn", "Arrow_Red", "Player"};

// An icon takes its picture and size; without the GUI's sections it keeps
// what it has.
void MiniMapSetPicture(T2GUIRectangle& a_rIcon, T2GUITextureSection* a_pSection)
{
  if (a_pSection) a_rIcon.SetTextureSectionAndSize(a_pSection);
}

// The unit's place as (x, -z) and its heading as (x, z).
void MiniMapUnitPlace(AUnit* a_pUnit, TVector2& a_rPoint, TVector2& a_rDirection)
{
  TVector4 vPosition, vFacing;
  a_pUnit->GetSteer()->GetPosition(vPosition);
  a_pUnit->GetSteer()->GetFacing(vFacing);
  // z changes sign so that a unit further along +z gets a smaller v on the map. The heading keeps
  // its sign because HeadingAngle measures from +z.
  a_rPoint = TVector2(vPosition.x, -vPosition.z);
  a_rDirection = TVector2(vFacing.x, vFacing.z);
}

}  // namespace

ASimMiniMap::ASimMiniMap(TUINT32 a_uiMask) : AHudElement(a_uiMask)
{
  // The whole map picture, until MoveWindow narrows it; MoveWindow fills the corners in this same
  // order.
  m_avCorners[0] = TVector2(0.0f, 0.0f);
  m_avCorners[1] = TVector2(1.0f, 0.0f);
  m_avCorners[2] = TVector2(1.0f, 1.0f);
  m_avCorners[3] = TVector2(0.0f, 1.0f);
}

ASimMiniMap::~ASimMiniMap()
{
  // Records leave their lists and the icon layer first, then the elements come out from the
  // innermost to the container.
  ReleaseRecords();
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oPlayerMarker), static_cast<T2GUIElement*>(&m_oIconLayer),
                                 static_cast<T2GUIElement*>(&m_oMap), static_cast<T2GUIElement*>(&m_oMask), static_cast<T2GUIElement*>(&m_oBezel),
                                 static_cast<T2GUIElement*>(&m_oContainer)})
    pElement->RemoveSelf();
}

void ASimMiniMap::GetDimensions(TINT32& a_riWidth, TINT32& a_riHeight)
{
  a_riWidth = TINT32(m_fMaskWidth);
  a_riHeight = TINT32(m_fMaskHeight);
}

TBOOL ASimMiniMap::Initialise()
{
  for (TINT32 i = 0; i < NUM_ICON_KINDS; i++)
  {
    // Looked up once, so that an icon crossing the rim only has to switch between two stored
    // sections.
    m_apIconSections[i] = AHudRoot::Section(s_aMiniMapIcons[i]);
    m_apRimSections[i] = AHudRoot::Section(s_aMiniMapRimIcons[i]);
  }
  T2GUIElement* pRoot = AHudRoot::Get();
  const TFLOAT fScreenWidth = pRoot ? pRoot->GetWidth() : 0.0f, fScreenHeight = pRoot ? pRoot->GetHeight() : 0.0f;

  AGUI2Sections::Apply(m_oBezel, AHudRoot::Section("bezel"));
  m_oContainer.AddChildTail(m_oBezel);

  T2GUITextureSection* pMask = AHudRoot::Section("mapmask");
  m_oMask.SetTextureSection(pMask);
  if (T2GUIMaterial* pMaterial = AGUI2Sections::Material(pMask)) pMaterial->SetBlendMode(T2GUIMaterial::BLENDMODE_MASK);
  m_fMaskWidth = AGUI2Sections::Width(pMask);
  m_fMaskHeight = AGUI2Sections::Height(pMask);
  m_oMask.SetDimensions(m_fMaskWidth, m_fMaskHeight);
  // The child order is bezel, mask, map, icon layer: the mask precedes the map that is blended as
  // masked, and the icons follow the map.
  m_oContainer.AddChildTail(m_oMask);

  m_oContainer.SetDimensions(m_fMaskWidth, m_fMaskHeight);
  m_oContainer.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // Offsets run from the middle of the screen. With a mask of 200 by 200 on a screen of 800 by 600
  // this gives (-300, 200), which puts the container's edges on the left and bottom of the screen.
  m_oContainer.SetTranslation(0.5f * m_fMaskWidth - 0.5f * fScreenWidth, 0.5f * fScreenHeight - 0.5f * m_fMaskHeight);
  if (pRoot) pRoot->AddChildTail(m_oContainer);

  T2GUITextureSection* pMap = AHudRoot::Section("Map_EnvMain");
  m_oMap.SetTextureSection(pMap);
  if (T2GUIMaterial* pMaterial = AGUI2Sections::Material(pMap))
  {
    pMaterial->SetBlendMode(T2GUIMaterial::BLENDMODE_MASKED);
    // Always the sharpest level: the bias is a float in the stage state.
    const TFLOAT fBias = -10.0f;
    TUINT32 uiBias;
    // The bits are copied because a plain cast would convert the number and lose its float
    // pattern.
    memcpy(&uiBias, &fBias, sizeof(uiBias));
    pMaterial->SetMipMapBias(uiBias);
  }
  m_oMap.SetDimensions(m_fMaskWidth, m_fMaskHeight);
  m_oMap.SetUVs(m_avCorners[0], m_avCorners[1], m_avCorners[2], m_avCorners[3]);
  m_oMap.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oContainer.AddChildTail(m_oMap);
  // This is where WorldToMap puts the world origin.
  m_vWindowCentre = TVector2(U_OFFSET, V_OFFSET);

  m_oIconLayer.SetDimensions(m_fMaskWidth, m_fMaskHeight);
  m_oContainer.AddChildTail(m_oIconLayer);
  AGUI2Sections::Apply(m_oPlayerMarker, m_apIconSections[ICON_PLAYER]);
  m_oIconLayer.AddChildTail(m_oPlayerMarker);
  Hide();
  return TTRUE;
}

// The four children are switched, not the container. The player marker and the icons hang under
// the icon layer, so they get no call of their own.
void ASimMiniMap::Show()
{
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oBezel), static_cast<T2GUIElement*>(&m_oMap), static_cast<T2GUIElement*>(&m_oMask),
                                 static_cast<T2GUIElement*>(&m_oIconLayer)})
    pElement->Show();
  AHudElement::Show();
}

void ASimMiniMap::Hide()
{
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oBezel), static_cast<T2GUIElement*>(&m_oMap), static_cast<T2GUIElement*>(&m_oMask),
                                 static_cast<T2GUIElement*>(&m_oIconLayer)})
    pElement->Hide();
  AHudElement::Hide();
}

TBOOL ASimMiniMap::AttachToHud()
{
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(this, TFALSE, TTRUE, TFALSE);
  // Only unlinked records are added, so attaching again neither frees an icon in use nor lists a
  // free record twice.
  for (IconRecord& rRecord : m_aRecords)
    if (!rRecord.IsLinked()) m_oFree.PushBack(&rRecord);
  return TTRUE;
}

void ASimMiniMap::DetachFromHud()
{
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oBezel), static_cast<T2GUIElement*>(&m_oMap), static_cast<T2GUIElement*>(&m_oMask),
                                 static_cast<T2GUIElement*>(&m_oIconLayer), static_cast<T2GUIElement*>(&m_oPlayerMarker)})
    pElement->RemoveSelf();
  ReleaseRecords();
  RemoveFromHud();
}

// Leaves both lists empty, so TakeRecord returns -1 until AttachToHud links the records again.
// Clearing the reference drops the record's hold on the proxy.
void ASimMiniMap::ReleaseRecords()
{
  while (!m_oActive.IsEmpty())
  {
    IconRecord* pRecord = m_oActive.PopFront();
    pRecord->m_oUnit = TNULL;
    pRecord->m_oIcon.RemoveSelf();
  }
  while (!m_oFree.IsEmpty()) m_oFree.PopFront();
}

TINT32 ASimMiniMap::TakeRecord(const TRef<AUnitProxy>& a_rUnit, const TVector4& a_rPosition, TINT32 a_iKind, TBOOL a_bRotate)
{
  if (m_oFree.IsEmpty()) return -1;
  // Taken from the back, where FreeRecord also puts them: after a first attach the first icon gets
  // index 249, and a freed index is the next one handed out. A caller must therefore forget its
  // index once the icon is removed.
  IconRecord* pRecord = m_oFree.PopBack();
  // A kind outside the table draws as a challenge.
  if (a_iKind < 0 || a_iKind >= NUM_ICON_KINDS) a_iKind = ICON_CHALLENGE;
  // Has to agree with the in-window picture set below, because PlaceIcon changes the picture only
  // when this flag changes.
  pRecord->m_bAtRim = TFALSE;
  pRecord->m_vPosition = a_rPosition;
  pRecord->m_oUnit = a_rUnit;
  pRecord->m_iKind = a_iKind;
  pRecord->m_bRotate = a_bRotate;
  T2GUIRectangle& rIcon = pRecord->m_oIcon;
  MiniMapSetPicture(rIcon, m_apIconSections[a_iKind]);
  rIcon.GetTransform().SetIdentity();
  rIcon.SetInFront();
  rIcon.Show();
  rIcon.RemoveSelf();
  m_oIconLayer.AddChildTail(rIcon);
  m_oActive.PushBack(pRecord);
  return IndexOf(*pRecord);
}

// The empty reference makes PlaceIcon use the stored place. Such an icon can be removed by index
// only, as the search by proxy rejects an empty reference.
TINT32 ASimMiniMap::AddPositionIcon(const TVector4& a_rPosition, TINT32 a_iKind, TFLOAT, TBOOL a_bRotate)
{
  return TakeRecord(TRef<AUnitProxy>(), a_rPosition, a_iKind, a_bRotate);
}

TINT32 ASimMiniMap::AddIcon(TRef<AUnitProxy> a_oUnit, TINT32 a_iKind, TFLOAT, TBOOL a_bRotate)
{
  if (AGameLoader::IsBarnExploreMiniGame()) return -1;
  return TakeRecord(a_oUnit, TVector4(0.0f, 0.0f, 0.0f, 1.0f), a_iKind, a_bRotate);
}

// The range test comes first because the index selects an array slot. The search then walks the
// active list, so the index of a freed record gives false.
TBOOL ASimMiniMap::IsActive(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < MAX_ICONS && m_oActive.Find(&m_aRecords[a_iIndex]);
}

void ASimMiniMap::FreeRecord(IconRecord& a_rRecord)
{
  a_rRecord.m_oUnit = TNULL;
  a_rRecord.m_oIcon.RemoveSelf();
  // The record has one set of list links, so it must leave the active list before it joins the
  // free one.
  a_rRecord.Remove();
  m_oFree.PushBack(&a_rRecord);
}

// A null unit would match the first icon of a fixed place, whose GetUnit is also null; FindIcon
// filters null out beforehand.
ASimMiniMap::IconRecord* ASimMiniMap::FindActive(AUnit* a_pUnit)
{
  for (auto it = m_oActive.Begin(); it != m_oActive.End(); it++)
    if ((*it).GetUnit() == a_pUnit) return &*it;
  return TNULL;
}

// Compares proxies, not units, so a record is still found after its unit has gone.
ASimMiniMap::IconRecord* ASimMiniMap::FindActive(const TRef<AUnitProxy>& a_rUnit)
{
  if (!a_rUnit.Get()) return TNULL;
  for (auto it = m_oActive.Begin(); it != m_oActive.End(); it++)
    if ((*it).m_oUnit.Get() == a_rUnit.Get()) return &*it;
  return TNULL;
}

void ASimMiniMap::RemoveIconByIndex(TINT32 a_iIndex)
{
  if (IsActive(a_iIndex)) FreeRecord(m_aRecords[a_iIndex]);
}

void ASimMiniMap::RemoveIcon(const TRef<AUnitProxy>& a_rUnit)
{
  if (IconRecord* pRecord = FindActive(a_rUnit)) FreeRecord(*pRecord);
}

void ASimMiniMap::SetIconVisible(TINT32 a_iIndex, TBOOL a_bVisible)
{
  if (IsActive(a_iIndex)) m_aRecords[a_iIndex].m_oIcon.SetVisible(a_bVisible);
}

void ASimMiniMap::SetUnitIconVisible(const TRef<AUnitProxy>& a_rUnit, TBOOL a_bVisible)
{
  if (IconRecord* pRecord = FindActive(a_rUnit)) pRecord->m_oIcon.SetVisible(a_bVisible);
}

ASimMiniMap::IconRecord* ASimMiniMap::FindIcon(AUnit* a_pUnit)
{
  return a_pUnit ? FindActive(a_pUnit) : TNULL;
}

TFLOAT ASimMiniMap::HeadingAngle(TFLOAT a_fX, TFLOAT a_fZ)
{
  // Expects a direction of unit length. The clamp catches rounding: a z of 1.0000001 would make
  // acos return NaN. For example (1, 0) gives pi / 2 and (-1, 0) gives 3 pi / 2.
  const TFLOAT fAngle = std::acos(a_fZ < -1.0f ? -1.0f : (a_fZ > 1.0f ? 1.0f : a_fZ));
  return a_fX < 0.0f ? 2.0f * TMath::PI - fAngle : fAngle;
}

void ASimMiniMap::Update(TFLOAT)
{
  AUnit* pCentre = GetCentreUnit();
  if (!IsShown() || !pCentre || !pCentre->GetSteer()) return;
  TVector2 vCentre, vFacing;
  MiniMapUnitPlace(pCentre, vCentre, vFacing);
  // The y member of vFacing holds the heading's z.
  AHudRoot::SetRotation(m_oPlayerMarker, HeadingAngle(vFacing.x, vFacing.y));
  TurnWithCamera();
  // The icons are placed even when the window stays put, since their units and the camera may have
  // moved.
  if (vCentre.x != m_vLastCentre.x || vCentre.y != m_vLastCentre.y) MoveWindow(vCentre);
  PlaceIcons();
}

void ASimMiniMap::PlaceIcons()
{
  for (auto it = m_oActive.Begin(); it != m_oActive.End(); it++) PlaceIcon(*it);
}

TFLOAT ASimMiniMap::MapAngle(const TVector4& a_rLook)
{
  // Height is dropped so that a camera tilted up or down turns the map no differently.
  TVector4 vLook(a_rLook.x, 0.0f, a_rLook.z, 0.0f);
  vLook.Normalise();
  const TVector4 vForward(0.0f, 0.0f, 1.0f, 0.0f);
  TVector4 vAxis;
  vAxis.CrossProduct(vLook, vForward);
  vAxis.Normalise();
  const TFLOAT fAngle = vLook.GetAngleBetweenVector(vForward);
  // The angle between two vectors has no sign, so the axis supplies it: looks to either side of +z
  // turn the map opposite ways.
  return vAxis.y > 0.0f ? fAngle : -fAngle;
}

// "Up" on the map is where the camera looks.
void ASimMiniMap::TurnWithCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Without a camera the map keeps its last turn.
  if (!pCamera) return;
  m_fMapAngle = MapAngle(pCamera->GetMatrix().AsBasisVector4(2));
  AHudRoot::SetRotation(m_oContainer, m_fMapAngle);
}

void ASimMiniMap::MoveWindow(const TVector2& a_rCentre)
{
  m_vLastCentre = a_rCentre;
  // Stored before the corners are limited to the picture, because PlaceIcon measures its offsets
  // from the true centre.
  m_vWindowCentre = WorldToMap(a_rCentre);
  const TFLOAT fU = m_vWindowCentre.x, fV = m_vWindowCentre.y;
  // The v scale and v extent are both twice those of u, so the window is square in the world,
  // about 125 units each way. At the world origin u runs from about 0.423 to 0.573.
  const TFLOAT fHalfU = 0.5f * WINDOW_U, fHalfV = 0.5f * WINDOW_V;
  m_avCorners[0] = TVector2(fU - fHalfU, fV - fHalfV);
  m_avCorners[1] = TVector2(fU + fHalfU, fV - fHalfV);
  m_avCorners[2] = TVector2(fU + fHalfU, fV + fHalfV);
  m_avCorners[3] = TVector2(fU - fHalfU, fV + fHalfV);
  // The map stops at its left and right edges; above and below it wraps.
  for (TVector2& rCorner : m_avCorners) rCorner.x = rCorner.x < 0.0f ? 0.0f : (rCorner.x > 1.0f ? 1.0f : rCorner.x);
  m_oMap.SetUVs(m_avCorners[0], m_avCorners[1], m_avCorners[2], m_avCorners[3]);
}

void ASimMiniMap::PlaceIcon(IconRecord& a_rRecord)
{
  TVector2 vPoint, vDirection;
  AUnit* pUnit = a_rRecord.GetUnit();
  if (pUnit && !pUnit->IsMarkedForDeletion() && pUnit->GetSteer())
  {
    MiniMapUnitPlace(pUnit, vPoint, vDirection);
  }
  else
  {
    vPoint = TVector2(a_rRecord.m_vPosition.x, -a_rRecord.m_vPosition.z);
    // Counts as facing -z, so a fixed icon made with a_bRotate turns by pi, the acos of -1.
    vDirection = TVector2(0.0f, -1.0f);
  }
  const TVector2 vMap = WorldToMap(vPoint);
  // The factor is 1 / WINDOW_U, and v takes half of it because WINDOW_V is twice as large. With a
  // mask 200 wide, 0.03 in u or 0.06 in v moves an icon by 40.
  const TFLOAT fScale = 6.6666665f * m_fMaskWidth;
  TVector2 vOffset(fScale * (vMap.x - m_vWindowCentre.x), fScale * 0.5f * (vMap.y - m_vWindowCentre.y));
  // With a mask 200 wide the limit is 90 from the centre; a longer offset is shortened to it and
  // the icon counts as at the rim.
  const TBOOL bAtRim = vOffset.ClampMagnitude(RIM_RADIUS * m_fMaskWidth);
  T2GUIRectangle& rIcon = a_rRecord.m_oIcon;
  // Rotate adds to what is there, so the previous frame's turn has to be cleared first.
  rIcon.GetTransform().SetIdentity();
  // Zero is upright. At the rim atan2 takes x and -y, so an offset of (0, -90) gives 0 and one of
  // (90, 0) gives pi / 2.
  TFLOAT fAngle;
  if (!bAtRim)
  {
    if (a_rRecord.m_bAtRim)
    {
      MiniMapSetPicture(rIcon, m_apIconSections[a_rRecord.m_iKind]);
      a_rRecord.m_bAtRim = TFALSE;
    }
    // Upright on the screen whatever the map's turn.
    fAngle = -m_fMapAngle;
  }
  else
  {
    if (!a_rRecord.m_bAtRim)
    {
      MiniMapSetPicture(rIcon, m_apRimSections[a_rRecord.m_iKind]);
      a_rRecord.m_bAtRim = TTRUE;
    }
    // The arrow points out towards the target.
    fAngle = std::atan2(vOffset.x, -vOffset.y);
  }
  T2GUITransform& rTransform = rIcon.GetTransform();
  rTransform.Rotate(fAngle);
  rTransform.SetTranslation(vOffset);
  // Left out at the rim, where a further turn would spoil the arrow's direction.
  if (a_rRecord.m_bRotate && !a_rRecord.m_bAtRim) rTransform.Rotate(HeadingAngle(vDirection.x, vDirection.y));
}
