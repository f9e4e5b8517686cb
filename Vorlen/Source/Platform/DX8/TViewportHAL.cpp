/*
 * Hands the main viewport's begin, end and change steps to the TViewport base unaltered;
 * construction passes its flag on likewise.
 */
#include "Platform/DX8/TViewportHAL.h"

namespace Vorlen {

TViewportHAL::TViewportHAL(TBOOL a_bConnectDefaultHandlers) : TViewport(a_bConnectDefaultHandlers) {}

TViewportHAL::~TViewportHAL() = default;

void TViewportHAL::BeginSKU()
{
  TViewport::BeginSKU();
}

void TViewportHAL::EndSKU()
{
  TViewport::EndSKU();
}

void TViewportHAL::ChangeSKU(TUINT32 a_uiEvent)
{
  TViewport::ChangeSKU(a_uiEvent);
}

}  // namespace Vorlen
