/*
 * Runs a reward screen that has two pages, selected by m_ePage: page 0 is the reward view, page 1
 * the loading picture. The constructors only look up the unit type and store values; sizing and
 * linking the widgets waits for OnInsertion, because the sizes come from the GUI root element.
 * OnUpdate animates page 0 alone, and ProcessCommand either moves on to page 1 or signals the
 * state stack that the screen is done. The backdrop is held by AGUISystem rather than by a widget
 * here, so OnActivate sets it again and the destructor resets it.
 */
#include "GameInterface/Party/ABarnRewardState.h"

#include <cmath>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Services/ASoundService.h"
#include "Render/TCameraObject.h"
#include "Render/TModel.h"
#include "Services/AStateStackService.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ABarnRewardState, AGameState, 0, 1)

namespace {

constexpr TINT32 kRewardCueOK = 168;
constexpr TUINT32 kRewardTitleColour = 0xFFFFC800;
constexpr TFLOAT kRewardTwoPi = 6.2831855f;

// Uniform in [0, 1).
TFLOAT RewardRandom()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Dropping the low 8 bits of a 32-bit number leaves 24, which a TFLOAT holds exactly, so the
  // largest result is 16777215/16777216 and cannot round up to 1. Without a generator the middle
  // value 0.5 is returned.
  return pRandom ? TFLOAT(double(pRandom->m_oRandom.RandRaw() >> 8) / 16777216.0) : 0.5f;
}

AUnitType* RewardUnitType(const char* a_szName)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // A null or empty name gives a null unit type without asking the manager.
  return pUnits && a_szName && a_szName[0] ? pUnits->FindUnitType(a_szName) : TNULL;
}

}  // namespace

// Money has no unit type of its own, so "buck_1" supplies the model that turns behind the amount.
// The picture stays -1, which keeps this kind on page 0.
ABarnRewardState::ABarnRewardState(TINT32 a_iKind, TINT32 a_iAmount)
    : m_eKind(a_iKind), m_pUnitType(RewardUnitType("buck_1")), m_iAmount(a_iAmount), m_fScreenSize(0.0f), m_fSpin(0.0f), m_pModel(TNULL), m_ePage(0), m_iPicture(-1)
{
  m_wszAmount[0] = m_wszPrompt[0] = 0;
}

ABarnRewardState::ABarnRewardState(TINT32 a_iKind, const TPString8& a_rUnitType, TINT32 a_iPicture)
    : m_eKind(a_iKind), m_pUnitType(RewardUnitType(a_rUnitType.GetCString())), m_iAmount(-1), m_fScreenSize(0.0f), m_fSpin(0.0f), m_pModel(TNULL), m_ePage(0),
      m_iPicture(a_iPicture)
{
  m_wszAmount[0] = m_wszPrompt[0] = 0;
}

ABarnRewardState::~ABarnRewardState()
{
  if (AGUISystem* pSystem = AGUISystem::GetSingleton())
  {
    pSystem->SetPicture(TPString8());
    pSystem->ResetPicture();
  }
  // The widgets are members of this object, so they are unlinked from the GUI tree before they are
  // destroyed. Children go before their parents: the name before the model view, the subtitle
  // before the title, and the two frames last.
  for (Flare& rFlare : m_aFlares) rFlare.m_oRectangle.RemoveSelf();
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oName), static_cast<T2GUIElement*>(&m_oSubtitle), static_cast<T2GUIElement*>(&m_oTitle),
                                 static_cast<T2GUIElement*>(&m_oPrompt), static_cast<T2GUIElement*>(&m_oModelView), &m_oPictureFrame, &m_oRewardFrame})
    pElement->RemoveSelf();
  if (m_pModel)
  {
    // The view has to let go of the model before the manager destroys it.
    m_oModelView.RemoveModel(m_pModel);
    if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DestroyAnimatableObject(m_pModel);
    m_pModel = TNULL;
  }
}

