/*
 * Splits an array of lines into single AddLineDirect calls, which the derived shader implements.
 * The four arrays must each hold a_iCount entries; a count of zero or less adds nothing.
 */
#include "Render/ALineShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ALineShader, TShader, 0, 1)

ALineShader::ALineShader() = default;

ALineShader::~ALineShader() = default;

TBOOL ALineShader::Create()
{
  return TShader::Create();
}

void ALineShader::AddLines(const TVector3* a_pFrom, const TVector3* a_pTo, const TUINT32* a_pFromColours, const TUINT32* a_pToColours,
                           TINT32 a_iCount)
{
  for (TINT32 i = 0; i < a_iCount; i++) AddLineDirect(a_pFrom[i], a_pTo[i], a_pFromColours[i], a_pToColours[i]);
}
