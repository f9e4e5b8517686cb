// The base of the save-file states.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class SaveLoad : public AGameState
{
  TDECLARE_CLASS(SaveLoad, AGameState)

public:
  SaveLoad() : m_bUseSavedLanguage(TFALSE) {}
  ~SaveLoad() override = default;

  // The loaded save's language becomes the current one.
  void SetUseSavedLanguage(Vorlen::TBOOL a_bUse) { m_bUseSavedLanguage = a_bUse; }
  Vorlen::TBOOL IsUsingSavedLanguage() const { return m_bUseSavedLanguage; }

private:
  Vorlen::TBOOL m_bUseSavedLanguage;
};
