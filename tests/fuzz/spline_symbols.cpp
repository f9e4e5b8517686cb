// Makes a spline from every symbol of a resource file and asks it for
// positions, directions and closest parameters: a position is a number, a
// closest parameter is -1 or lies within [0, 1].
#include <cmath>

#include "File/TKVZ.h"
#include "Helpers/ASpline.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/splines.kvz", a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load(TString8("Data/splines.kvz"), 0) != TKVZ::LOAD_OK) return;
    double dKept = 0.0;
    for (TUINT32 i = 0; i < oFile.GetNumSymbols() && i < 16; i++)
    {
      // A damaged symbol gives an empty spline, which is asked all the same.
      ASpline oSpline;
      oSpline.Create(oFile, oFile.GetSymbolName(TINT32(i)));
      for (TFLOAT fU : {-1.0f, 0.0f, 0.3f, 0.5f, 0.999f, 1.0f, 2.0f})
      {
        TVector4 vPosition, vDirection;
        oSpline.GetPositionAndDirection(fU, vPosition, vDirection);
        fuzz::Require(std::isfinite(vPosition.x) && std::isfinite(vPosition.y) && std::isfinite(vPosition.z), "a position that is no number");
        dKept += vPosition.x + vDirection.y;
      }
      TVector4 vPosition, vDirection;
      TFLOAT fU = 0.0f;
      oSpline.GetClosestPositionAndDirection(TVector4(1.0f, 0.0f, 1.0f, 1.0f), vPosition, vDirection, fU, 50.0f);
      dKept += fU + vPosition.z + vDirection.x;
      const TFLOAT fClosest = oSpline.FindClosestParameter(TVector4(1.0f, 0.0f, 1.0f, 1.0f), 50.0f);
      // The last segment end is 1 up to rounding.
      fuzz::Require(fClosest == -1.0f || (fClosest >= 0.0f && fClosest <= 1.001f), "a closest parameter outside [0, 1]");
      dKept += fClosest + oSpline.GetLength();
    }
    fuzz::Keep(dKept);
  });
}
