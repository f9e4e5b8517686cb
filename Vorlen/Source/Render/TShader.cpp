/*
 * Keeps shaders in one static singly linked list: the constructor appends the object and the
 * destructor unlinks it. The virtual methods here are defaults that set or clear state bits,
 * report success or do nothing.
 */
#include "Render/TShader.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TShader, TObject, 0, 1)

constinit TShader::TShaderList TShader::sm_oShaderList;

// The walk to the tail keeps construction order. A shader already listed must not be added again,
// since clearing its link would cut off those behind it.
void TShader::TShaderList::AddShader(TShader* a_pShader)
{
  a_pShader->m_pNextShader = TNULL;
  if (!m_pRoot)
  {
    m_pRoot = a_pShader;
    return;
  }
  TShader* pLast = m_pRoot;
  while (pLast->m_pNextShader) pLast = pLast->m_pNextShader;
  pLast->m_pNextShader = a_pShader;
}

void TShader::TShaderList::RemoveShader(TShader* pShader)
{
  TShader* pPrev = TNULL;
  TShader* pNode = m_pRoot;
  while (pNode && pNode != pShader)
  {
    pPrev = pNode;
    pNode = pNode->m_pNextShader;
  }
  if (!pNode) return;

  if (pPrev)
  {
    TASSERT(m_pRoot != pShader);
    pPrev->m_pNextShader = pShader->m_pNextShader;
  }
  else
  {
    TASSERT(m_pRoot == pShader);
    m_pRoot = pShader->m_pNextShader;
  }
  pShader->m_pNextShader = TNULL;
}

void TShader::TShaderList::ForEachShader(void (*a_fCallback)(TShader* a_pShader))
{
  TShader* pShader = m_pRoot;
  while (pShader)
  {
    TShader* pCurrent = pShader;
    a_fCallback(pCurrent);
    // The link is read after the callback, so the callback must not destroy the shader it is
    // given.
    pShader = pCurrent->m_pNextShader;
  }
}

TShader::TShader() : m_State(0), m_pNextShader(TNULL)
{
  sm_oShaderList.AddShader(this);
}

TShader::~TShader()
{
  sm_oShaderList.RemoveShader(this);
}

void TShader::OnDestroy()
{
  m_State &= ~State_Created;
}

void TShader::Flush() {}

TBOOL TShader::Create()
{
  m_State |= State_Created;
  return TTRUE;
}

TBOOL TShader::Validate()
{
  m_State |= State_Validated;
  return TTRUE;
}

void TShader::Invalidate()
{
  m_State &= ~State_Validated;
}

TBOOL TShader::TryInvalidate()
{
  return TTRUE;
}

TBOOL TShader::TryValidate()
{
  return TTRUE;
}

}  // namespace Vorlen
