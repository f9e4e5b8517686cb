#include "Cameras/ACamera.h"

using namespace Vorlen;

TDEFINE_CLASS(ACamera, TObject, 0, 1)

const TVector4 ACamera::sm_vInitialLookDirection(0.0f, 0.0f, 1.0f, 1.0f);