void ABarnRewardState::CreateModel()
{
  m_pModel = AUnitModelStaticData::CreateFirstModel(m_pUnitType);
  // With no model the viewport is not created; BuildRewardView then leaves out the name and
  // TurnModel returns early.
  if (!m_pModel) return;
  // The viewport uses the same 0.4 of m_fScreenSize as the widget dimensions in BuildRewardView;
  // change both together.
  m_oModelView.CreateViewport(0.4f * m_fScreenSize, 0.4f * m_fScreenSize, TFALSE, TTRUE);
  m_oModelView.AddModel(m_pModel, TNULL, TNULL);
  m_oModelView.SetCameraPosition(TVector4(0.0f, 0.0f, -1.0f, 1.0f));
  m_oModelView.SetLightDirection(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  if (TCameraObject* pCamera = m_oModelView.GetCameraObject())
  {
    // The angle is pi/3, or 60 degrees. From a camera one unit away this covers about 2 * tan(30)
    // = 1.15 units at the origin, which is why TurnModel brings the model's centre there.
    pCamera->SetFOV(1.0471976f);
    pCamera->SetNear(0.01f);
    pCamera->SetFar(10.0f);
  }
}

void ABarnRewardState::TurnModel()
{
  AModelInstance* pInstance = m_pModel ? m_pModel->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  const AObjectTraits* pTraits = static_cast<const AObjectTraits*>(m_pUnitType->GetStaticData(&TGetClass(AObjectTraits)));
  // The matrix is rebuilt from identity on each call, so rounding errors do not build up as
  // m_fSpin grows.
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateX(1.5707964f);
  oMatrix.RotateZ(m_fSpin);
  if (pTraits)
  {
    const TVector4& rHold = pTraits->GetHoldRotate();
    oMatrix.Rotate(rHold.x, rHold.y, rHold.z);
    oMatrix.Scale(pTraits->GetItemScale());
  }
  // Turned about its own centre, shifted by the item's offset.
  TVector4 vOffset = pTraits ? pTraits->GetItemOffset() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  // A w of 1 makes the offset transform as a point. No translation is set yet, so the result is
  // the offset rotated and scaled like the model.
  vOffset.w = 1.0f;
  TVector4 vTranslation;
  TMatrix44::TransformVector(vTranslation, oMatrix, vOffset);
  oMatrix.SetTranslation(vTranslation);
  const TModel* pModel = pInstance->GetLoadedModel();
  // The bounding sphere can be read only once the model is loaded and has a LOD. Until then the
  // model turns about its own origin, and a later update centres it.
  if (pModel && pModel->GetNumLODs() > 0)
  {
    const TVector3& rCentre = pModel->GetLOD(0).m_BoundingSphere.GetOrigin();
    // The matrix already holds the offset, so this yields the offset minus the turned centre. With
    // no rotation, a scale of 1, an offset of (1, 0, 0) and a centre of (0, 2, 0), the translation
    // becomes (1, -2, 0) and the centre lands on (1, 0, 0).
    TMatrix44::TransformVector(vTranslation, oMatrix, TVector4(-rCentre.x, -rCentre.y, -rCentre.z, 1.0f));
    oMatrix.SetTranslation(vTranslation);
  }
  pInstance->SetTransform(oMatrix);
}

void ABarnRewardState::SizeFlares()
{
  for (Flare& rFlare : m_aFlares)
  {
    // The sine is mapped to a factor between 0.5 and 1.0 of the screen size. At frequency 0.25 a
    // flare is full size at time 1 and half size at time 3.
    const TFLOAT fSize = (std::sin(rFlare.m_fFrequency * rFlare.m_fTime * kRewardTwoPi) * 0.25f + 0.75f) * m_fScreenSize;
    rFlare.m_oRectangle.SetDimensions(fSize, fSize);
  }
}

void ABarnRewardState::BuildRewardView()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  const TFLOAT fHeight = pRoot ? pRoot->GetHeight() : 0.0f;
  if (AGUISystem* pSystem = AGUISystem::GetSingleton()) pSystem->SetPicture(TPString8("bkg_End_wood"));
  // On a 1280 by 720 root m_fScreenSize is 1280, so the frame is 1152 wide and 720 - 128 = 592
  // high.
  m_oRewardFrame.SetDimensions(0.9f * m_fScreenSize, fHeight - 0.1f * m_fScreenSize);
  m_oRewardFrame.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  if (pRoot) pRoot->AddChildTail(m_oRewardFrame);
  for (TINT32 i = 0; i < NUM_FLARES; i++)
  {
    Flare& rFlare = m_aFlares[i];
    AGUI2Sections::Apply(rFlare.m_oRectangle, "Flare");
    rFlare.m_oRectangle.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
    rFlare.m_oRectangle.SetAlpha(0.75f);
    rFlare.m_fFrequency = 0.25f + 0.25f * RewardRandom();
    // One over the frequency is a full period, so each flare starts at a random point of its own
    // cycle; at 0.25 the start time lies between 0 and 4.
    rFlare.m_fTime = RewardRandom() / rFlare.m_fFrequency;
    m_oRewardFrame.AddChildTail(rFlare.m_oRectangle);
    // The flares are 45 degrees apart with up to 22.5 degrees of random shift either way, so they
    // never swap places: flare 1 falls between 22.5 and 67.5 degrees.
    const TFLOAT fAngle = (RewardRandom() * 2.0f - 1.0f) * 0.39269909f + TFLOAT(i) * 0.7853982f;
    rFlare.m_oRectangle.SetTransform(0.0f, 0.0f, fAngle);
  }
  m_aFlares[0].m_oRectangle.SetDimensions(m_fScreenSize, m_fScreenSize);
  SizeFlares();

  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oModelView.SetDimensions(0.4f * m_fScreenSize, 0.4f * m_fScreenSize);
  m_oModelView.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oRewardFrame.AddChildTail(m_oModelView);
  // This comes before the name is built, because m_pModel decides whether there is one.
  CreateModel();
  m_oModelView.UpdateViewport();
  const TWCHAR* wszName = TNULL;
  if (m_eKind == KIND_MONEY)
  {
    ALocale::FormatTags(m_wszAmount, 64, AMOUNT_TEXT, PPropertyValue(int(m_iAmount)));
    wszName = m_wszAmount;
  }
  else if (m_pUnitType)
    wszName = m_pUnitType->GetDisplayName();
  // Without a model the name or amount is not shown.
  if (wszName && m_pModel)
  {
    // The amount is measured at scale 2.0 but drawn at 1.5, which leaves spare width. An object's
    // name, or an amount without a font, gets the full root width instead.
    m_oName.Create(pFont, m_eKind == KIND_MONEY && pFont ? pFont->GetTextWidth(wszName, 2.0f) : (pRoot ? pRoot->GetWidth() : 0.0f));
    m_oName.SetTextAlign(T2GUIFont::TextAlign_Center);
    m_oName.SetText(wszName);
    m_oName.SetScale(1.5f);
    m_oName.SetAnchor(T2GUIATTACHMENT_BOTTOMCENTER);
    m_oName.SetPivot(m_eKind == KIND_MONEY ? T2GUIATTACHMENT_BOTTOMCENTER : T2GUIATTACHMENT_MIDDLECENTER);
    m_oModelView.AddChildTail(m_oName);
  }
  const TWCHAR* wszTitle = ALocaleManager::FindStringOrEmpty(TITLE_TEXT);
  m_oTitle.Create(pFont, pFont ? pFont->GetTextWidth(wszTitle, 1.0f) : 0.0f);
  m_oTitle.SetText(wszTitle);
  m_oTitle.SetScale(1.5f);
  m_oTitle.SetColour(kRewardTitleColour);
  m_oTitle.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oRewardFrame.AddChildTail(m_oTitle);
  const TWCHAR* wszSubtitle = ALocaleManager::FindStringOrEmpty(SUBTITLE_TEXT);
  m_oSubtitle.Create(pFont, pFont ? pFont->GetTextWidth(wszSubtitle, 1.0f) : 0.0f);
  m_oSubtitle.SetText(wszSubtitle);
  m_oSubtitle.SetColour(kRewardTitleColour);
  m_oSubtitle.SetAnchor(T2GUIATTACHMENT_BOTTOMCENTER);
  // The subtitle's top is pinned to the title's bottom edge, so it follows the title.
  m_oSubtitle.SetPivot(T2GUIATTACHMENT_TOPCENTER);
  m_oTitle.AddChildTail(m_oSubtitle);
  m_oRewardFrame.AddChildTail(m_oPrompt);
}

