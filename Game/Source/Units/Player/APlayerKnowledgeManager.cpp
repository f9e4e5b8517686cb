/*
 * A question's list position is the key of its answer, so reading and writing both go through
 * FindQuestion, and questions are only ever appended, which keeps stored keys valid.
 */
#include "Units/Player/APlayerKnowledgeManager.h"

#include "AMemory.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerKnowledgeManager, TObject, 0, 1)

APlayerKnowledgeManager::APlayerKnowledgeManager() : m_oAnswers(AMemory::GetAllocator(AMemory::POOL_Misc)), m_iNumQuestions(0) {}

TINT32 APlayerKnowledgeManager::FindQuestion(TPString8 a_strQuestion) const
{
  for (TINT32 i = 0; i < m_iNumQuestions; i++)
    if (m_astrQuestions[i] == a_strQuestion) return i;
  return -1;
}

TINT32 APlayerKnowledgeManager::AddQuestion(TPString8 a_strQuestion)
{
  // Duplicates are not looked for here; SetAnswer calls FindQuestion first and adds only what is
  // missing.
  if (!TVERIFY(m_iNumQuestions < MAX_QUESTIONS)) return -1;
  m_astrQuestions[m_iNumQuestions] = a_strQuestion;
  return m_iNumQuestions++;
}

TPString8& APlayerKnowledgeManager::GetAnswer(TPString8& a_rOut, TPString8 a_strQuestion) const
{
  const TINT32 iIndex = FindQuestion(a_strQuestion);
  // An unknown question gives -1, a key SetAnswer never stores, so the result is empty.
  t_Answers::Iterator it = m_oAnswers.Find(iIndex);
  a_rOut = it != m_oAnswers.End() ? it->second : TPString8();
  return a_rOut;
}

void APlayerKnowledgeManager::SetAnswer(TPString8 a_strQuestion, TPString8 a_strAnswer)
{
  TINT32 iIndex = FindQuestion(a_strQuestion);
  if (iIndex < 0) iIndex = AddQuestion(a_strQuestion);
  if (iIndex < 0) return;
  t_Answers::Iterator it = m_oAnswers.Find(iIndex);
  if (it != m_oAnswers.End()) m_oAnswers.Remove(it);
  m_oAnswers.Insert(iIndex, a_strAnswer);
}
