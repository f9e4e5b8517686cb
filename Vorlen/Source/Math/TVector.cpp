// Constants of the vector types.
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {

// constinit makes the compiler reject run-time initialisation, so static constructors in other
// source files can read these constants whatever order they run in.
constinit const TVector2 TVector2::VEC_ZERO(0.0f, 0.0f);
constinit const TVector2 TVector2::VEC_POSX(1.0f, 0.0f);
constinit const TVector2 TVector2::VEC_NEGX(-1.0f, 0.0f);
constinit const TVector2 TVector2::VEC_POSY(0.0f, 1.0f);
constinit const TVector2 TVector2::VEC_NEGY(0.0f, -1.0f);

constinit const TVector3 TVector3::VEC_ZERO(0.0f, 0.0f, 0.0f);
constinit const TVector3 TVector3::VEC_POSX(1.0f, 0.0f, 0.0f);
constinit const TVector3 TVector3::VEC_NEGX(-1.0f, 0.0f, 0.0f);
constinit const TVector3 TVector3::VEC_POSY(0.0f, 1.0f, 0.0f);
constinit const TVector3 TVector3::VEC_NEGY(0.0f, -1.0f, 0.0f);
constinit const TVector3 TVector3::VEC_POSZ(0.0f, 0.0f, 1.0f);
constinit const TVector3 TVector3::VEC_NEGZ(0.0f, 0.0f, -1.0f);
// The diagonals have unit length too: each component is about 1/sqrt(2), and 0.5 + 0.5 = 1.
constinit const TVector3 TVector3::VEC_POSXPOSZ(0.70710677f, 0.0f, 0.70710677f);
constinit const TVector3 TVector3::VEC_POSXNEGZ(0.70710677f, 0.0f, -0.70710677f);
constinit const TVector3 TVector3::VEC_NEGXPOSZ(-0.70710677f, 0.0f, 0.70710677f);
constinit const TVector3 TVector3::VEC_NEGXNEGZ(-0.70710677f, 0.0f, -0.70710677f);

// w is 1 throughout, even in the zero vector, so four-component operations count it: DotProduct4
// of VEC_POSX and VEC_POSY is 1, although the x, y, z parts are perpendicular.
constinit const TVector4 TVector4::VEC_ZERO(0.0f, 0.0f, 0.0f, 1.0f);
constinit const TVector4 TVector4::VEC_POSX(1.0f, 0.0f, 0.0f, 1.0f);
constinit const TVector4 TVector4::VEC_NEGX(-1.0f, 0.0f, 0.0f, 1.0f);
constinit const TVector4 TVector4::VEC_POSY(0.0f, 1.0f, 0.0f, 1.0f);
constinit const TVector4 TVector4::VEC_NEGY(0.0f, -1.0f, 0.0f, 1.0f);
constinit const TVector4 TVector4::VEC_POSZ(0.0f, 0.0f, 1.0f, 1.0f);
constinit const TVector4 TVector4::VEC_NEGZ(0.0f, 0.0f, -1.0f, 1.0f);

}  // namespace Vorlen
