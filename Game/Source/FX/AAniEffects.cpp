#include "FX/AAniEffect.h"
#include "FX/ADieAniEffect.h"
#include "FX/AFadeAniEffect.h"
#include "FX/AHudTrackBoneAniEffect.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ARotateAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/AWaitAniEffect.h"

using namespace Vorlen;

TDEFINE_CLASS(AAniEffect, TObject, 0, 1)
TDEFINE_CLASS(AInventoryAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(AWaitAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ASwirlTrackHudAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(AHudTrackBoneAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(AFadeAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ADieAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ARotateAniEffect, AAniEffect, 0, 1)