void ABarnRewardState::ShowPicture()
{
  // Nothing sets the page back to 0, so from here on OnUpdate has nothing to animate.
  m_ePage = 1;
  m_oRewardFrame.Hide();
  m_oRewardFrame.RemoveSelf();
  // The picture is unlocked when it is shown, not when the reward screen opens.
  AGameLoader::UnlockSimLoadingPicture(m_iPicture);
  TPString8 oPicture;
  AGameLoader::GetSimLoadingPicture(oPicture, m_iPicture);
  if (AGUISystem* pSystem = AGUISystem::GetSingleton()) pSystem->SetPicture(oPicture);
  // Both pages share one prompt, so it moves to the picture frame once the reward frame has left
  // the tree.
  m_oPictureFrame.AddChildTail(m_oPrompt);
  m_oPrompt.Show();
}

void ABarnRewardState::OnInsertion()
{
  AGameState::OnInsertion();
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->AddFlags(4);
  SetKnownInputMap(*this, "DialogInputMap");
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  const TFLOAT fWidth = pRoot ? pRoot->GetWidth() : 0.0f, fHeight = pRoot ? pRoot->GetHeight() : 0.0f;
  // The larger side of the root is the unit for the flares, the model view and the frame margins.
  m_fScreenSize = fWidth > fHeight ? fWidth : fHeight;
  TWCHAR wszFormat[64];
  // The input tag is passed as an argument, so its own percent sign is not read by this Format
  // call; FormatInputTags handles the tag afterwards.
  T2String16::Format(wszFormat, 64, u"%s %s", u"%c_DialogInputMap[OK]", ALocaleManager::FindStringOrEmpty(PROMPT_TEXT));
  ALocale::FormatInputTags(m_wszPrompt, 64, wszFormat);
  m_oPrompt.Create(pFont, pFont ? pFont->GetTextWidth(m_wszPrompt, 1.0f) : 0.0f);
  m_oPrompt.SetText(m_wszPrompt);
  m_oPrompt.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  // The prompt must exist by now, because BuildRewardView adds it to the reward frame, and the
  // picture frame below copies the size that is set there.
  if (m_ePage == 0) BuildRewardView();
  m_oPictureFrame.SetDimensions(m_oRewardFrame.GetWidth(), m_oRewardFrame.GetHeight());
  m_oPictureFrame.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  if (pRoot) pRoot->AddChildTail(m_oPictureFrame);
  if (m_ePage == 1) ShowPicture();
  // A step of zero sizes the flares and poses the model before the first real update, without
  // advancing any timer.
  OnUpdate(0.0f);
}

