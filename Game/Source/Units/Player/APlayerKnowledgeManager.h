// What the player knows: a game-system manager object with a registry of up
// to 32 knowledge questions (a question's index is its place in the list)
// and a map from question index to answer.
#pragma once

#include "Vorlen/T2Map.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class APlayerKnowledgeManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerKnowledgeManager>
{
  TDECLARE_CLASS(APlayerKnowledgeManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_QUESTIONS = 32;

  typedef Vorlen::T2Map<Vorlen::TINT32, Vorlen::TPString8> t_Answers;

  // The answers' nodes come from the game's miscellaneous pool.
  APlayerKnowledgeManager();
  ~APlayerKnowledgeManager() override = default;

  // The index of the question (the same pooled string), or -1.
  Vorlen::TINT32 FindQuestion(Vorlen::TPString8 a_strQuestion) const;
  // Appends the question; its index, or -1 (with an assertion) when the
  // list is full.
  Vorlen::TINT32 AddQuestion(Vorlen::TPString8 a_strQuestion);
  // The answer stored under the question's index, or empty.
  Vorlen::TPString8& GetAnswer(Vorlen::TPString8& a_rOut, Vorlen::TPString8 a_strQuestion) const;
  // Stores the player's answer (the question is registered when new).
  void SetAnswer(Vorlen::TPString8 a_strQuestion, Vorlen::TPString8 a_strAnswer);

  Vorlen::TINT32 GetNumQuestions() const { return m_iNumQuestions; }
  const t_Answers& GetAnswers() const { return m_oAnswers; }

private:
  t_Answers m_oAnswers;
  Vorlen::TINT32 m_iNumQuestions;
  Vorlen::TPString8 m_astrQuestions[MAX_QUESTIONS];
};
