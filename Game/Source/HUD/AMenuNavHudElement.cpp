#include "HUD/AMenuNavHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(AMenuNavHudElement, AHudElement, 0, 1)

void AMenuNavHudElement::SetPrompts(TINT32 a_iFirst, TINT32 a_iSecond, TINT32 a_iThird)
{
  const TINT32 aiPrompts[NUM_PROMPTS] = {a_iFirst, a_iSecond, a_iThird};
  for (TINT32 i = 0; i < NUM_PROMPTS; i++)
    if (aiPrompts[i] != -1) m_aiPrompts[i] = aiPrompts[i];
}

void AMenuNavHudElement::SetDefaultPrompts()
{
  for (TINT32& rPrompt : m_aiPrompts) rPrompt = -1;
}