TBOOL ABarnRewardState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_ePage != 0) return TTRUE;
  SizeFlares();
  for (Flare& rFlare : m_aFlares) rFlare.m_fTime += a_fDeltaTime;
  TurnModel();
  // The spin grows by one radian per unit of time, so a full turn takes about 6.28.
  m_fSpin += a_fDeltaTime;
  return TTRUE;
}

TBOOL ABarnRewardState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // A command that arrives without an event counts as a press; a release of OK goes to the base
  // class.
  const TBOOL bPress = !a_pEvent || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN;
  if (a_eCommand != AInputCommand_OK || !bPress) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  ASoundService::Get().PlayCue(kRewardCueOK);
  // The picture page needs an object reward with a picture that is still locked. With such a
  // picture the first OK stops here and the second falls through to the stack flags; otherwise the
  // first OK does.
  if (m_ePage == 0 && m_eKind != KIND_MONEY && m_iPicture != -1 && !AGameLoader::IsSimLoadingPictureUnlocked(m_iPicture))
  {
    ShowPicture();
    return TTRUE;
  }
  if (AStateStackService* pStates = AStateStackService::GetStack())
  {
    pStates->AddFlags(0x801);
    pStates->SetFlags(2);
  }
  return TTRUE;
}

void ABarnRewardState::OnActivate()
{
  AGameState::OnActivate();
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (m_ePage == 0)
  {
    m_oRewardFrame.Show();
    // The backdrop is set again on every activation, since it is shared and may have changed while
    // this state was inactive.
    if (pSystem) pSystem->SetPicture(TPString8("bkg_End_wood"));
    return;
  }
  m_oPictureFrame.Show();
  TPString8 oPicture;
  AGameLoader::GetSimLoadingPicture(oPicture, m_iPicture);
  if (pSystem) pSystem->SetPicture(oPicture);
}

void ABarnRewardState::OnDeactivate()
{
  (m_ePage == 0 ? m_oRewardFrame : m_oPictureFrame).Hide();
  AGameState::OnDeactivate();
}
