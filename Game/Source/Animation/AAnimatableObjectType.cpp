#include "Animation/AAnimatableObjectType.h"

#include "Assets/AModel.h"
#include "Assets/AModelRepos.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

namespace {

// The text of a String value; null for another kind or none.
const char* StringOf(const PBPropertyValue* a_pValue)
{
  return (a_pValue && a_pValue->GetType() == PBPropertyValue::Type::String) ? a_pValue->GetString() : TNULL;
}

char* CopyString(const char* a_szText)
{
  return a_szText ? T2String8::CreateCopy(a_szText) : TNULL;
}

}  // namespace

AAnimatableObjectType::AAnimatableObjectType() : m_pAModel(TNULL), m_pTextureSwaps(TNULL) {}

AAnimatableObjectType::~AAnimatableObjectType()
{
  if (m_pAModel)
  {
    const TPString8 strModel = m_pAModel->GetName();
    m_pAModel = TNULL;
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->UnloadModel(strModel, TFALSE);
  }
  DeleteTextureSwaps();
}

void AAnimatableObjectType::LoadModel(const char* a_szModelName)
{
  TString8 oPath;
  oPath.Format("data\\models\\%s", a_szModelName ? a_szModelName : "");
  const TPString8 strPath(oPath.GetString());
  if (AModelRepos* pRepos = AModelRepos::GetSingleton())
  {
    pRepos->LoadModel(strPath, TNULL);
    m_pAModel = pRepos->GetModel(strPath);
  }
  TASSERT(TDebug_IsValidAddress( m_pAModel ));
}

TBOOL AAnimatableObjectType::Create(const PBProperties* a_pProperties, const TPString8& a_rName)
{
  m_strName = a_rName;
  if (!a_pProperties) return TTRUE;
  const char* szModel = StringOf(a_pProperties->GetProperty("Model"));
  if (!szModel) szModel = StringOf(a_pProperties->GetProperty("Name"));
  LoadModel(szModel);
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    const PBPropertyName* pName = pProperty->GetName();
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!pName || !pName->GetString() || T2String8::Compare(pName->GetString(), "Skins") != 0) continue;
    if (pValue && pValue->GetType() == PBPropertyValue::Type::Properties) CreateTextureSwaps(pValue->GetProperties());
  }
  return TTRUE;
}

TBOOL AAnimatableObjectType::Create(const TPString8& a_rName)
{
  m_strName = a_rName;
  LoadModel(a_rName.GetString());
  return TTRUE;
}

TBOOL AAnimatableObjectType::CreateTextureSwaps(const PBProperties* a_pProperties)
{
  const PBPropertyValue* pTex = a_pProperties ? a_pProperties->GetProperty("Tex") : TNULL;
  if (!pTex || pTex->GetType() != PBPropertyValue::Type::Array) return TTRUE;
  const PBPropertyValueArray* pArray = pTex->GetArray();
  const TINT32 iCount = (pArray && pArray->GetSize() >= 1) ? TINT32((pArray->GetSize() - 1) / 2) : 0;
  if (iCount < 1) return TFALSE;

  // A second table replaces the first.
  DeleteTextureSwaps();
  TextureSwaps* pSwaps = new TextureSwaps;
  if (!pSwaps) return TFALSE;
  pSwaps->iCount = iCount;
  pSwaps->pszMaterial = CopyString(StringOf(pArray->GetValue(0)));
  pSwaps->ppszTextures = new char*[TUINT32(iCount)];
  pSwaps->ppszLights = new char*[TUINT32(iCount)];
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (pSwaps->ppszTextures) pSwaps->ppszTextures[i] = CopyString(StringOf(pArray->GetValue(TUINT32(i + 1))));
    if (pSwaps->ppszLights) pSwaps->ppszLights[i] = CopyString(StringOf(pArray->GetValue(TUINT32(iCount + 1 + i))));
  }
  m_pTextureSwaps = pSwaps;
  return TTRUE;
}

void AAnimatableObjectType::DeleteTextureSwaps()
{
  TextureSwaps* pSwaps = m_pTextureSwaps;
  if (!pSwaps) return;
  m_pTextureSwaps = TNULL;
  for (TINT32 i = 0; i < pSwaps->iCount; i++)
  {
    if (pSwaps->ppszTextures) delete[] pSwaps->ppszTextures[i];
    if (pSwaps->ppszLights) delete[] pSwaps->ppszLights[i];
  }
  delete[] pSwaps->ppszTextures;
  delete[] pSwaps->ppszLights;
  delete[] pSwaps->pszMaterial;
  delete pSwaps;
}

AModelInstance* AAnimatableObjectType::InstantiateModel() const
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  return (pRepos && m_pAModel) ? pRepos->InstantiateModel(m_pAModel) : TNULL;
}

TINT32 AAnimatableObjectType::GetNumTextureSwaps() const
{
  return m_pTextureSwaps ? m_pTextureSwaps->iCount : 0;
}

const char* AAnimatableObjectType::GetTextureSwapMaterial() const
{
  return m_pTextureSwaps ? m_pTextureSwaps->pszMaterial : TNULL;
}

const char* AAnimatableObjectType::GetTextureSwapTexture(TINT32 a_iIndex) const
{
  if (!m_pTextureSwaps || a_iIndex < 0 || a_iIndex >= m_pTextureSwaps->iCount || !m_pTextureSwaps->ppszTextures) return TNULL;
  return m_pTextureSwaps->ppszTextures[a_iIndex];
}

const char* AAnimatableObjectType::GetTextureSwapLight(TINT32 a_iIndex) const
{
  if (!m_pTextureSwaps || a_iIndex < 0 || a_iIndex >= m_pTextureSwaps->iCount || !m_pTextureSwaps->ppszLights) return TNULL;
  return m_pTextureSwaps->ppszLights[a_iIndex];
}
